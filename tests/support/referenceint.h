/*
 * Reads an integer from text in separate steps, each undoing one part of the notation: leading
 * blanks, sign, base prefix, then digits. The range is checked on the digits as text before any
 * number is built, so the arithmetic after it cannot overflow. A refused text gives an empty
 * optional rather than an exception.
 */
#pragma once

// The integer text rules written out as plainly as possible, to check the real
// conversion against: strip what may come first, then compare the digits with
// the largest allowed value as text.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace reference {

// A digit's place in the string is its value, so b and B both give 11; anything else gives -1.
inline int digitValue(char c)
{
    const std::string digits = "0123456789abcdef";
    const std::string upper = "0123456789ABCDEF";
    std::size_t at = digits.find(c);
    if (at == std::string::npos)
        at = upper.find(c);
    return c == '\0' || at == std::string::npos ? -1 : static_cast<int>(at);
}

// Is the digit string `a` (no leading zeros) larger than `b` (no leading zeros)?
inline bool largerThan(const std::string &a, const std::string &b)
{
    // More digits mean a larger number only without leading zeros: 0009 would otherwise beat 10.
    if (a.size() != b.size())
        return a.size() > b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Compares values rather than characters, so that f and F count as equal.
        if (digitValue(a[i]) != digitValue(b[i]))
            return digitValue(a[i]) > digitValue(b[i]);
    }
    return false;
}

inline std::optional<std::int32_t> strToInt(const std::string &text)
{
    // The limit counts the whole text, blanks, sign and prefix included; 255 bytes still pass.
    if (text.size() >= 256)
        return std::nullopt;

    std::string rest = text;
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
        rest.erase(0, 1);

    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }

    int base = 10;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        base = 16;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8;
        rest.erase(0, 1);
    }

    // A sign or prefix with no digits after it is refused here, as is an empty or blank text.
    if (rest.empty())
        return std::nullopt;
    for (char c : rest) {
        const int d = digitValue(c);
        if (d < 0 || d >= base)
            return std::nullopt;
    }

    // Keeps the last digit, so 000 becomes 0 rather than nothing.
    while (rest.size() > 1 && rest[0] == '0')
        rest.erase(0, 1);

    std::string largest;
    if (base == 10)
        largest = negative ? "2147483648" : "2147483647";
    else if (base == 16)
        largest = "FFFFFFFF";
    else if (base == 8)
        largest = "37777777777";
    else
        largest = std::string(32, '1');
    if (largerThan(rest, largest))
        return std::nullopt;

    std::uint64_t magnitude = 0;
    for (char c : rest)
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(c));

    if (base == 10) {
        // Negated in 64 bits because 2147483648 does not fit an int32_t until it carries its minus
        // sign.
        const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return static_cast<std::int32_t>(value);
    }
    // Other bases spell the 32-bit pattern itself: $FFFFFFFF gives -1, and with a minus before it
    // the two's complement makes it 1.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = ~bits + 1u;
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace reference
