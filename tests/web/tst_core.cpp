// The rules compiled to WebAssembly, run under node: the conversions and the
// actions, and what is particular to wasm32 (a 32-bit size_t, memory that
// grows for a megabyte of text). Prints one line a case and a closing line;
// exits non-zero on any failure.

#include "actionboundary.h"
#include "fakeplaywindow.h"
#include "game.h"
#include "integertext.h"
#include "texts.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// These two counters are shared by the whole run: check() raises one of them per case, and main()
// prints both and derives the exit status from the failures.
int passed = 0;
int failed = 0;

// A failure is counted and printed but doesn't stop the run, so later cases still report. The
// detail is printed only for a failure.
void check(const std::string &name, bool ok, const std::string &detail = {})
{
    if (ok) {
        ++passed;
        std::printf("ok - %s\n", name.c_str());
    } else {
        ++failed;
        std::printf("not ok - %s %s\n", name.c_str(), detail.c_str());
    }
}

// The value read, or the conversion error's message.
std::string read(std::string_view text)
{
    // Both outcomes come back as text, so one string comparison covers accepted and refused input.
    // Any other exception type isn't caught here and would escape.
    try {
        return std::to_string(rimo::StrToInt(text));
    } catch (const rimo::EConvertError &error) {
        return error.message();
    }
}

void conversions()
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string expected;
    };
    // Builds the message expected for refused input, holding the text exactly as typed, blanks
    // included.
    const auto refused = [](const std::string &text) { return "\"" + text + "\" is an invalid integer"; };
    // Prefixes choose the radix: $10 is 16, %101 is 5, &17 is 8 + 7 = 15. Eight F digits fill 32
    // bits and read as -1, so a minus before them gives 1. The last two rows pin the length limit:
    // 255 bytes pass and 256 are refused, though both spell 7.
    const std::vector<Case> cases = {
        {"plain", "12", "12"},
        {"blanks and tabs first", " \t 12", "12"},
        {"plus sign", "+12", "12"},
        {"a blank after", "12 ", refused("12 ")},
        {"dollar and 10", "$10", "16"},
        {"leading zeros", "000012", "12"},
        {"08 is eight", "08", "8"},
        {"0x and x and X", "0x1f", "31"},
        {"binary", "%101", "5"},
        {"octal", "&17", "15"},
        {"eight F is -1", "$FFFFFFFF", "-1"},
        {"minus dollar 10", "-$10", "-16"},
        {"minus eight F", "-$FFFFFFFF", "1"},
        {"smallest", "-2147483648", "-2147483648"},
        {"largest", "2147483647", "2147483647"},
        {"one past the largest", "2147483648", refused("2147483648")},
        {"empty", "", refused("")},
        {"lone sign", "-", refused("-")},
        {"mark without digits", "$", refused("$")},
        {"digit outside the radix", "%102", refused("%102")},
        {"Cyrillic", "двадцять", refused("двадцять")},
        {"255 bytes of zeros and a 7", std::string(254, '0') + "7", "7"},
        {"256 bytes", std::string(255, '0') + "7", refused(std::string(255, '0') + "7")},
    };
    for (const Case &c : cases)
        check(std::string("conversion: ") + c.name, read(c.text) == c.expected, read(c.text));
    // The smallest int is written as a subtraction because 2147483648 alone doesn't fit a 32-bit
    // int.
    check("number to text", rimo::IntToStr(-2147483647 - 1) == "-2147483648");
}

void wasm32()
{
    check("wasm32: size_t is 32 bits", sizeof(std::size_t) == 4);
    // A megabyte pasted: refused by its size, the message holds it whole and
    // the report shows its ends.
    const std::string megabyte(1 << 20, '7');
    const std::string message = read(megabyte);
    // The message adds 24 bytes to the text: two quotes and the 22 characters of " is an invalid
    // integer", so 1048576 becomes 1048600.
    check("wasm32: a megabyte is refused whole", message.size() == megabyte.size() + 24);
    const std::string report = rimo::errorReport(message);
    check("wasm32: its report is short", report.size() < 1000 && report.starts_with("\"777"));
    // Thirty digits have 29 gaps, each expected to gain a three-byte break: 30 + 87 = 117.
    check("wasm32: breaks for display", rimo::breakableForDisplay(std::string(30, '7')).size() == 30 + 29 * 3);
}

void actions()
{
    {
        rimo::Game game;
        FakePlayWindow window;
        game.start("20", "3", window);
        // Six takes of 3 bring 20 down to 2. The take is set anew before each move, since the
        // field isn't relied on to keep it.
        for (int i = 0; i < 6; ++i) {
            window.take = "3";
            game.move(window);
        }
        // The seventh move leaves 1 and ends the game. Turns alternate, so the first player made
        // it and is the one congratulated.
        window.take = "1";
        game.move(window);
        check("a whole game of 20 and 3", game.N == 1 && !window.moveEnabled
                                              && window.result == "гра закінчилась,вітаємо першого гравця");
    }
    {
        rimo::Game game;
        FakePlayWindow window;
        game.start("20", "3", window);
        window.take = "4";
        game.move(window);
        // A refused take must leave both the count and the typed text as they were.
        check("a take above the limit is refused",
              game.N == 20 && window.messages == std::vector<std::string>{"брати не більше 3"} && window.take == "4");
    }
    {
        rimo::Game game;
        FakePlayWindow window;
        game.start("2", "3", window);
        // 2 minus this take would be 2147483649, past the largest int, so it must be refused with
        // the count still 2.
        window.take = "-2147483647";
        game.move(window);
        check("no wrap-around", game.N == 2 && window.messages == std::vector<std::string>{"такий хід неможливий"});
    }
    {
        std::vector<std::string> shown;
        // This callback stands in for the box: it keeps each report and returns true.
        rimo::ActionBoundary boundary([&shown](const std::string &report) {
            shown.push_back(report);
            return true;
        });
        rimo::Game game;
        FakePlayWindow window;
        const bool goesOn = boundary.run([&] { game.start("5", "x", window); });
        // N still being 0 shows that the valid "5" wasn't stored before "x" failed. Only the
        // report's start is compared, with the typed text between directional isolates.
        check("a conversion error reaches the box and nothing changes",
              goesOn && game.N == 0 && shown.size() == 1
                  && shown[0].starts_with("\"\u2068x\u2069\" is an invalid integer."));
    }
}

} // namespace

int main()
{
    conversions();
    wasm32();
    actions();
    std::printf("core under wasm: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
