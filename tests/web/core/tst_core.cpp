// The rules compiled to WebAssembly, run under node: the rules' own tables of
// conversions and moves, every scenario of the game's table (scenarios.h) as
// the core plays it, the action boundary, and what is
// particular to wasm32 (a 32-bit size_t, memory that grows for a megabyte of
// text). Prints one line a case and a closing line; exits non-zero on any
// failure.

#include "actionboundary.h"
#include "cases.h"
#include "fakeplaywindow.h"
#include "scenarioreplay.h"
#include "scenarios.h"
#include "game.h"
#include "integertext.h"
#include "errorreport.h"
#include "linebreaks.h"
#include "texts.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

int passed = 0;
int failed = 0;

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
    try {
        return std::to_string(rimo::StrToInt(text));
    } catch (const rimo::EConvertError &error) {
        return error.message();
    }
}

// The rules' own tables, row by row.
void conversions()
{
    for (const ConversionCase &c : conversionCases()) {
        const std::string expected = c.accepted ? std::to_string(c.value) : ScenarioTexts::invalidInteger(c.text);
        check(std::string("conversion: ") + c.name, read(c.text) == expected, read(c.text));
    }
    check("number to text", rimo::IntToStr(-2147483647 - 1) == "-2147483648");
}

void moves()
{
    for (const MoveCase &c : moveCases()) {
        rimo::Game game;
        FakePlayWindow window;
        game.start(rimo::IntToStr(c.n), rimo::IntToStr(c.p), window);
        if (!c.firstToMove) {
            window.take = "0";
            game.move(window);
        }
        window.take = c.take;
        game.move(window);
        const bool refused = !c.message.empty();
        const bool over = !c.result.empty();
        const bool firstNext = refused || over ? c.firstToMove : !c.firstToMove;
        const bool ok = game.N == c.nAfter && window.count == rimo::IntToStr(c.nAfter)
            && window.messages == (refused ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            && window.take == (refused ? c.take : std::string()) && window.result == c.result
            && window.moveEnabled == !over && window.first == firstNext && window.second == !firstNext;
        check(std::string("move: ") + c.name, ok, "N=" + rimo::IntToStr(game.N));
    }
}

void wasm32()
{
    check("wasm32: size_t is 32 bits", sizeof(std::size_t) == 4);
    // A megabyte pasted: refused by its size, the message holds it whole and
    // the report shows its ends.
    const std::string megabyte(1 << 20, '7');
    const std::string message = read(megabyte);
    check("wasm32: a megabyte is refused whole", message == ScenarioTexts::invalidInteger(megabyte));
    const std::string report = rimo::errorReport(message);
    check("wasm32: its report is short", report.size() < 1000 && report.starts_with("\"777"));
    check("wasm32: breaks for display", rimo::breakableForDisplay(std::string(30, '7')).size() == 30 + 29 * 3);
}

void actions()
{
    for (const Scenario &played : scenarios()) {
        std::string faults;
        for (const std::string &fault : replayThroughCore(played))
            faults += "\n  " + fault;
        check("scenario: " + played.name, faults.empty(), faults);
    }
    {
        std::vector<std::string> shown;
        rimo::ActionBoundary boundary([&shown](const std::string &report) {
            shown.push_back(report);
            return true;
        });
        rimo::Game game;
        FakePlayWindow window;
        const bool goesOn = boundary.run([&] { game.start("5", "x", window); });
        check("a conversion error reaches the box and nothing changes",
              goesOn && game.N == 0 && shown.size() == 1
                  && shown[0].starts_with(ScenarioTexts::invalidInteger("\u2068x\u2069") + "."));
    }
}

} // namespace

int main()
{
    conversions();
    moves();
    wasm32();
    actions();
    std::printf("core under wasm: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
