// The game's scenarios (tests/rules/scenarios.h) as JSON, for the drivers that
// play a build from outside C++ (the page in each engine, the Windows build
// under Wine): an array of {"name", "steps"}, each step
//   {"action": "start" | "take" | "answer", "first", "second",
//    "play": null | {"count", "first", "result", "moveEnabled", "take"},
//    "box": null | {"text", "buttons", "icon"}, "told", "ended"}
// as scenarios.h describes them.

#include "scenarios.h"

#include <cstdio>
#include <string>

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

} // namespace

int main()
{
    std::string json = "[\n";
    const std::vector<Scenario> all = scenarios();
    for (std::size_t s = 0; s < all.size(); ++s) {
        json += " {\"name\": " + quoted(all[s].name) + ", \"steps\": [\n";
        const std::vector<ScenarioStep> &steps = all[s].steps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const ScenarioStep &step = steps[i];
            json += "  {\"action\": \"" + std::string(action(step.action)) + "\", \"first\": " + quoted(step.first)
                + ", \"second\": " + quoted(step.second) + ", \"play\": ";
            if (step.play)
                json += "{\"count\": " + quoted(step.play->count) + ", \"first\": " + truth(step.play->first)
                    + ", \"result\": " + quoted(step.play->result) + ", \"moveEnabled\": "
                    + truth(step.play->moveEnabled) + ", \"take\": " + quoted(step.play->take) + "}";
            else
                json += "null";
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
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
