#pragma once

// The style sheet of the windows' stored layouts, which follows the shell's.

#include "layouts.h"

#include <ostream>
#include <span>

namespace rimo::web::pagegen {

// Where each window's controls lie, their fonts and colours; how the page
// lays the windows out for its width; and the colours a player who asks for
// more contrast sees.
void layoutStyle(std::ostream &css, std::span<const rimo::FormLayout *const> forms);

} // namespace rimo::web::pagegen
