#pragma once

// The keyboard and focus rules of a window's fields and buttons, as a
// desktop's dialog boxes have them, with no window system in sight: each
// front-end tells them what happened to the window's controls and does what
// they answer.
// - Enter in a field selects its whole text and presses nothing; Enter on a
//   button presses it; the arrow keys on a button step through the tab order
//   (and Tab and Shift+Tab, where the platform leaves stepping to the window),
//   skipping what is off or hidden, wrapping at the ends, and entering a field
//   selects its whole text; Escape does nothing.
// - The first click into a field (a click into a field without the focus, or
//   the first click after the field got the focus from outside the window:
//   activating a window gives the focus back before the click arrives)
//   selects its whole text on release, unless the player dragged a selection
//   of his own. A click into the focused field only places the cursor.
// - A window activated gets the focus back where it last was, or else on its
//   first usable tab stop.
// - A focused button that turns itself off hands the focus on as the
//   platform's players expect (a parameter: see WhenFocusTurnsOff).

#include "layouts.h"

#include <functional>
#include <optional>
#include <vector>

namespace rimo {

// Where the focus goes when the control holding it is turned off.
enum class WhenFocusTurnsOff {
    // The window is left without a focused control; activating it again
    // focuses its first tab stop (a desktop's dialog box).
    LeaveWindow,
    // To the window's first usable tab stop at once: a page would otherwise
    // drop it to the document itself, where a keyboard player is lost.
    FirstTabStop,
};

// The keys the rules know; a front-end passes a key with modifiers (other
// than the keypad's) as Other, and Tab only where it steps by itself.
enum class Key { Enter, Escape, Tab, BackTab, Up, Down, Left, Right, Other };

// What a front-end does in answer.
struct FocusAnswer
{
    enum Action {
        None,      // nothing, and the key goes on to the control
        Consume,   // nothing, and the key stops here
        SelectAll, // select the whole text of `control`; the key stops here
        Press,     // press `control`; the key stops here
        Focus,     // focus `control`, and select its whole text if `selectAll`
        LeaveWindow, // take the focus off every control of the window
    };
    Action action = None;
    std::optional<ControlId> control = {};
    bool selectAll = false;
    bool operator==(const FocusAnswer &) const = default;
};

class FocusRules
{
public:
    // Whether a control can take the focus now: shown and turned on.
    using Usable = std::function<bool(ControlId)>;

    FocusRules(const FormLayout &form, WhenFocusTurnsOff whenFocusTurnsOff);

    // The window's fields and buttons that Tab stops at, in tab order.
    const std::vector<ControlId> &tabStops() const { return m_tabStops; }
    bool isField(ControlId control) const;

    // A key pressed with `focused` holding the focus.
    FocusAnswer key(Key key, ControlId focused, const Usable &usable);
    // `control` got the focus; `fromOutside`: from no control of this window
    // (another window, a box, the window's own activation).
    void focusIn(ControlId control, bool fromOutside);
    void focusOut(ControlId control);
    // The pointer went down on `control`, which held the focus then or not.
    void pointerDown(ControlId control, bool hadFocus);
    // The pointer went up on `control`; `hasSelection`: the field's text has
    // a selection now.
    FocusAnswer pointerUp(ControlId control, bool hasSelection);
    // The window became the active one without a focused control.
    FocusAnswer activated(const Usable &usable) const;
    // `control` is being turned off while it holds the focus (`usable` may
    // still count it).
    FocusAnswer turnedOff(ControlId control, const Usable &usable);
    // The window's focus was taken off every control.
    void leftWindow() { m_lastFocus.reset(); }

private:
    FocusAnswer step(ControlId from, bool forward, const Usable &usable) const;
    FocusAnswer firstUsable(const Usable &usable) const;
    bool isTabStop(ControlId control) const;

    std::vector<ControlId> m_tabStops;
    std::vector<ControlId> m_fields;
    WhenFocusTurnsOff m_whenFocusTurnsOff;
    std::optional<ControlId> m_lastFocus;       // given back when the window is activated again
    std::optional<ControlId> m_selectOnRelease; // a field clicked into, until the release
    std::optional<ControlId> m_clickSelects;    // a field focused from outside, until clicked or typed in
};

} // namespace rimo
