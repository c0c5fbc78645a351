#pragma once

// A top-level window made from its stored layout. The derived window handles
// its own button; everything else every form does is here.

#include "fonts.h"
#include "gdiobject.h"
#include "keyboard.h"
#include "layouts.h"
#include "placement.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace rimo::win32 {

// A rectangle of the screen as the core's placement rules take it.
inline rimo::Area areaOf(const RECT &rect)
{
    return {{rect.left, rect.top}, {rect.right - rect.left, rect.bottom - rect.top}};
}

class Application;

class Form
{
public:
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    // Detaches from the window before destroying it, should it still exist:
    // no message reaches a form that is half destroyed.
    virtual ~Form();

    HWND handle() const { return m_window; }
    HWND control(int id) const { return GetDlgItem(m_window, id); }

    // A window made from a stored layout: one of the form classes.
    static bool isForm(HWND window);

    std::string text(int id) const;
    void setText(int id, std::string_view text);
    // Sets a label's text and resizes it to the text, keeping its top-left.
    void setLabelText(int id, std::string_view text);
    // A label's text, or a field's, as the layout has the control.
    void setControlText(rimo::ControlId id, std::string_view text);
    // Shows or hides a control; for a label the area it leaves is repainted.
    void setControlVisible(int id, bool visible);
    // Turns a control on or off; turned off while focused, it hands the focus
    // on as the keyboard rules say.
    void setControlEnabled(int id, bool enabled);

protected:
    Form(Application &application, const rimo::FormLayout &layout);

    // Creates the window, hidden, with its controls; the derived window's
    // constructor calls it, so that the window's messages reach that window.
    // `position` is where its frame goes, CW_USEDEFAULT for the window
    // system's default place. The window is owned by the application window,
    // which carries the program's one task-bar button.
    void create(POINT position);

    Application &application() const { return m_application; }

    // The window's action: the click of its Button1, run through the action
    // boundary.
    virtual void Button1Click() = 0;
    void runAction(const std::function<void()> &action);

    // The derived window's own messages; returns true when it handled one.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) = 0;

    // The frame's size for the layout's client area at a DPI.
    static SIZE frameSize(const rimo::FormLayout &layout, UINT dpi);
    // Moves the frame's top-left corner to `wanted`, or the least needed for
    // the frame to lie on the work area of the monitor there; a frame larger
    // than the work area keeps its title bar and top-left corner on it.
    void placeOnWorkArea(POINT wanted);
    // The DPI the window is laid out at.
    UINT dpi() const { return m_dpi; }

private:
    template<typename Object>
    friend LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    template<typename Work>
    LRESULT guard(Work &&work) noexcept;
    void createControls();
    // Lays the window out again at `dpi`: every control's place, size and
    // font, and the frame, in `suggested` when the system gave a rectangle.
    void applyDpi(UINT dpi, const RECT *suggested);
    const rimo::ControlLayout *layoutOf(HWND control) const;
    void fitLabel(HWND label);

    Application &m_application;
    const rimo::FormLayout &m_layout;
    std::wstring m_className;
    HWND m_window = nullptr;
    UINT m_dpi = 96;
    // The form's background: the designed one, or the system's window colour
    // under High Contrast.
    HBRUSH background() const;
    // Follows the player's High Contrast setting: the system's colours when
    // it is on, the designed ones when it is off.
    void followContrast();

    // The class's background: the window system deletes it when the class is
    // unregistered, so nothing here may.
    HBRUSH m_background = nullptr;
    bool m_highContrast = false;
    LayoutFonts m_fonts;
    KeyboardRules m_keyboard;
};

} // namespace rimo::win32
