#pragma once

// The edge between a window system and the game. No window system here lets an
// exception pass through it safely: Qt terminates, a Windows window procedure
// must never unwind into user32, a WebAssembly callback aborts. So every action
// a player starts runs through one ActionBoundary, the one place that catches:
// whatever escapes the action is shown in the error report, and the player's
// answer decides whether the program goes on.
//
// It also runs one action at a time, whoever asks. A message box runs a loop
// of its own, and while it is open a screen reader's or an automation
// client's click can still reach a button of a disabled window; such a
// request, made while an action runs, is dropped, not queued.

#include "errorreport.h"
#include "texts.h"

#include <functional>
#include <string>

namespace rimo {

class ActionBoundary
{
public:
    // Shows the error report (errorReport's text) modally, with OK and Cancel;
    // true when the player chose OK.
    using ErrorBox = std::function<bool(const std::string &report)>;

    // `isolation`: how the report sets what the player typed apart, as the
    // front-end's error box draws it.
    explicit ActionBoundary(ErrorBox showError, Isolation isolation = Isolation::Isolates);

    // Runs the action, unless one is running already (or held, below): then
    // the request is dropped. An EConvertError is reported by its message, its
    // text isolated for display, any other std::exception by what(), anything
    // else as an unknown error. Returns false when the program is to end now,
    // with exit code 0: the player answered the report with anything but OK,
    // or the program was ended. From then on it runs no action at all. If not
    // even the report can be made (memory exhausted), the process ends at once
    // with exit code 1.
    [[nodiscard]] bool run(const std::function<void()> &action) noexcept;

    // The same report for an exception caught outside an action, in a window
    // procedure, say; call it from inside a catch block.
    [[nodiscard]] bool reportCurrentError() noexcept;

    // True while an action runs or is held.
    bool busy() const { return m_running || m_holds > 0; }

    // A page cannot wait for a box's answer: the action returns as the box
    // opens. Held from then until the box is answered, it counts as running,
    // as it would on a desktop.
    void hold() { ++m_holds; }
    void release()
    {
        if (m_holds > 0)
            --m_holds;
    }

    // The program ends, however the player asked for it: no action runs any
    // more. The one ending flag the front-end's loop looks at.
    void end() { m_ending = true; }
    bool ending() const { return m_ending; }

private:
    ErrorBox m_showError;
    Isolation m_isolation;
    bool m_ending = false;
    bool m_running = false;
    int m_holds = 0;
};

} // namespace rimo
