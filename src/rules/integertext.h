#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace rimo {

// Raised when a text is not an integer. message() is what the player sees; it
// holds the whole text, NUL characters included, which what() would cut short.
class EConvertError : public std::exception
{
public:
    explicit EConvertError(std::string_view text);

    const std::string &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_message.c_str(); }
    // The text as typed, inside message().
    std::string_view text() const noexcept { return std::string_view(m_message).substr(1, m_textLength); }

private:
    std::string m_message;
    std::size_t m_textLength = 0;
};

// Reads a 32-bit integer from UTF-8 text:
//   [spaces/tabs] [+|-] [$ | x | X | 0x | 0X (hex) | % (binary) | & (octal)] digits
// Decimal must fit -2147483648..2147483647; with a radix mark any value up to
// 0xFFFFFFFF is taken as a 32-bit pattern (so $FFFFFFFF is -1) and a minus sign
// negates it in two's complement. Nothing may follow the digits, and texts of
// 256 bytes or more are refused whatever they hold. Throws EConvertError.
std::int32_t StrToInt(std::string_view text);

// Plain decimal, '-' for negatives.
std::string IntToStr(std::int32_t value);

} // namespace rimo
