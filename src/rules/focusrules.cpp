/*
 * Turns key, pointer and focus events into answers that the caller carries out; no control is
 * touched here. The tab order is copied once from the form, and three optional controls carry
 * state from one call to the next. A field focused from outside is remembered until pointerDown,
 * which turns it into a selection due on release, and pointerUp then gives that answer. A key in a
 * field, or the field losing the focus, cancels what is pending.
 */
#include "focusrules.h"

#include <algorithm>

namespace rimo {

FocusRules::FocusRules(const FormLayout &form, WhenFocusTurnsOff whenFocusTurnsOff)
    : m_whenFocusTurnsOff(whenFocusTurnsOff)
{
    for (const ControlLayout *control : rimo::tabStops(form)) {
        m_tabStops.push_back(control->id);
        if (control->kind == ControlKind::Edit)
            m_fields.push_back(control->id);
    }
}

bool FocusRules::isField(ControlId control) const
{
    return std::find(m_fields.begin(), m_fields.end(), control) != m_fields.end();
}

bool FocusRules::isTabStop(ControlId control) const
{
    return std::find(m_tabStops.begin(), m_tabStops.end(), control) != m_tabStops.end();
}

FocusAnswer FocusRules::key(Key key, ControlId focused, const Usable &usable)
{
    // Once a key has gone to the field, the next click there should place the cursor, not select
    // everything.
    if (isField(focused)) {
        m_clickSelects.reset();
        m_selectOnRelease.reset();
    }
    switch (key) {
    case Key::Enter:
        if (isField(focused))
            return {FocusAnswer::SelectAll, focused};
        if (!isTabStop(focused))
            return {};
        // A button can be off and still hold the focus; Enter then stops here without pressing it.
        if (!usable(focused))
            return {FocusAnswer::Consume};
        return {FocusAnswer::Press, focused};
    case Key::Escape:
        return {FocusAnswer::Consume};
    case Key::Tab:
    case Key::BackTab:
        // Unlike the arrows, these also step from a control that is no tab stop; step() picks the
        // starting end.
        return step(focused, key == Key::Tab, usable);
    case Key::Up:
    case Key::Left:
    case Key::Down:
    case Key::Right:
        // A field keeps its arrows for its cursor.
        if (!isTabStop(focused) || isField(focused))
            return {};
        return step(focused, key == Key::Down || key == Key::Right, usable);
    case Key::Other:
        return {};
    }
    return {};
}

void FocusRules::focusIn(ControlId control, bool fromOutside)
{
    if (!isTabStop(control))
        return;
    m_lastFocus = control;
    if (isField(control) && fromOutside)
        m_clickSelects = control;
}

void FocusRules::focusOut(ControlId control)
{
    if (m_selectOnRelease == control)
        m_selectOnRelease.reset();
    if (m_clickSelects == control)
        m_clickSelects.reset();
}

void FocusRules::pointerDown(ControlId control, bool hadFocus)
{
    if (!isField(control))
        return;
    // A click that activates the window arrives as focusIn(field, true), then pointerDown(field,
    // true): the second test still arms the selection. The next click finds m_clickSelects empty
    // and only places the cursor.
    if (!hadFocus || m_clickSelects == control)
        m_selectOnRelease = control;
    else
        m_selectOnRelease.reset();
    m_clickSelects.reset();
}

FocusAnswer FocusRules::pointerUp(ControlId control, bool hasSelection)
{
    if (m_selectOnRelease != control)
        return {};
    m_selectOnRelease.reset();
    // Text already selected at the release was dragged over, and selecting all would destroy that
    // choice.
    if (hasSelection)
        return {};
    return {FocusAnswer::SelectAll, control};
}

FocusAnswer FocusRules::activated(const Usable &usable) const
{
    // The remembered control may have been turned off or hidden since, so it is checked again.
    if (m_lastFocus && usable(*m_lastFocus))
        return {FocusAnswer::Focus, m_lastFocus};
    return firstUsable(usable);
}

FocusAnswer FocusRules::turnedOff(ControlId control, const Usable &usable)
{
    focusOut(control);
    // Forgotten so that the next activation starts from the first usable tab stop.
    m_lastFocus.reset();
    if (m_whenFocusTurnsOff == WhenFocusTurnsOff::LeaveWindow)
        return {FocusAnswer::LeaveWindow};
    // Not the control itself, which is turning off as this is asked.
    return firstUsable([&](ControlId other) { return other != control && usable(other); });
}

FocusAnswer FocusRules::step(ControlId from, bool forward, const Usable &usable) const
{
    const int count = int(m_tabStops.size());
    const auto found = std::find(m_tabStops.begin(), m_tabStops.end(), from);
    int at = int(found - m_tabStops.begin());
    // From outside the tab order, start so that the first step lands on an end: with 3 stops,
    // forward gives (2 + 1) % 3 = 0, backward (0 + 3 - 1) % 3 = 2.
    if (found == m_tabStops.end())
        at = forward ? count - 1 : 0;
    // At i == count the starting control itself is tried, so a lone usable one gets the focus
    // again. With no tab stops the loop never runs, which also avoids a division by zero.
    for (int i = 1; i <= count; ++i) {
        const ControlId next = m_tabStops[std::size_t((at + (forward ? i : count - i)) % count)];
        if (usable(next))
            return {FocusAnswer::Focus, next, true};
    }
    return {FocusAnswer::Consume};
}

FocusAnswer FocusRules::firstUsable(const Usable &usable) const
{
    for (const ControlId control : m_tabStops)
        if (usable(control))
            return {FocusAnswer::Focus, control};
    return {};
}

} // namespace rimo
