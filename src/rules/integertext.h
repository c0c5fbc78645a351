#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rimo {

// Raised when a text is not an integer; what() is the message the player sees.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(std::string_view text);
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
