#pragma once

// A window of the game on the page, as its stored layout made it: a frame
// with a title bar (the caption and a close box) around a client area laid
// out in CSS pixels exactly as designed. The page arrives with the markup and
// its style (written by the build from the same layout); the form attaches
// to it. The derived window handles its own button;
// everything else every form does is here.

#include "dom.h"
#include "keyboard.h"
#include "layouts.h"
#include "placement.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rimo::web {

class Application;

class Form
{
public:
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    virtual ~Form() = default;

    PageValue control(rimo::ControlId id) const;

    std::string text(rimo::ControlId id) const;
    void setText(rimo::ControlId id, std::string_view text);
    // A label sizes itself to its text, growing to the right.
    void setLabelText(rimo::ControlId id, std::string_view text);
    // A label's text, or a field's, as the layout has the control.
    void setControlText(rimo::ControlId id, std::string_view text);
    void setControlVisible(rimo::ControlId id, bool visible);
    // Turns a control on or off; turned off while focused, it hands the focus
    // on as the keyboard rules say.
    void setControlEnabled(rimo::ControlId id, bool enabled);

    // Shows the window, or brings it to the front, and gives it the keyboard;
    // where the windows lie one above the other, it is scrolled into view.
    void show();
    void hide();
    // Brings a shown window to the front with the keyboard, to the control
    // that last had it (F6 from the other window, say), scrolled into view
    // unless the page shows it where it is (the main window as the page
    // opens).
    enum class Scroll { IntoView, None };
    void activate(Scroll scroll = Scroll::IntoView);
    // What its close box does, by a click or its keys (Shift+F4), as one
    // action: never while another runs (a box is open, say).
    void close();
    bool shown() const;
    bool holdsFocus() const;
    // The page has the keyboard again, after another program had it.
    void returned() { m_keyboard.returned(); }
    // Whether `element` is the frame or lies in it.
    bool contains(const PageValue &element) const;

    // The program has ended and the window is gone from the page: the form
    // lets go of every element it held.
    virtual void detach();

    // The keyboard came to one of its controls, or left it.
    virtual void controlFocused(rimo::ControlId) {}
    virtual void controlLeft(rimo::ControlId) {}

    // Side by side, for the application: where the player left it, or where
    // it first opens, on the page.
    void placeOnDesktop(bool wasStacked);
    void setActive(bool active);
    void setStackingOrder(int order);

protected:
    Form(Application &application, const rimo::FormLayout &layout);

    Application &application() const { return m_application; }

    // The window's action: the click of its Button1, run through the action
    // boundary.
    virtual void Button1Click() = 0;
    // The close box.
    virtual void closeClick() = 0;
    // Where the frame first opens on a page wide enough for both windows,
    // before it is moved the least needed to lie on the page.
    virtual rimo::Point firstPlace() const = 0;

    void runAction(const std::function<void()> &action);

private:
    // A field, by its layout; a label or a button otherwise.
    bool isField(rimo::ControlId id) const;
    WindowSize size() const;
    void attach();
    void moveTo(double left, double top);
    void startDrag(const PageValue &event);
    void drag(const PageValue &event);

    Application &m_application;
    const rimo::FormLayout &m_layout;
    PageValue m_frame;
    PageValue m_titleBar = PageValue::null();
    PageValue m_close = PageValue::null();
    std::map<rimo::ControlId, PageValue> m_controls;
    KeyboardRules m_keyboard;
    bool m_shown = false;
    rimo::WindowPlace m_place; // on the desktop, where the player left it
    double m_left = 0;
    double m_top = 0;
    double m_dragX = 0; // the pointer's offset into the frame while dragging
    double m_dragY = 0;
    bool m_dragging = false;
};

} // namespace rimo::web
