/*
 * Builds two lists of expected outcomes, one for turning text into an integer and one for a single
 * move, and leaves running them to the caller. Each call returns a freshly built vector, so
 * callers share no state. The move rows take their refusal and victory wording from ScenarioTexts,
 * so they follow any change made there, while the numbers are written out by hand.
 */
#pragma once

// The rules' cases as plain tables, so that the same rows run under QTest on
// the desktop and in the WebAssembly build under node.

#include "scenarios.h"

#include <string>
#include <vector>

// A text converted to a 32-bit integer: accepted with its value, or refused.
struct ConversionCase
{
    const char *name;
    // Held as std::string because its length matters: one row has a NUL in the middle.
    std::string text;
    bool accepted;
    // Filled with 0 on refused rows, where it says nothing about the conversion.
    int value;
};

// Counts copies, not bytes: a two-byte letter repeated 128 times gives 256 bytes. Zero or negative
// times gives an empty string.
inline std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

inline std::vector<ConversionCase> conversionCases()
{
    std::vector<ConversionCase> cases;
    const auto ok = [&cases](const char *name, const std::string &text, int value) {
        cases.push_back({name, text, true, value});
    };
    const auto bad = [&cases](const char *name, const std::string &text) { cases.push_back({name, text, false, 0}); };

    ok("plain", "12", 12);
    ok("zero", "0", 0);
    ok("minus zero", "-0", 0);
    ok("plus sign", "+12", 12);
    ok("minus sign", "-12", -12);
    ok("leading spaces", "   12", 12);
    ok("leading tabs and spaces", "\t \t12", 12);
    ok("leading zeros skipped", "000012", 12);
    ok("leading zero is not octal", "08", 8);
    // The lowest int is spelt as a subtraction because 2147483648 does not fit a 32-bit int, so
    // negating that literal would not be an int expression.
    ok("many leading zeros do not count against the range", "-" + repeat("0", 200) + "2147483648", -2147483647 - 1);

    ok("decimal max", "2147483647", 2147483647);
    ok("decimal min", "-2147483648", -2147483647 - 1);
    bad("decimal max + 1", "2147483648");
    bad("decimal min - 1", "-2147483649");
    // Too large even for an unsigned 64-bit total, so a range check made only after adding up all
    // digits would come too late.
    bad("decimal far out of range", "99999999999999999999");

    ok("dollar hex", "$10", 16);
    ok("x hex", "x1f", 31);
    ok("X hex", "XfF", 255);
    ok("0x hex", "0x10", 16);
    ok("0X hex", "0XAb", 171);
    ok("binary", "%101", 5);
    ok("octal", "&17", 15);
    ok("minus dollar", "-$10", -16);
    ok("blanks, plus, hex", " \t+$a", 10);
    ok("hex leading zeros", "$000000000000FF", 255);

    ok("hex 7FFFFFFF", "$7FFFFFFF", 2147483647);
    // Marked bases may fill all 32 bits and are read as two's complement, while decimal 2147483648
    // is refused above. The minus is applied afterwards: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
    ok("hex 80000000 is the lowest int", "$80000000", -2147483647 - 1);
    ok("hex FFFFFFFF is -1", "$FFFFFFFF", -1);
    ok("minus hex FFFFFFFF is 1", "-$FFFFFFFF", 1);
    ok("minus hex 80000000 wraps to itself", "-$80000000", -2147483647 - 1);
    ok("0x max", "0xFFFFFFFF", -1);
    bad("hex above 32 bits", "$100000000");
    bad("0x above 32 bits", "0x100000000");
    ok("binary 32 ones", "%" + repeat("1", 32), -1);
    bad("binary 33 bits", "%1" + repeat("0", 32));
    // Eleven octal digits can hold 33 bits, so the first may be at most 3: 3 and ten 7s give 32
    // ones, while 4 and ten zeros give 2^32.
    ok("octal max", "&37777777777", -1);
    bad("octal above 32 bits", "&40000000000");

    bad("empty", "");
    bad("blanks only", " \t ");
    bad("lone plus", "+");
    bad("lone minus", "-");
    bad("two signs", "+-1");
    bad("blank after sign", "- 1");
    bad("dollar without digits", "$");
    bad("0x without digits", "0x");
    bad("sign and mark without digits", "-%");
    bad("mark before sign", "$-1");
    bad("two marks", "$$1");
    bad("trailing blank", "12 ");
    bad("trailing letter", "12a");
    bad("hex digit in decimal", "1F");
    bad("digit 2 in binary", "%102");
    bad("digit 8 in octal", "&8");
    // The literal is split so that the digits are not read as part of the hex escape.
    bad("non-breaking space before digits", "\xC2\xA0" "12");
    bad("newline before digits", "\n12");
    // The explicit length 3 keeps the NUL and the 2; without it the string would end at "1" and be
    // a valid number.
    bad("NUL inside", std::string("1\0" "2", 3));
    bad("Cyrillic", "дванадцять");
    bad("fullwidth digit", "\xEF\xBC\x91");

    // The limit counts every byte, skipped blanks and zeros included: 254 + 1 = 255 is accepted,
    // 256 is refused.
    const std::string blanks254 = repeat(" ", 254);
    ok("255 bytes: blanks then a number", blanks254 + "7", 7);
    bad("256 bytes: blanks then a number", blanks254 + " 7");
    ok("255 bytes of leading zeros", repeat("0", 254) + "9", 9);
    bad("256 bytes of leading zeros", repeat("0", 255) + "9");
    // 127 two-byte letters make 254 bytes; the byte count decides, not the letters.
    bad("256 bytes of Cyrillic", repeat("ж", 128));
    // 253 + 2 = 255 bytes is within the length limit, so the letter itself is what gets this
    // refused.
    bad("255 bytes ending in Cyrillic", repeat(" ", 253) + "ж");
    return cases;
}

