/*
 * Converts between text and 32-bit integers. Reading goes strictly left to right through blanks,
 * sign, radix mark and digits, and each refusal throws an EConvertError that carries the whole
 * text.
 */
#include "integertext.h"

#include "digits.h"

#include <charconv>

namespace rimo {

namespace {

constexpr std::size_t MaxTextBytes = 255;

} // namespace

EConvertError::EConvertError(std::string_view text)
    : m_textLength(text.size())
{
    // The opening quote put before the text is why text() starts at offset 1 and the reserve adds
    // 1.
    constexpr std::string_view Suffix = "\" is an invalid integer";
    m_message.reserve(text.size() + Suffix.size() + 1);
    m_message.append(1, '"').append(text).append(Suffix);
}

std::int32_t StrToInt(std::string_view text)
{
    if (text.size() > MaxTextBytes)
        throw EConvertError(text);

    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The mark comes after the sign, so -$10 is -16.
    unsigned base = 10;
    if (i < end) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            base = 16;
            ++i;
        } else if (c == '%') {
            base = 2;
            ++i;
        } else if (c == '&') {
            base = 8;
            ++i;
        } else if (c == '0' && i + 1 < end && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }

    // Refuses texts with no digits: empty, blank, or only a sign or mark.
    if (i == end)
        throw EConvertError(text);

    // Accumulate in 64 bits; any value past 0xFFFFFFFF is out of range for
    // every radix, so stop there and the sum can never overflow.
    constexpr std::uint64_t Limit = 0xFFFFFFFFu;
    std::uint64_t value = 0;
    for (; i < end; ++i) {
        const int d = hexDigitValue(text[i]);
        // A valid hex digit can still be too large for the base, such as 8 after &.
        if (d < 0 || d >= static_cast<int>(base))
            throw EConvertError(text);
        value = value * base + static_cast<unsigned>(d);
        if (value > Limit)
            throw EConvertError(text);
    }

    if (base == 10) {
        // The negative side reaches one further: 2147483648 passes only with a minus.
        const std::uint64_t most = negative ? 0x80000000u : 0x7FFFFFFFu;
        if (value > most)
            throw EConvertError(text);
    }

    auto bits = static_cast<std::uint32_t>(value);
    // Unsigned negation wraps instead of overflowing: 0x80000000 stays itself and reads back as
    // -2147483648.
    if (negative)
        bits = 0u - bits;
    // Two's-complement reading of the pattern (well defined since C++20).
    return static_cast<std::int32_t>(bits);
}

std::string IntToStr(std::int32_t value)
{
    // The longest result, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace rimo
