#pragma once

// The keyboard and focus rules of a window, as a desktop's dialog boxes have
// them: Tab and Shift+Tab step through the window's tab stops and wrap, never
// leaving it; entering a field by Tab or by the first click after it gained
// the focus selects its whole text; Enter in a field selects its whole text
// and presses nothing; Enter and Space press a focused button (the page does
// that), and the arrow keys on a button step through the tab order; Escape
// does nothing; Shift+F4 closes the window, as its close box does. A click into a window that has no focused control gives the
// focus back to the control that last had it, or else to its first tab stop.

#include "dom.h"

#include <string>
#include <vector>

namespace rimo::web {

class Application;
class Form;

// The key of a keyboard event, as `event.key` names it ("Tab", "Enter",
// "F6", "ArrowUp"...). Where an engine cannot name it ("Unidentified":
// WebKitGTK's Shift+Tab, GTK's left tab), the key at its place on the
// keyboard (`event.code`) names it instead.
std::string keyOf(const val &event);

class KeyboardRules
{
public:
    explicit KeyboardRules(Application &application);

    // `tabStops` in tab order; fields and buttons among them.
    void attach(Form &form, const std::string &key, const val &frame, std::vector<val> tabStops);

    // The window was shown, or clicked: the focus goes into it.
    void focusWindow();
    // Leaves the window without a focused control until it is next activated.
    void dropFocus();
    // The first control in tab order that takes the focus gets it.
    void focusFirst();
    // Lets go of every element: the window is gone for good.
    void detach();

private:
    bool holdsFocus() const;
    void focus(const val &control, bool selectAll);
    void step(const val &from, bool forward);
    int indexOf(const val &control) const;
    void attachField(const std::string &key, const val &field);

    Application &m_application;
    Form *m_form = nullptr;
    val m_frame = val::null();
    std::vector<val> m_tabStops;
    val m_lastFocus = val::null();
    val m_selectOnRelease = val::null(); // a field entered by a click, until the release
    val m_clickSelects = val::null();    // a field focused from outside the window, until clicked or typed in
};

} // namespace rimo::web
