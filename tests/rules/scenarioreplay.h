#pragma once

// A scenario of the game's table played through the core, as every
// front-end plays it: Start and Move as actions of the boundary, the play
// window the calls it receives (FakePlayWindow). A box's answer is given as
// the box opens (the next step says which). Plain C++, so that the rules'
// tests and the WebAssembly build of them replay the same.

#include "actionboundary.h"
#include "fakeplaywindow.h"
#include "game.h"
#include "integertext.h"
#include "scenarios.h"

#include <string>
#include <vector>

// Every way the core's play departs from the row, in words; none when it
// plays as the table says.
inline std::vector<std::string> replayThroughCore(const Scenario &played)
{
    std::vector<std::string> faults;
    std::string boxText;
    std::vector<std::string> boxButtons;
    bool boxIcon = false;
    std::string answer;
    rimo::ActionBoundary boundary([&](const std::string &report) {
        boxText = report;
        boxButtons = {"OK", "Cancel"};
        boxIcon = true;
        return answer == "OK";
    });
    rimo::Game game;
    FakePlayWindow window;
    bool running = true;
    for (std::size_t i = 0; i < played.steps.size(); ++i) {
        const ScenarioStep &step = played.steps[i];
        const std::string where = played.name + ", step " + std::to_string(i + 1) + ": ";
        const auto expect = [&](bool holds, const std::string &what) {
            if (!holds)
                faults.push_back(where + what);
        };
        const auto same = [&](const auto &seen, const auto &wanted, const std::string &what) {
            expect(seen == wanted, what);
        };
        const std::size_t toldBefore = window.told.size();
        const std::size_t messagesBefore = window.messages.size();
        const bool next = i + 1 < played.steps.size();
        answer = next && played.steps[i + 1].action == ScenarioStep::Action::Answer ? played.steps[i + 1].first : "";
        if (step.action != ScenarioStep::Action::Answer)
            boxText.clear();
        switch (step.action) {
        case ScenarioStep::Action::Start:
            running = boundary.run([&] { game.start(step.first, step.second, window); });
            break;
        case ScenarioStep::Action::Take:
            window.take = step.first;
            running = boundary.run([&] { game.move(window); });
            break;
        case ScenarioStep::Action::Answer:
            // Answered as it opened, above; it is gone now.
            break;
        }
        if (window.messages.size() > messagesBefore) {
            boxText = window.messages.back();
            boxButtons = {"OK"};
            boxIcon = false;
        }
        expect(window.messages.size() <= messagesBefore + 1, "more than one box");
        // The text as the box reads, without the marks that set the typed
        // text apart.
        for (const std::string mark : {"\u2068", "\u2069"})
            for (std::size_t at; (at = boxText.find(mark)) != std::string::npos;)
                boxText.erase(at, mark.size());

        // An answer that ends the program ended it inside the action; the
        // player sees it end as they answer.
        const bool answered = !answer.empty();
        same(step.ended, !running && (step.action == ScenarioStep::Action::Answer || !answered), "the end");
        if (step.action != ScenarioStep::Action::Answer) {
            same(boxText, step.box ? step.box->text : std::string(), "the box's text \"" + boxText + "\"");
            if (step.box) {
                same(boxButtons, step.box->buttons, "the box's buttons");
                same(boxIcon, step.box->icon, "the box's icon");
            }
        } else {
            expect(!step.box, "a box after an answer");
        }
        if (step.ended)
            continue;
        same(window.shown, step.play.has_value(), "the play window shown");
        if (step.play) {
            for (const ScenarioControl &wanted : *step.play) {
                const std::string name(rimo::controlName(wanted.id));
                if (!window.controls.contains(wanted.id)) {
                    expect(false, "no control " + name);
                    continue;
                }
                const FakePlayWindow::Control seen = window.control(wanted.id);
                if (wanted.text)
                    same(seen.text, *wanted.text, name + "'s text \"" + seen.text + "\"");
                if (wanted.shown)
                    same(seen.shown, *wanted.shown, name + " shown");
                if (wanted.enabled)
                    same(seen.enabled, *wanted.enabled, name + " enabled");
            }
            // The counter is what the count shows.
            same(window.count, rimo::IntToStr(game.N), "the counter N " + rimo::IntToStr(game.N));
        }
        const std::vector<FakePlayWindow::Told> told(window.told.begin() + std::ptrdiff_t(toldBefore), window.told.end());
        if (step.told.empty())
            expect(told.empty(), "told \"" + (told.empty() ? std::string() : told.front().status) + "\"");
        else {
            same(told.size(), std::size_t(1), "told " + std::to_string(told.size()) + " times");
            if (!told.empty())
                same(told.front().status, step.told, "told \"" + told.front().status + "\"");
        }
    }
    return faults;
}
