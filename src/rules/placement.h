#pragma once

// Where a window opens on a screen, the same rule for every front-end.

#include <optional>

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

// Whether a window has been placed yet, and so where it goes as it shows: the
// first time at its designed place, from then on where the player left it.
// A front-end keeps one a window and asks it each time the window shows.
class WindowPlace
{
public:
    // Where the window goes now: `designed` the first time, `left` (where the
    // player left it) every time after.
    Point showAt(Point designed, Point left);
    // The same for a window system that keeps a hidden window where the
    // player left it: `designed` the first time, and nothing to move to after.
    std::optional<Point> firstShowing(Point designed);
    bool placed() const { return m_placed; }
    // Where the player left the window counts no more (the page laid it out
    // in its own flow): it goes to its designed place again.
    void forget() { m_placed = false; }

private:
    bool m_placed = false;
};

} // namespace rimo
