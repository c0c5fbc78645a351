#pragma once

// The keyboard and focus rules of a form, as a dialog box has them. Tab and
// Shift+Tab step through the tab stops (the dialog manager does that, from the
// message loop; entering a field so selects its whole text). Here the rest:
// Enter in a field selects its whole text and presses nothing; Enter on a
// button presses it; the arrow keys on a button step through the tab order;
// Escape does nothing; the first click into a field after it gained the focus
// selects its whole text; and an activated form gives the focus back to the
// control that last had it, or else to its first tab stop.

#include <windows.h>

namespace rimo::win32 {

class Application;

class KeyboardRules
{
public:
    explicit KeyboardRules(Application &application);

    void setForm(HWND form) { m_form = form; }
    void attachField(HWND field);
    void attachButton(HWND button);

    // The form's WM_ACTIVATE.
    void activate(WPARAM wParam);
    // The form's WM_COMMAND for Enter (IDOK) or Escape (IDCANCEL), which the
    // dialog manager sends; true when it was one of them.
    bool command(WPARAM wParam);
    // The form's DM_GETDEFID: the dialog manager asks which button Enter
    // presses, which is the focused one, if any.
    LRESULT defaultButton() const;
    // Leaves the form without a focused control until it is next activated.
    void dropFocus();

private:
    static LRESULT CALLBACK fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR rules);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR rules);
    LRESULT fieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT buttonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    void focus(HWND control, bool selectAll);

    Application &m_application;
    HWND m_form = nullptr;
    HWND m_lastFocus = nullptr;       // restored when the form is activated again
    HWND m_selectOnRelease = nullptr; // a field entered by a click, until the release
    HWND m_clickSelects = nullptr;    // a field focused from outside the form, until clicked or typed in
};

} // namespace rimo::win32
