#include "keyboard.h"

#include "application.h"
#include "form.h"

namespace rimo::web {

KeyboardRules::KeyboardRules(Application &application)
    : m_application(application)
{
}

void KeyboardRules::attach(Form &form, const PageValue &frame, const FormLayout &layout)
{
    m_form = &form;
    m_frame = frame;
    m_rules.emplace(layout, WhenFocusTurnsOff::FirstTabStop);

    m_application.on(frame, "keydown", [this](const PageValue &event) {
        const KeyPress pressed = keyOf(event);
        const std::string &name = pressed.key;
        const bool shift = pressed.shift();
        const bool otherModifier = pressed.alt() || pressed.ctrl() || pressed.meta();
        if (name == "F4" && shift && !otherModifier) {
            // What Alt+F4 is to a desktop's window, which a page cannot have.
            preventDefault(event);
            m_form->close();
            return;
        }
        Key key = Key::Other;
        if (name == "Tab")
            key = shift ? Key::BackTab : Key::Tab;
        else if (otherModifier)
            key = Key::Other;
        else if (name == "Enter")
            key = Key::Enter;
        else if (name == "ArrowUp")
            key = Key::Up;
        else if (name == "ArrowDown")
            key = Key::Down;
        else if (name == "ArrowLeft")
            key = Key::Left;
        else if (name == "ArrowRight")
            key = Key::Right;
        // Escape does nothing on a page of itself.
        const PageValue element = targetOf(event);
        std::optional<ControlId> target = idOf(element);
        // Typed while the focus is still on its way in (on the frame): it
        // goes in now, and the key with it.
        if (!target && element.is(m_frame)) {
            enterNow();
            target = idOf(focusedElement());
        }
        const FocusAnswer answer = m_rules->key(key, target.value_or(ControlId{}), usable());
        if (apply(answer))
            preventDefault(event);
    });
    m_application.on(frame, "focusin", [this](const PageValue &event) {
        const EventTargets targets = targetsOf(event);
        const PageValue &element = targets.target;
        const std::optional<ControlId> target = idOf(element);
        if (target) {
            // From the frame itself is from outside: the focus was on its way
            // in.
            const PageValue &from = targets.related;
            m_rules->focusIn(*target, from.isNull() || from.is(m_frame) || !contains(m_frame, from));
        }
        m_application.activated(*m_form);
        if (element.is(m_frame))
            enterLater();
        else if (target)
            m_form->controlFocused(*target);
    });
    m_application.on(frame, "focusout", [this](const PageValue &event) {
        if (const std::optional<ControlId> target = idOf(targetOf(event))) {
            m_rules->focusOut(*target);
            m_form->controlLeft(*target);
        }
    });
    // A click on what takes no focus (a label, the background, the title bar)
    // keeps the focus where it is, and brings a window without one its own back.
    m_application.on(frame, "pointerdown", [this](const PageValue &event) {
        const bool wasActive = holdsFocus();
        m_application.activated(*m_form);
        const PageValue element = targetOf(event);
        const std::optional<ControlId> target = idOf(element);
        if (target && usable()(*target)) {
            m_rules->pointerDown(*target, focusedElement().is(element));
            return;
        }
        // A disabled button takes no focus either: the browser would drop it
        // to the page.
        preventDefault(event);
        if (!wasActive)
            focusWindow();
    });
    m_application.on(frame, "click", [this](const PageValue &event) {
        const PageValue element = targetOf(event);
        const std::optional<ControlId> target = idOf(element);
        if (target && m_rules->isField(*target))
            apply(m_rules->pointerUp(*target, hasSelection(element)));
    });
}

std::optional<ControlId> KeyboardRules::idOf(const PageValue &element) const
{
    if (!m_rules)
        return std::nullopt;
    for (const ControlId id : m_rules->tabStops())
        if (m_form->control(id).is(element))
            return id;
    return std::nullopt;
}

FocusRules::Usable KeyboardRules::usable() const
{
    return [this](ControlId id) {
        return rimo::web::usable(m_form->control(id));
    };
}

bool KeyboardRules::apply(const FocusAnswer &answer, bool intoView)
{
    switch (answer.action) {
    case FocusAnswer::None:
        return false;
    case FocusAnswer::Press:
        // The page presses a focused button on Enter itself.
        return false;
    case FocusAnswer::Consume:
        return true;
    case FocusAnswer::SelectAll:
        selectAll(m_form->control(*answer.control));
        return true;
    case FocusAnswer::Focus: {
        const PageValue control = m_form->control(*answer.control);
        if (intoView)
            focusInView(control);
        else
            focusWithoutScrolling(control);
        if (answer.selectAll && m_rules->isField(*answer.control))
            selectAll(control);
        return true;
    }
    case FocusAnswer::LeaveWindow:
        dropFocus();
        return true;
    }
    return false;
}

bool KeyboardRules::holdsFocus() const
{
    return rimo::web::holdsFocus(m_frame);
}

void KeyboardRules::focusWindow(bool intoView)
{
    // Where the browser kept the focus (a box gave it back, say), it is
    // brought into view all the same.
    if (holdsFocus()) {
        if (intoView)
            focusInView(focusedElement());
        return;
    }
    const FocusAnswer answer = m_rules->activated(usable());
    if (answer.action != FocusAnswer::Focus) {
        apply(answer, intoView);
        return;
    }
    // Into a control, by way of the frame. A button too: back from a box whose
    // button had the focus, Orca 43 finds that button gone (the box has left
    // the page) as it takes up the focus's news, and moves to the focused
    // control in silence (its web script, for a caret context that is a
    // zombie); the player heard "return" and nothing of where they were (seen
    // in Firefox on a busy machine). From the frame, which stays, the control's
    // focus is news again.
    //
    // Into a field: Firefox tells a screen reader that a window of the page (a
    // dialog) is active only just after the focus it took. Orca 43, taking up
    // that news, may replace its script for the browser, and the new script
    // takes browse mode from the old one with the focus already in the field,
    // where nothing tells Orca to go to focus mode again: the player's digits
    // become its keys (to headings) and never reach the field. Focused first,
    // the frame is where that news arrives; the field, focused once the page
    // has been drawn, is news after it, and Orca goes to focus mode there. Read
    // in Orca's debug log, whole games typed a second after each window was
    // heard: straight into the field, the first digit in the play window was
    // Orca's in the first game in Firefox opened from its address bar; by the
    // frame, every digit reached its field in every game (24 in Firefox, 12 in
    // Chromium).
    m_entering = intoView ? Entering::IntoView : Entering::InPlace;
    if (intoView)
        focusInView(m_frame);
    else
        focusWithoutScrolling(m_frame);
}

void KeyboardRules::enterLater()
{
    if (m_entering == Entering::No)
        m_entering = Entering::InPlace;
    m_application.afterPaint([this](const PageValue &) {
        if (m_rules && focusedElement().is(m_frame))
            enterNow();
    });
}

void KeyboardRules::enterNow()
{
    const bool intoView = m_entering == Entering::IntoView;
    m_entering = Entering::No;
    apply(m_rules->activated(usable()), intoView);
}

void KeyboardRules::returned()
{
    const std::optional<ControlId> focused = idOf(focusedElement());
    if (!focused || !m_rules->isField(*focused))
        return;
    // As it enters a window, a field is entered by way of the frame.
    m_entering = Entering::InPlace;
    focusWithoutScrolling(m_frame);
}

void KeyboardRules::setEnabled(ControlId id, bool enabled)
{
    const PageValue control = m_form->control(id);
    if (!enabled && control.is(focusedElement())) {
        apply(m_rules->turnedOff(id, usable()));
    }
    rimo::web::setEnabled(control, enabled);
}

void KeyboardRules::detach()
{
    m_frame = PageValue::null();
    m_rules.reset();
}

void KeyboardRules::dropFocus()
{
    rimo::web::dropFocus(m_frame);
    if (m_rules)
        m_rules->leftWindow();
}

} // namespace rimo::web
