#pragma once

// The application: what the forms have in common at run time. It holds the
// application window, a window of no size that owns both forms and carries
// the program's one task-bar button, with the application title and icon, so
// that neither form has a button of its own; the action boundary; and the
// message loop, with the one way the program ends.
//
// Minimising the main form minimises the application window, which hides
// every window it owns; its task-bar button restores them. Activating it (its
// button, Alt+Tab) activates the form that was active last.

#include <windows.h>

#include "actionboundary.h"

#include <functional>
#include <string>

namespace rimo::win32 {

// The application title: the executable's file name without its folder and
// last extension.
std::wstring titleOfThisProgram();

class Application
{
public:
    // Loads the icon and creates the application window, not yet shown.
    explicit Application(HINSTANCE instance);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    HINSTANCE instance() const { return m_instance; }
    HWND handle() const { return m_window; }
    HICON icon() const { return m_icon; }
    HICON smallIcon() const { return m_smallIcon; }
    // Gives a window the application icon, large and small.
    void giveIcons(HWND window) const;
    const std::wstring &title() const { return m_title; }

    // Runs a form's action through the action boundary; when the player chose
    // to end the program, it ends.
    void runAction(const std::function<void()> &action);

    // Runs a window procedure's work so that no exception leaves it into the
    // window system: one that escapes is reported as an action's error is.
    template<typename Work>
    LRESULT guard(Work &&work) noexcept
    {
        try {
            return work();
        } catch (...) {
            if (!m_boundary.reportCurrentError())
                end();
            return 0;
        }
    }

    // A form became active: the application window hands activation to it.
    void formActivated(HWND form) { m_lastActive = form; }
    // The form the player is in: the active one, or the last, or the main form.
    HWND activeForm() const;
    // A form was minimised: activation goes to a form still on the screen.
    void formMinimized(HWND form);
    // Minimises the whole application: every window of it hidden.
    void minimize();
    // Ends the program: the message loop returns, with exit code 0.
    void end();

    // Shows the application window and the main form (as `show` asks), runs
    // the message loop until the program ends, then destroys every window
    // while the forms behind them are whole. Returns the exit code.
    int run(HWND mainForm, int show);

private:
    template<typename Object>
    friend LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void passActivation();

    HINSTANCE m_instance;
    std::wstring m_title;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    HWND m_window = nullptr;
    HWND m_mainForm = nullptr;
    HWND m_lastActive = nullptr;
    rimo::ActionBoundary m_boundary; // with the program's one ending flag
};

} // namespace rimo::win32
