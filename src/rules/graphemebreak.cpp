/*
 * Walks UTF-8 text one code point at a time and decides between each neighbouring pair whether
 * they belong to the same cluster. Each code point is decoded, given a kind from arithmetic or the
 * range table, and tested against the kind before it. A malformed byte counts as Other. No state
 * outlives a call, so a caller steps through a text by passing each returned offset back in.
 */
#include "graphemebreak.h"

#include "graphemetable.h"

#include <algorithm>
#include <iterator>

namespace rimo::grapheme {

namespace {

// The length is at least 1 even for a malformed byte, so a scan that adds it always advances. In
// that case code is just the raw lead byte; check wellFormed before using it.
struct Decoded
{
    char32_t code;
    std::size_t length;
    bool wellFormed;
};

// One code point of UTF-8 at `at`; a malformed sequence is its first byte alone.
Decoded decode(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    // The smallest code that needs this many bytes. It refuses overlong forms: E0 80 80 decodes to
    // 0, below 0x800.
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // Needs `at` to be inside the text; otherwise the unsigned subtraction wraps.
    if (text.size() - at < length)
        return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u)
            return {lead, 1, false};
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {lead, 1, false};
    return {code, length, true};
}

bool isControl(Kind kind)
{
    return kind == Kind::Control || kind == Kind::CR || kind == Kind::LF;
}

} // namespace

Kind kindOf(char32_t code)
{
    constexpr char32_t HangulFirst = 0xAC00;
    constexpr char32_t HangulLast = 0xD7A3;
    // Syllables come in blocks of 28, the first without a trailing consonant: 0xAC00 is LV, 0xAC01
    // to 0xAC1B are LVT.
    if (code >= HangulFirst && code <= HangulLast)
        return (code - HangulFirst) % 28 == 0 ? Kind::LV : Kind::LVT;
    // The binary search needs Ranges sorted by first and free of overlaps; then only the range
    // just before the result can hold the code.
    const auto after = std::upper_bound(std::begin(Ranges), std::end(Ranges), code,
                                        [](char32_t value, const Range &range) { return value < range.first; });
    if (after == std::begin(Ranges))
        return Kind::Other;
    const Range &range = *std::prev(after);
    return code <= range.last ? range.kind : Kind::Other;
}

std::size_t clusterEnd(std::string_view text, std::size_t from)
{
    if (from >= text.size())
        return text.size();
    Decoded first = decode(text, from);
    Kind previous = first.wellFormed ? kindOf(first.code) : Kind::Other;
    std::size_t at = from + first.length;
    // Emoji sequences: an Extended_Pictographic followed by Extend* ZWJ is
    // joined to the next pictograph; regional indicators pair up.
    bool pictographBefore = previous == Kind::ExtendedPictographic;
    int regionalIndicators = previous == Kind::RegionalIndicator ? 1 : 0;
    while (at < text.size()) {
        const Decoded next = decode(text, at);
        const Kind kind = next.wellFormed ? kindOf(next.code) : Kind::Other;
        // The first matching test decides, so order matters: CR LF must join before the control
        // test separates them.
        bool join = false;
        if (previous == Kind::CR && kind == Kind::LF)
            join = true;
        else if (isControl(previous) || isControl(kind))
            join = false;
        else if (previous == Kind::L && (kind == Kind::L || kind == Kind::V || kind == Kind::LV || kind == Kind::LVT))
            join = true;
        else if ((previous == Kind::LV || previous == Kind::V) && (kind == Kind::V || kind == Kind::T))
            join = true;
        else if ((previous == Kind::LVT || previous == Kind::T) && kind == Kind::T)
            join = true;
        else if (kind == Kind::Extend || kind == Kind::ZWJ || kind == Kind::SpacingMark)
            join = true;
        else if (previous == Kind::Prepend)
            join = true;
        else if (previous == Kind::ZWJ && kind == Kind::ExtendedPictographic && pictographBefore)
            join = true;
        else if (previous == Kind::RegionalIndicator && kind == Kind::RegionalIndicator && regionalIndicators % 2 == 1)
            join = true;
        if (!join)
            break;
        // Extend and a single ZWJ keep the flag; a second ZWJ in a row clears it.
        if (kind == Kind::ExtendedPictographic)
            pictographBefore = true;
        else if ((kind != Kind::Extend && kind != Kind::ZWJ) || (kind == Kind::ZWJ && previous == Kind::ZWJ))
            pictographBefore = false;
        // Of three indicators, the second joins at count 1, and the third meets count 2 and starts
        // a new cluster.
        regionalIndicators = kind == Kind::RegionalIndicator ? regionalIndicators + 1 : 0;
        previous = kind;
        at += next.length;
    }
    return at;
}

} // namespace rimo::grapheme
