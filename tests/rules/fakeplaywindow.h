#pragma once

#include "game.h"

#include <string>
#include <vector>

// The play window as plain data, as the layout leaves it before the first Start.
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
    void setTakeText(const std::string &text) override { take = text; }
    void setCountText(const std::string &text) override { count = text; }
    void setResultText(const std::string &text) override { result = text; }
    void setMoveEnabled(bool enabled) override { moveEnabled = enabled; }
    bool firstIndicatorVisible() const override { return first; }
    void setFirstIndicatorVisible(bool visible) override { first = visible; }
    void setSecondIndicatorVisible(bool visible) override { second = visible; }
    void show() override { shown = true; }
    void showMessage(const std::string &text) override { messages.push_back(text); }

    bool operator==(const FakePlayWindow &other) const
    {
        return take == other.take && count == other.count && result == other.result
            && moveEnabled == other.moveEnabled && first == other.first && second == other.second
            && shown == other.shown && messages == other.messages;
    }
};
