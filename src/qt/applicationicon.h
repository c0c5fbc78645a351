#pragma once

// The application icon: six sizes compiled into the program, given to every
// window of it.

class QWidget;

namespace rimo {

// Gives the application its icon right after `mainWindow` first paints:
// decoding the six images would otherwise delay the first paint. Call it
// before the window is shown.
void setApplicationIconAfterFirstPaint(QWidget *mainWindow);

// Gives a window created later the application icon. On X11 each window holds
// its own copy; elsewhere the application's icon is every window's already.
void giveIcon(QWidget *window);

} // namespace rimo
