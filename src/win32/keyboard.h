#pragma once

// The keyboard and focus rules of a form, as a dialog box has them. Tab and
// Shift+Tab step through the tab stops (the dialog manager does that, from the
// message loop, and selects the whole text of a field it enters). The rest is
// the shared focus rules (focusrules.h), fed from the form's and its controls'
// messages; Enter comes as the dialog manager's IDOK, Escape as IDCANCEL.

#include "focusrules.h"

#include <windows.h>

#include <optional>

namespace rimo::win32 {

class Application;

class KeyboardRules
{
public:
    explicit KeyboardRules(Application &application);

    void setForm(HWND form, const FormLayout &layout);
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
    // Turns a control on or off; turned off while focused, it hands the focus
    // on as the rules say.
    void setEnabled(HWND control, bool enabled);

private:
    static LRESULT CALLBACK fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR rules);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR rules);
    LRESULT fieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT buttonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
    FocusRules::Usable usable() const;
    void apply(const FocusAnswer &answer);

    Application &m_application;
    HWND m_form = nullptr;
    std::optional<FocusRules> m_rules;
};

} // namespace rimo::win32
