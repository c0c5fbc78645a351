#pragma once

// How the page lays the two windows out, shared by the build's page writer
// (pagegen/) and the program: side by side where both fit with a gap
// between them, as on a desktop, or else one above the other.

#include "layouts.h"

#include <string>

namespace rimo::web {

// The frame around a window's client area, and the page's margin and the gap
// between windows where they lie one above the other.
inline constexpr int FrameBorder = 3;
inline constexpr int Margin = 8;
inline constexpr int Gap = 8;

// The widest page on which the windows lie one above the other.
inline constexpr int widestStackedPage()
{
    return TFORM1.clientWidth + 2 * FrameBorder + TFORM2.clientWidth + 2 * FrameBorder + Gap - 1;
}

// The media query that holds where they do.
inline std::string stackedQuery()
{
    return "(max-width: " + std::to_string(widestStackedPage()) + "px)";
}

} // namespace rimo::web
