/*
 * Lets the game's rules run without a real window: a test sets the take, the game reads it through
 * takeText(), and what the game draws or shows lands in public fields to be checked.
 */
#pragma once

#include "game.h"

#include <string>
#include <vector>

// The play window as plain data, as the layout leaves it before the first
// Start, drawn as every front-end draws it.
struct FakePlayWindow : rimo::PlayWindow
{
    std::string take;
    std::string count = "Label5";
    std::string result = "Label6";
    bool moveEnabled = true;
    bool first = true;
    bool second = false;
    bool shown = false;
    std::vector<std::string> messages;

    std::string takeText() const override { return take; }
    void draw(const rimo::PlayState &state, rimo::PlayChange change) override
    {
        count = state.countText();
        result = std::string(state.resultText());
        moveEnabled = state.moveEnabled();
        first = state.firstMoves;
        second = !state.firstMoves;
        // A take typed before Start stays; any other change that is drawn empties it.
        if (change != rimo::PlayChange::Started)
            take.clear();
    }
    void show() override { shown = true; }
    void showMessage(const std::string &text) override { messages.push_back(text); }

    // Covers every field, so comparing with an earlier copy shows whether anything changed. A new
    // field has to be added here too.
    bool operator==(const FakePlayWindow &other) const
    {
        return take == other.take && count == other.count && result == other.result
            && moveEnabled == other.moveEnabled && first == other.first && second == other.second
            && shown == other.shown && messages == other.messages;
    }
};
