#pragma once

// The edge between a window system and the game. No window system here lets an
// exception pass through it safely: Qt terminates, a Windows window procedure
// must never unwind into user32, a WebAssembly callback aborts. So every action
// a player starts runs through one ActionBoundary, the one place that catches:
// whatever escapes the action is shown in the error report, and the player's
// answer decides whether the program goes on.

#include <functional>
#include <string>

namespace rimo {

class ActionBoundary
{
public:
    // Shows the error report (errorReport's text) modally, with OK and Cancel;
    // true when the player chose OK.
    using ErrorBox = std::function<bool(const std::string &report)>;

    explicit ActionBoundary(ErrorBox showError);

    // Runs the action. An EConvertError is reported by its message, any other
    // std::exception by what(), anything else as an unknown error. Returns false
    // when the program is to end now, with exit code 0: the player answered
    // the report with anything but OK. From then on it runs no action at all.
    // If not even the report can be made (memory exhausted), the process ends
    // at once with exit code 1.
    [[nodiscard]] bool run(const std::function<void()> &action) noexcept;

    // The same report for an exception caught outside an action, in a window
    // procedure, say; call it from inside a catch block.
    [[nodiscard]] bool reportCurrentError() noexcept;

    bool ending() const { return m_ending; }

private:
    ErrorBox m_showError;
    bool m_ending = false;
};

} // namespace rimo
