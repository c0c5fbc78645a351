#pragma once

// The application: what the two windows have in common at run time on the
// page. The page is its screen: its windows (WindowStack) lie on it, every
// action runs through the action boundary, the page's events go to the
// windows, and the program ends there: then both windows go and a line with
// a way to start again stays.

#include "actionboundary.h"
#include "dom.h"
#include "windowstack.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rimo::web {

class Form;

class Application
{
public:
    Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The script's file name without its extension: the tab's title and the
    // boxes' title.
    const std::string &title() const { return m_title; }

    using Handler = std::function<void(const PageValue &event)>;
    // Runs `handler` for each `type` event on `target` (an element, the
    // page), until off() with the number it returns.
    int on(const PageValue &target, std::string_view type, Handler handler);
    void off(int listener);
    // Runs `handler` once, when the page has been drawn after what changed
    // so far (and assistive technologies told of it).
    void afterPaint(Handler handler);
    // Every event of the page comes here, with its listener's number; 0 is
    // none, only the page's report that its own code of the program's (a
    // timer) failed.
    void dispatch(int listener, const PageValue &event);

    // Runs a window's action through the action boundary, unless one runs:
    // an action whose box is open is still running (holdActions until the box
    // is answered, then releaseActions).
    void runAction(const std::function<void()> &action);
    void holdActions() { m_boundary.hold(); }
    void releaseActions() { m_boundary.release(); }
    // Whether an action runs, or a box is open.
    bool busy() const { return m_boundary.busy(); }

    WindowStack &windows() { return m_windows; }
    const WindowStack &windows() const { return m_windows; }
    void addForm(Form &form) { m_windows.add(form); }
    void activated(Form &form) { m_windows.activated(form); }
    void closed(Form &form) { m_windows.closed(form); }
    void setBehindBox(bool behind) { m_windows.setBehindBox(behind); }
    void refocus() { m_windows.refocus(); }
    void layOut() { m_windows.layOut(); }
    bool stacked() const { return m_windows.stacked(); }

    // Tells a screen reader, politely, what changed (the count, whose turn),
    // a moment after the change.
    void announce(std::string_view text) { sayApart(text); }

    // Ends the program: no window and no action any more; the focus goes to
    // the way to start again. Nothing of the windows is held from then on.
    void end();
    bool ended() const { return m_ended; }

    // Shows the main window; from then on the page's own event loop runs the
    // program.
    void run(Form &mainForm);

private:
    std::string m_title;
    PageValue m_page;
    rimo::ActionBoundary m_boundary;
    WindowStack m_windows;
    std::map<int, Handler> m_handlers;
    int m_lastListener = 0;
    bool m_ended = false;
};

} // namespace rimo::web
