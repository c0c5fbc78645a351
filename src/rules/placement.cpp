#include "placement.h"

#include <algorithm>
#include <cstdint>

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

} // namespace

Point placeWithin(Point designed, Size frame, Area area)
{
    return {placeAlong(designed.x, frame.width, area.topLeft.x, area.size.width),
            placeAlong(designed.y, frame.height, area.topLeft.y, area.size.height)};
}

} // namespace rimo
