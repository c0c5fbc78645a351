#pragma once

// Where a window opens on a screen, the same rule for every front-end.

namespace rimo {

struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point &) const = default;
};

struct Size
{
    int width = 0;
    int height = 0;
};

// An area of the screen: its top-left corner and size.
struct Area
{
    Point topLeft;
    Size size;
};

// Where the play window's frame first opens on the screen, as designed.
inline constexpr Point PlayDesignedPosition{704, 223};

// The top-left corner for a window frame of `frame` size that is designed to
// open at `designed`: the designed place whenever the whole frame fits inside
// `area`, otherwise moved the least needed to fit. A frame larger than the area
// keeps its top-left corner inside it (its title bar stays reachable).
Point placeWithin(Point designed, Size frame, Area area);

// The top-left corner for a frame of `frame` size centred over `over` (a box
// over the window it belongs to), moved as placeWithin moves it to lie inside
// `area`.
Point placeOver(Area over, Size frame, Area area);

} // namespace rimo
