#pragma once

// The game as a player plays it, written once: each scenario is the player's
// steps and what the windows, the box and a screen reader then show. The
// core's tests replay them through the play window's calls; the other
// drivers (the page in each engine, the Qt windows, the Windows build) read
// them as JSON (tests/support/scenariotable.cpp) and replay every row their
// platform can play. The game's own texts are spelt here and nowhere else in
// the tests (ScenarioTexts): every other test takes them from here, or from
// the JSON's "texts".

#include "layouts.h"

#include <optional>
#include <string>
#include <vector>

// The game's texts, as a player reads them.
namespace ScenarioTexts {

inline const std::string FirstPlayer = "Перший гравець";
inline const std::string SecondPlayer = "Другий гравець";
inline const std::string FirstWon = "гра закінчилась,вітаємо першого гравця";
inline const std::string SecondWon = "гра закінчилась,вітаємо другого гравця";
inline const std::string ImpossibleMove = "такий хід неможливий";
// The refusal of a take above the limit: this, then the limit.
inline const std::string TakeLimit = "брати не більше ";
// The conversion error's message: the text as typed between these two.
inline const std::string InvalidBefore = "\"";
inline const std::string InvalidAfter = "\" is an invalid integer";
// The error box: the error's message and a full stop, then these lines.
inline const std::string ErrorTail = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
// The play window's state in words: these around the count, and after it
// whose turn it is; a result goes before it.
inline const std::string StatusBefore = "залишилось ";
inline const std::string StatusAfter = " предметів";
inline const std::string StatusJoin = ". ";

inline std::string takeLimit(const std::string &limit)
{
    return TakeLimit + limit;
}
inline std::string invalidInteger(const std::string &typed)
{
    return InvalidBefore + typed + InvalidAfter;
}
// The error box's text for an error's message.
inline std::string errorBox(const std::string &message)
{
    return message + "." + ErrorTail;
}
inline std::string status(const std::string &count, const std::string &turnOrResult)
{
    const std::string left = StatusBefore + count + StatusAfter;
    if (turnOrResult == FirstWon || turnOrResult == SecondWon)
        return turnOrResult + StatusJoin + left;
    return left + StatusJoin + turnOrResult;
}

} // namespace ScenarioTexts

// A control of the play window after a step, by its id in the layout (its
// name in the layout table outside C++), and what the row says of it: its
// text, whether it is shown, whether it is enabled; what the row leaves out
// is not checked.
struct ScenarioControl
{
    rimo::ControlId id;
    std::optional<std::string> text = {};
    std::optional<bool> shown = {};
    std::optional<bool> enabled = {};
};

// The play window after a step, as the player sees it: every control the row
// cares about.
using ScenarioPlay = std::vector<ScenarioControl>;

// The box open after a step: its text (lines joined by "\n"), its buttons,
// and whether it shows the error icon.
struct ScenarioBox
{
    std::string text;
    std::vector<std::string> buttons;
    bool icon = false;
};

struct ScenarioStep
{
    enum class Action {
        Start,  // `first` typed into the pile field, `second` into the limit field, Start pressed
        Take,   // `first` typed into the take field, Move pressed
        Answer, // the open box's button `first` pressed, or the key Escape (`first` "Escape")
    };
    Action action;
    std::string first;
    std::string second;
    // What follows: the play window (none while it has never been shown, and
    // once the program has ended),
    // the box left open (none when none is), what a screen reader is told of
    // the play window's state (empty: nothing new), and whether the program
    // has ended.
    std::optional<ScenarioPlay> play;
    std::optional<ScenarioBox> box;
    std::string told;
    bool ended = false;
};

struct Scenario
{
    std::string name;
    std::vector<ScenarioStep> steps;
};

// The play window as a step leaves it: the count, whose turn it is (the
// first player's indicator shown, else the second's), what the take field
// holds, and the result (empty while the game goes on; Move is off once
// there is one).
inline ScenarioPlay scenarioPlay(const std::string &count, bool first, const std::string &take = {},
                                 const std::string &result = {})
{
    using namespace rimo;
    return {
        {.id = Label5, .text = count},
        {.id = Label3, .shown = first},
        {.id = Label4, .shown = !first},
        {.id = Edit1, .text = take},
        {.id = Button1, .enabled = result.empty()},
        {.id = Label6, .text = result},
    };
}

