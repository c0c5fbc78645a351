#pragma once

// The two message boxes. Both are modal for the whole program: the window
// system disables their owner, and every game window is disabled with it
// until the box is answered. Both are titled with the application title, and
// open over the form `over` (where it is on the screen), moved the least
// needed to lie on its monitor.

#include <windows.h>

#include <string_view>

namespace rimo::win32 {

// A message with one OK button and no icon.
void showMessage(HWND owner, HWND over, const std::wstring &title, std::string_view text);

// The error box: a report (errorReport's text), the error icon, OK (the
// default) and Cancel. True when the player chose OK; Escape and closing the
// box answer Cancel.
bool showErrorReport(HWND owner, HWND over, const std::wstring &title, std::string_view report);

} // namespace rimo::win32
