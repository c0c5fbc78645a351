#pragma once

// The application: what the two windows have in common at run time on the
// page. The page is its screen: it places the windows on it where they lie
// side by side (the style sheet lays them one above the other, scaled down,
// where the page is too narrow for that), keeps the active one in front,
// runs every action through the action boundary, sends the page's events to
// the windows, and ends the program: then both windows go and a line with a
// way to start again stays.

#include "actionboundary.h"
#include "dom.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

    using Handler = std::function<void(const val &event)>;
    // Runs `handler` for each `type` event on `target` (an element, the
    // page), until off() with the number it returns.
    int on(const val &target, std::string_view type, Handler handler);
    void off(int listener);
    // Runs `handler` once, when the page has been drawn after what changed
    // so far (and assistive technologies told of it).
    void afterPaint(Handler handler);
    // Every event of the page comes here, with its listener's number.
    void dispatch(int listener, const val &event);

    // Runs a window's action through the action boundary, unless one runs:
    // an action whose box is open is still running (holdActions until the box
    // is answered, then releaseActions).
    void runAction(const std::function<void()> &action);
    void holdActions() { m_boundary.hold(); }
    void releaseActions() { m_boundary.release(); }

    void addForm(Form &form);
    // A window was clicked or took the focus: it comes to the front.
    void activated(Form &form);
    // A window was closed: the keyboard goes to another that shows.
    void closed(Form &form);
    // A box is open (or no longer): the windows behind it take no click, key
    // or focus.
    void setBehindBox(bool behind);
    // A box was answered: the window that was active is again, with the
    // keyboard where it was.
    void refocus();
    // Places the windows for the page's size, as the style sheet lays them.
    void layOut();
    // Whether the style sheet lays the windows one above the other, for the
    // page's width now.
    bool stacked() const;

    // Tells a screen reader, politely, what changed (the count, whose turn),
    // a moment after the change.
    void announce(std::string_view text);

    // Ends the program: no window and no action any more; the focus goes to
    // the way to start again. Nothing of the windows is held from then on.
    void end();
    bool ended() const { return m_ended; }

    // Shows the main window; from then on the page's own event loop runs the
    // program.
    void run(Form &mainForm);

private:
    // F6, Shift+F6 or Ctrl+F6 (`event`): the keyboard goes to the other
    // window, as a desktop's window manager lets it (a page has no Alt+Tab).
    void switchWindow(const val &event);
    // The focus is on the page, in no window and no box: a click beside the
    // windows put it there. Tab and Shift+Tab (`event`) bring it back to the
    // window last used; whether they did.
    bool onPage() const;
    bool returnFromPage(const val &event);

    std::string m_title;
    val m_status = val::null();
    val m_desktop;
    rimo::ActionBoundary m_boundary;
    std::map<int, Handler> m_handlers;
    int m_lastListener = 0;
    std::vector<Form *> m_forms;
    Form *m_active = nullptr;
    val m_backdrop = val::null();
    int m_front = 0;
    bool m_stacked = false; // as the windows were last placed
    bool m_ended = false;
};

} // namespace rimo::web
