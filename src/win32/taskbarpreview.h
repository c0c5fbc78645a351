#pragma once

// What the task bar's thumbnail, Aero Peek and Alt+Tab show of the program.
// Its task-bar button belongs to the application window, which has no size
// and so no picture: the window manager is told to ask the program for one,
// and the program answers with a picture of the form the player is in.
// Windows without the desktop window manager (7 with its basic theme) have
// no thumbnails to show.

#include <windows.h>

namespace rimo::win32 {

// Asks the window manager to ask for the window's pictures.
void askForPreviews(HWND window);

// The thumbnail, at most `maxWidth` by `maxHeight`, of `form` for `window`'s
// button.
void sendThumbnail(HWND window, HWND form, int maxWidth, int maxHeight);

// The picture Peek shows: `form` where it lies on the screen.
void sendLivePreview(HWND window, HWND form);

} // namespace rimo::win32
