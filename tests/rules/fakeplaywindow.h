#pragma once

#include "game.h"
#include "layouts.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The play window as plain data, as the layout leaves it before the first
// Start, drawn through the same calls every front-end receives. Each call is
// also kept, in words, in `calls`; what was told a screen reader in `told`.
// Every control of the layout is kept in `controls` by its id, whatever it
// is; the named fields below are the ones the game's rules speak of.
struct FakePlayWindow : rimo::PlayWindow
{
    struct Control
    {
        std::string text;
        bool shown = true;
        bool enabled = true;
        bool operator==(const Control &) const = default;
    };
    std::map<rimo::ControlId, Control> controls = designed();
    std::string take;
    std::string count = "Label5";
    std::string result = "Label6";
    bool moveEnabled = true;
    bool first = true;
    bool second = false;
    bool shown = false;
    std::vector<std::string> messages;
    struct Told
    {
        std::string status;
        rimo::Telling how;
        bool operator==(const Told &) const = default;
    };
    std::vector<Told> told;
    std::vector<std::string> calls;

    static std::map<rimo::ControlId, Control> designed()
    {
        std::map<rimo::ControlId, Control> all;
        for (const rimo::ControlLayout &control : rimo::TFORM2.controls)
            all[control.id] = {control.lines.empty() ? std::string(control.text) : rimo::joinLines(control.lines, "\n"),
                               control.visible, true};
        return all;
    }

    // A control as the player sees it: the take field holds what was typed
    // into it last (`take`), by the player or by the game.
    Control control(rimo::ControlId id) const
    {
        Control now = controls.at(id);
        if (id == rimo::Edit1)
            now.text = take;
        return now;
    }

    std::string takeText() const override { return take; }
    void setControlText(rimo::ControlId id, std::string_view text) override
    {
        controls.at(id).text = text;
        calls.push_back(std::string("text ").append(rimo::controlName(id)).append(" ").append(text));
        if (id == rimo::Label5)
            count = text;
        else if (id == rimo::Label6)
            result = text;
        else if (id == rimo::Edit1)
            take = text;
    }
    void setControlShown(rimo::ControlId id, bool on) override
    {
        controls.at(id).shown = on;
        calls.push_back(std::string(on ? "show " : "hide ").append(rimo::controlName(id)));
        if (id == rimo::Label3)
            first = on;
        else if (id == rimo::Label4)
            second = on;
    }
    void setControlEnabled(rimo::ControlId id, bool enabled) override
    {
        controls.at(id).enabled = enabled;
        calls.push_back(std::string(enabled ? "enable " : "disable ").append(rimo::controlName(id)));
        if (id == rimo::Button1)
            moveEnabled = enabled;
    }
    void tell(std::string_view status, rimo::Telling how) override
    {
        calls.push_back(std::string(how == rimo::Telling::AtOnce ? "say " : "describe ").append(status));
        told.push_back({std::string(status), how});
    }
    void show() override
    {
        calls.push_back("show window");
        shown = true;
    }
    void showMessage(const std::string &text) override
    {
        calls.push_back("box " + text);
        messages.push_back(text);
    }

    // The window as drawn: its controls, its state in words, its boxes.
    bool operator==(const FakePlayWindow &other) const
    {
        return take == other.take && count == other.count && result == other.result
            && moveEnabled == other.moveEnabled && first == other.first && second == other.second
            && shown == other.shown && messages == other.messages && told == other.told;
    }
};
