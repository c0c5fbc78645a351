// The game's scenarios (tests/rules/scenarios.h) as JSON, for the drivers that
// play a build from outside C++ (the page in each engine, the Windows build
// under Wine, the Qt game under Xvfb):
//   {"texts": {the game's texts, as ScenarioTexts spells them},
//    "scenarios": [{"name", "steps"}, ...]}
// each step
//   {"action": "start" | "take" | "answer", "first", "second",
//    "play": null | {CONTROL: {"text"?, "shown"?, "enabled"?}, ...},
//    "box": null | {"text", "buttons", "icon"}, "told", "ended"}
// as scenarios.h describes them; CONTROL is the control's name in the layout
// table, and what the row says nothing of is left out.

#include "scenarios.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out.append("\\").push_back(c);
        else if (c == '\n')
            out += "\\n";
        else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else
            out.push_back(c);
    }
    return out + "\"";
}

const char *truth(bool value)
{
    return value ? "true" : "false";
}

const char *action(ScenarioStep::Action action)
{
    switch (action) {
    case ScenarioStep::Action::Start:
        return "start";
    case ScenarioStep::Action::Take:
        return "take";
    case ScenarioStep::Action::Answer:
        return "answer";
    }
    return "";
}

std::string play(const ScenarioPlay &play)
{
    std::string json = "{";
    for (std::size_t c = 0; c < play.size(); ++c) {
        const ScenarioControl &control = play[c];
        std::string fields;
        if (control.text)
            fields += ", \"text\": " + quoted(*control.text);
        if (control.shown)
            fields += std::string(", \"shown\": ") + truth(*control.shown);
        if (control.enabled)
            fields += std::string(", \"enabled\": ") + truth(*control.enabled);
        json += (c ? ", " : "") + quoted(std::string(rimo::controlName(control.id))) + ": {"
            + (fields.empty() ? fields : fields.substr(2)) + "}";
    }
    return json + "}";
}

std::string texts()
{
    using namespace ScenarioTexts;
    const std::pair<const char *, const std::string &> all[] = {
        {"firstPlayer", FirstPlayer},     {"secondPlayer", SecondPlayer},   {"firstWon", FirstWon},
        {"secondWon", SecondWon},         {"impossibleMove", ImpossibleMove}, {"takeLimit", TakeLimit},
        {"invalidBefore", InvalidBefore}, {"invalidAfter", InvalidAfter},   {"errorTail", ErrorTail},
        {"statusBefore", StatusBefore},   {"statusAfter", StatusAfter},     {"statusJoin", StatusJoin},
    };
    std::string json = "{";
    for (std::size_t i = 0; i < std::size(all); ++i)
        json += std::string(i ? ",\n  " : "\n  ") + quoted(all[i].first) + ": " + quoted(all[i].second);
    return json + "\n }";
}

} // namespace

int main()
{
    std::string json = "{\"texts\": " + texts() + ",\n\"scenarios\": [\n";
    const std::vector<Scenario> all = scenarios();
    for (std::size_t s = 0; s < all.size(); ++s) {
        json += " {\"name\": " + quoted(all[s].name) + ", \"steps\": [\n";
        const std::vector<ScenarioStep> &steps = all[s].steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const ScenarioStep &step = steps[i];
            json += "  {\"action\": \"" + std::string(action(step.action)) + "\", \"first\": " + quoted(step.first)
                + ", \"second\": " + quoted(step.second) + ", \"play\": ";
            json += step.play ? play(*step.play) : "null";
            json += ", \"box\": ";
            if (step.box) {
                json += "{\"text\": " + quoted(step.box->text) + ", \"buttons\": [";
                for (std::size_t b = 0; b < step.box->buttons.size(); ++b)
                    json += (b ? ", " : "") + quoted(step.box->buttons[b]);
                json += std::string("], \"icon\": ") + truth(step.box->icon) + "}";
            } else
                json += "null";
            json += ", \"told\": " + quoted(step.told) + ", \"ended\": " + truth(step.ended) + "}";
            json += i + 1 < steps.size() ? ",\n" : "\n";
        }
        json += s + 1 < all.size() ? " ]},\n" : " ]}\n";
    }
    json += "]}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
