#pragma once

// The two message boxes. Both are modal for the whole program: the window
// system disables their owner, and every game window is disabled with it
// until the box is answered. Both are titled with the application title.

#include <windows.h>

#include <string_view>

namespace rimo::win32 {

// A message with one OK button and no icon.
void showMessage(HWND owner, const std::wstring &title, std::string_view text);

// The error box: a report (errorReport's text), the error icon, OK (the
// default) and Cancel. True when the player chose OK; Escape and closing the
// box answer Cancel.
bool showErrorReport(HWND owner, const std::wstring &title, std::string_view report);

// A box's text is shown with invisible break opportunities in long runs; when
// the player copies a box (Ctrl+C), the copy should hold the text as it is.
// Call on every change of the clipboard: it takes them out of a copy that one
// of this thread's windows made.
void cleanCopiedBoxText();

} // namespace rimo::win32