// The control of a step's play window with that id; null when the row says
// nothing of it.
inline const ScenarioControl *controlOf(const ScenarioPlay &play, rimo::ControlId id)
{
    for (const ScenarioControl &control : play)
        if (control.id == id)
            return &control;
    return nullptr;
}

inline std::vector<Scenario> scenarios()
{
    using Action = ScenarioStep::Action;
    using namespace ScenarioTexts;
    const auto play = [](const std::string &count, bool first, const std::string &take = {},
                         const std::string &result = {}) { return scenarioPlay(count, first, take, result); };
    const auto start = [](const std::string &pile, const std::string &limit, ScenarioPlay shown, std::string told) {
        return ScenarioStep{Action::Start, pile, limit, shown, {}, told};
    };
    const auto take = [](const std::string &text, ScenarioPlay shown, std::string told = {}) {
        return ScenarioStep{Action::Take, text, {}, shown, {}, told};
    };
    // A refusal: its text and OK. An error report: the error, the report's
    // closing lines, OK and Cancel, and the error icon.
    const auto refused = [](ScenarioStep step, const std::string &text) {
        step.box = ScenarioBox{text, {"OK"}, false};
        return step;
    };
    const auto reported = [](ScenarioStep step, const std::string &error) {
        step.box = ScenarioBox{errorBox(error), {"OK", "Cancel"}, true};
        return step;
    };
    const auto answer = [](const std::string &button, std::optional<ScenarioPlay> shown, bool ended = false) {
        return ScenarioStep{Action::Answer, button, {}, shown, {}, {}, ended};
    };

    std::vector<Scenario> all;

    Scenario whole{"a whole game of 20 and 3, won by the first player", {}};
    whole.steps.push_back(start("20", "3", play("20", true), status("20", FirstPlayer)));
    for (int move = 1; move <= 6; ++move) {
        const std::string left = std::to_string(20 - 3 * move);
        const bool first = move % 2 == 0;
        whole.steps.push_back(take("3", play(left, first), status(left, first ? FirstPlayer : SecondPlayer)));
    }
    whole.steps.push_back(take("1", play("1", true, {}, FirstWon), status("1", FirstWon)));
    all.push_back(whole);

    all.push_back({"the second player wins, with nothing left",
                   {start("4", "3", play("4", true), status("4", FirstPlayer)),
                    take("1", play("3", false), status("3", SecondPlayer)),
                    take("3", play("0", false, {}, SecondWon), status("0", SecondWon))}});

    all.push_back({"a take above the limit is refused; OK goes back to the game",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    refused(take("4", play("20", true, "4")), takeLimit("3")),
                    answer("OK", play("20", true, "4")),
                    take("3", play("17", false), status("17", SecondPlayer))}});

    all.push_back({"a take that is no number is reported; OK goes on",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    reported(take("abc", play("20", true, "abc")), invalidInteger("abc")),
                    answer("OK", play("20", true, "abc")),
                    take("2", play("18", false), status("18", SecondPlayer))}});

    all.push_back({"a take that is no number is reported; Cancel ends the program",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    reported(take("abc", play("20", true, "abc")), invalidInteger("abc")),
                    answer("Cancel", std::nullopt, true)}});

    all.push_back({"a take that is no number is reported; Escape ends the program",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    reported(take("abc", play("20", true, "abc")), invalidInteger("abc")),
                    answer("Escape", std::nullopt, true)}});

    all.push_back({"a limit that is no number: Start changes nothing",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    reported(start("7", "x", play("20", true), {}), invalidInteger("x")),
                    answer("OK", play("20", true))}});

    all.push_back({"a move that would leave the count out of range is refused",
                   {start("-2147483647", "3", play("-2147483647", true), status("-2147483647", FirstPlayer)),
                    refused(take("3", play("-2147483647", true, "3")), ImpossibleMove),
                    answer("OK", play("-2147483647", true, "3"))}});

    all.push_back({"Start during a game keeps the turn",
                   {start("20", "3", play("20", true), status("20", FirstPlayer)),
                    take("2", play("18", false), status("18", SecondPlayer)),
                    start("9", "4", play("9", false), status("9", SecondPlayer))}});

    return all;
}
