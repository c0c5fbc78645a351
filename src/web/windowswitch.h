#pragma once

// The keys that go from window to window, as a desktop's window manager lets
// them (a page has no Alt+Tab): F6, Ctrl+F6 and Shift+F6; and Tab and
// Shift+Tab from the page itself, in no window and no box (a click beside
// the windows put the focus there), back to the window last used.

#include "dom.h"

namespace rimo::web {

class Application;

// F6, Shift+F6 or Ctrl+F6 (`event`): the keyboard goes to the other window.
void switchWindow(Application &application, const PageValue &event, const KeyPress &key);
// Tab or Shift+Tab (`event`): from the page, back to the window last used;
// whether they went there.
bool returnFromPage(Application &application, const PageValue &event);

} // namespace rimo::web
