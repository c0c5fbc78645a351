#pragma once

// The windows on the page, as a desktop stacks them: the active one in
// front, each placed for the page's size as the style sheet lays them out
// (side by side, each where it was placed, or one above the other), and
// all of them behind an open box.

#include "dom.h"

#include <vector>

namespace rimo::web {

class Form;

class WindowStack
{
public:
    WindowStack();

    void add(Form &form);
    const std::vector<Form *> &forms() const { return m_forms; }
    // The window last active; none once the program has ended.
    Form *active() const { return m_active; }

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
    // Whether `element` lies in one of the windows.
    bool holds(const PageValue &element) const;

    // The program has ended: the windows leave the page, and nothing of
    // them is held any more.
    void end();

private:
    std::vector<Form *> m_forms;
    Form *m_active = nullptr;
    PageValue m_desktop;
    // What lies over the windows while a box is open: a click there goes
    // nowhere, and the focus stays in the box.
    PageValue m_backdrop;
    int m_front = 0;
    bool m_stacked = false; // as the windows were last placed
};

} // namespace rimo::web
