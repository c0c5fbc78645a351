#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rimo {

// A message box wraps its text at spaces, so a long run without one (a number
// of a few hundred digits) would widen the box past the screen's edge. For
// display, runs of more than LongestUnbrokenRun characters get an invisible
// break opportunity, a zero-width space, between each two of their characters;
// shorter runs, words among them, keep breaking only at spaces. Characters are
// what a reader sees as one (extended grapheme clusters): a break never falls
// between a letter and its accent, inside an emoji sequence or a flag.
inline constexpr std::size_t LongestUnbrokenRun = 24;
inline constexpr std::string_view BreakOpportunity = "\u200B";
std::string breakableForDisplay(std::string_view text);

} // namespace rimo
