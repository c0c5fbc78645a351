#pragma once

// The keyboard and focus rules of a window: the shared focus rules
// (focusrules.h), fed from the page's events. A page steps Tab and Shift+Tab
// itself, round the window's tab stops, never leaving it; Enter and Space on
// a button are the page's own; Shift+F4 closes the window, as its close box
// does; a click on a window without a focused control gives it its focus back.

#include "dom.h"
#include "focusrules.h"

#include <optional>
#include <string>

namespace rimo::web {

class Application;
class Form;

class KeyboardRules
{
public:
    explicit KeyboardRules(Application &application);

    // Follows the window `frame` of `form`, made from `layout`.
    void attach(Form &form, const PageValue &frame, const FormLayout &layout);

    // The window was shown, or clicked: the focus goes into it, brought into
    // view unless told.
    void focusWindow(bool intoView = true);
    // The page was given the keyboard again (the player came back from
    // another program) with the focus in this window's field: it enters the
    // field again as when the window is activated.
    void returned();
    // Leaves the window without a focused control until it is next activated.
    void dropFocus();
    // Turns a control on or off; turned off while focused, it hands the focus
    // on as the rules say.
    void setEnabled(ControlId id, bool enabled);
    // Lets go of every element: the window is gone for good.
    void detach();

private:
    bool holdsFocus() const;
    std::optional<ControlId> idOf(const PageValue &element) const;
    FocusRules::Usable usable() const;
    // True when the event's own action is to be prevented.
    bool apply(const FocusAnswer &answer, bool intoView = true);
    // The frame itself has the focus: it goes on to the control the window's
    // activation gives it, once the page has been drawn, or now.
    void enterLater();
    void enterNow();

    Application &m_application;
    Form *m_form = nullptr;
    PageValue m_frame = PageValue::null();
    std::optional<FocusRules> m_rules;
    // On its way in by the frame, brought into view or not.
    enum class Entering { No, InPlace, IntoView };
    Entering m_entering = Entering::No;
};

} // namespace rimo::web