// One move in a game started with N and P: the take, the count after it,
// the refusal's message (empty when the take is accepted), and the result
// (empty while the game goes on).
struct MoveCase
{
    const char *name;
    int n;
    int p;
    bool firstToMove;
    std::string take;
    // Equal to n when the take is refused.
    int nAfter;
    std::string message;
    std::string result;
};

// In these rows the game ends once an accepted take leaves 1 or less, and whoever made that take
// wins. The limit is compared as a signed number, so P -1 refuses 0 but accepts -1.
inline std::vector<MoveCase> moveCases()
{
    const int intMin = -2147483647 - 1;
    const int intMax = 2147483647;
    using namespace ScenarioTexts;
    const std::string &firstWon = FirstWon;
    const std::string &secondWon = SecondWon;
    // The rows near the int limits check the exact edge: from 2, taking -2147483645 gives
    // 2147483647 and stands, while -2147483647 would give 2147483649 and is refused.
    return {
        {"take equal to P", 20, 3, true, "3", 17, "", ""},
        {"take above P refused", 20, 3, true, "4", 20, takeLimit("3"), ""},
        {"take of zero passes the turn", 10, 3, true, "0", 10, "", ""},
        {"negative take raises the count", 10, 3, false, "-5", 15, "", ""},
        {"N 2, take 2 leaves 0", 2, 3, true, "2", 0, "", firstWon},
        {"take above the pile, second player wins", 4, 10, false, "10", -6, "", secondWon},
        {"N 1, take 0 ends the game", 1, 3, true, "0", 1, "", firstWon},
        {"N 1, take -5 leaves 6", 1, 3, true, "-5", 6, "", ""},
        {"P 0 refuses 1", 10, 0, true, "1", 10, takeLimit("0"), ""},
        {"P -1 refuses 0", 10, -1, true, "0", 10, takeLimit("-1"), ""},
        {"P -1 accepts -1", 10, -1, true, "-1", 11, "", ""},
        {"hex take", 20, 3, true, "$2", 18, "", ""},
        // Regression: these two used to wrap around in 32 bits.
        {"overflow upwards refused", 2, 3, true, "-2147483647", 2, ImpossibleMove, ""},
        {"overflow downwards refused", intMin, 3, true, "1", intMin, ImpossibleMove, ""},
        {"down to the lowest int exactly", -2147483647, 3, true, "1", intMin, "", firstWon},
        {"up to the highest int exactly", 2, 3, true, "-2147483645", intMax, "", ""},
        {"lowest take from a negative pile", -1, 3, true, "-2147483648", intMax, "", ""},
    };
}
