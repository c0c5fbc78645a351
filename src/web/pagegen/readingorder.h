#pragma once

// The order a reader takes a window's controls in, which the page's markup
// follows.

#include "layouts.h"

#include <span>
#include <vector>

namespace rimo::web::pagegen {

// Controls whose middles lie within one another's height form a row; rows
// from the top, a row from the left.
std::vector<const rimo::ControlLayout *> readingOrder(std::span<const rimo::ControlLayout> controls);

} // namespace rimo::web::pagegen
