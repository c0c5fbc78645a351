#pragma once

// Where a text's user-perceived characters (extended grapheme clusters, as
// Unicode's text segmentation defines them) begin and end: a letter with its
// accents, an emoji sequence joined by ZWJ, a flag (two regional indicators),
// a character with its variation selector or skin tone. A display break or a
// cut between two of them never splits what a reader sees as one character.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rimo::grapheme {

enum class Kind : std::uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    LV,
    LVT,
    ExtendedPictographic,
};

struct Range
{
    char32_t first;
    char32_t last;
    Kind kind;
};

Kind kindOf(char32_t code);

// The byte offset just past the cluster that starts at byte `from` of UTF-8
// text (text.size() at most). A byte that does not start a well-formed UTF-8
// sequence is a character of its own.
std::size_t clusterEnd(std::string_view text, std::size_t from);

} // namespace rimo::grapheme
