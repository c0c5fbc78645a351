#pragma once

// The markup of the game's windows as the page arrives with them, for the
// program to attach to.

#include "layouts.h"

#include <ostream>
#include <string>
#include <string_view>

namespace rimo::web::pagegen {

// A window's or a box's title bar: the caption and a close box, named once
// and in the window system's language, with the keys that close a window.
// Not a <header>: no banner of the page.
std::string titleBar(std::string_view caption, std::string_view closeKeys = {});

// One window: its frame, title bar and client area, and its controls in
// reading order. The main window (`shown`) shows from the start. The window
// is described by a text of several lines it holds (the rules), or else by
// its state in words (the play window's count and turn, kept by the
// program), and by the keys that go to the other window and close this one.
void windowMarkup(std::ostream &html, const rimo::FormLayout &form, bool shown);

} // namespace rimo::web::pagegen
