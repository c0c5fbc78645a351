#pragma once

// What the game tells an X11 window manager itself: the windows' icons and
// which window the task bar lists. Elsewhere these do nothing.

#include <span>

class QImage;
class QWidget;

namespace rimo {

bool onX11();

// Sets a window's icon, its _NET_WM_ICON property, to the images of the given
// sizes, each decoded by `image` as it is appended. Qt builds the property from
// an icon's images decoded all at once, converted and copied into one growing
// buffer; image by image it costs start-up a fraction of the memory.
void setX11Icon(QWidget *window, std::span<const int> sizes, QImage (*image)(int size));

// Marks a window, before it is mapped, as one the task bar does not list: it
// belongs to another window's entry. Only X11 has such a mark; elsewhere the
// window system follows the window's transient parent.
void keepOffTaskBar(QWidget *window);

} // namespace rimo
