#include "placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rimo {

namespace {

// One axis. Computed in 64 bits: screen coordinates near the ends of the int
// range must not overflow while adding sizes.
int placeAlong(int designed, int length, int areaStart, int areaLength)
{
    const std::int64_t areaEnd = std::int64_t{areaStart} + areaLength;
    std::int64_t start = std::min<std::int64_t>(designed, areaEnd - length);
    start = std::max<std::int64_t>(start, areaStart);
    return static_cast<int>(start);
}

// The start of a length centred over another, kept within the int range.
int centredAlong(int overStart, int overLength, int length)
{
    const std::int64_t start = std::int64_t{overStart} + (std::int64_t{overLength} - length) / 2;
    return static_cast<int>(std::clamp<std::int64_t>(start, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

} // namespace

Point placeWithin(Point designed, Size frame, Area area)
{
    return {placeAlong(designed.x, frame.width, area.topLeft.x, area.size.width),
            placeAlong(designed.y, frame.height, area.topLeft.y, area.size.height)};
}

Point placeOver(Area over, Size frame, Area area)
{
    return placeWithin({centredAlong(over.topLeft.x, over.size.width, frame.width),
                        centredAlong(over.topLeft.y, over.size.height, frame.height)},
                       frame, area);
}

Point WindowPlace::showAt(Point designed, Point left)
{
    const bool first = !m_placed;
    m_placed = true;
    return first ? designed : left;
}

std::optional<Point> WindowPlace::firstShowing(Point designed)
{
    if (m_placed)
        return std::nullopt;
    m_placed = true;
    return designed;
}

} // namespace rimo
