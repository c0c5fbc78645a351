#pragma once

// The game as a player plays it, written once: each scenario is the player's
// steps and what the windows, the box and a screen reader then show. The
// core's tests replay them through the play window's calls; the other
// drivers (the page in each engine, the Qt windows, the Windows build) read
// them as JSON (tests/support/scenariotable.cpp) and replay every row their
// platform can play.

#include <optional>
#include <string>
#include <vector>

// The play window after a step, as the player sees it.
struct ScenarioPlay
{
    std::string count;   // Label5
    bool first = true;   // the first player's indicator shown, else the second's
    std::string result;  // Label6: empty while the game goes on
    bool moveEnabled = true;
    std::string take;    // the take field
};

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

inline std::vector<Scenario> scenarios()
{
    using Action = ScenarioStep::Action;
    const std::string errorTail = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    const auto play = [](const std::string &count, bool first, const std::string &take = {},
                         const std::string &result = {}) {
        return ScenarioPlay{count, first, result, result.empty(), take};
    };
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
    const auto reported = [errorTail](ScenarioStep step, const std::string &error) {
        step.box = ScenarioBox{error + errorTail, {"OK", "Cancel"}, true};
        return step;
    };
    const auto answer = [](const std::string &button, std::optional<ScenarioPlay> shown, bool ended = false) {
        return ScenarioStep{Action::Answer, button, {}, shown, {}, {}, ended};
    };

    std::vector<Scenario> all;

    Scenario whole{"a whole game of 20 and 3, won by the first player", {}};
    whole.steps.push_back(start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"));
    const char *const turns[] = {"Другий гравець", "Перший гравець"};
    for (int move = 1; move <= 6; ++move) {
        const std::string left = std::to_string(20 - 3 * move);
        const bool first = move % 2 == 0;
        whole.steps.push_back(take("3", play(left, first), "залишилось " + left + " предметів. " + turns[first]));
    }
    whole.steps.push_back(take("1", play("1", true, {}, "гра закінчилась,вітаємо першого гравця"),
                               "гра закінчилась,вітаємо першого гравця. залишилось 1 предметів"));
    all.push_back(whole);

    all.push_back({"the second player wins, with nothing left",
                   {start("4", "3", play("4", true), "залишилось 4 предметів. Перший гравець"),
                    take("1", play("3", false), "залишилось 3 предметів. Другий гравець"),
                    take("3", play("0", false, {}, "гра закінчилась,вітаємо другого гравця"),
                         "гра закінчилась,вітаємо другого гравця. залишилось 0 предметів")}});

    all.push_back({"a take above the limit is refused; OK goes back to the game",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    refused(take("4", play("20", true, "4")), "брати не більше 3"),
                    answer("OK", play("20", true, "4")),
                    take("3", play("17", false), "залишилось 17 предметів. Другий гравець")}});

    all.push_back({"a take that is no number is reported; OK goes on",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    reported(take("abc", play("20", true, "abc")), "\"abc\" is an invalid integer."),
                    answer("OK", play("20", true, "abc")),
                    take("2", play("18", false), "залишилось 18 предметів. Другий гравець")}});

    all.push_back({"a take that is no number is reported; Cancel ends the program",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    reported(take("abc", play("20", true, "abc")), "\"abc\" is an invalid integer."),
                    answer("Cancel", std::nullopt, true)}});

    all.push_back({"a take that is no number is reported; Escape ends the program",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    reported(take("abc", play("20", true, "abc")), "\"abc\" is an invalid integer."),
                    answer("Escape", std::nullopt, true)}});

    all.push_back({"a limit that is no number: Start changes nothing",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    reported(start("7", "x", play("20", true), {}), "\"x\" is an invalid integer."),
                    answer("OK", play("20", true))}});

    all.push_back({"a move that would leave the count out of range is refused",
                   {start("-2147483647", "3", play("-2147483647", true),
                          "залишилось -2147483647 предметів. Перший гравець"),
                    refused(take("3", play("-2147483647", true, "3")), "такий хід неможливий"),
                    answer("OK", play("-2147483647", true, "3"))}});

    all.push_back({"Start during a game keeps the turn",
                   {start("20", "3", play("20", true), "залишилось 20 предметів. Перший гравець"),
                    take("2", play("18", false), "залишилось 18 предметів. Другий гравець"),
                    start("9", "4", play("9", false), "залишилось 9 предметів. Другий гравець")}});

    return all;
}
