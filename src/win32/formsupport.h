#pragma once

// What the setup window and the play window have in common on Windows: their
// layouts as data, the window each layout makes, the keyboard rules of their
// fields and buttons, labels that size themselves to their text, and the two
// message boxes.

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rimo::win32 {

// UTF-16 at the API, UTF-8 everywhere else.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The application title, from this executable's path.
const std::wstring &applicationTitle();

enum class ControlKind { Button, Edit, Label };

// A font by its character height in pixels, as the layouts give it.
struct FontLayout
{
    std::wstring_view face;
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontLayout &) const = default;
};

// No colour of its own: the default text colour. Not a colour a layout gives.
inline constexpr COLORREF DefaultColour = 0xFF000000;

// One control of a stored layout, in creation order.
struct ControlLayout
{
    ControlKind kind;
    int id;                 // its name as a number: Button1 is 101, Edit1 111, Label1 121 ...
    int left, top, width, height;
    std::string_view text;  // a single line, or
    std::span<const std::string_view> lines = {}; // lines joined by CR LF
    FontLayout font;        // face empty: the window's font
    COLORREF colour = DefaultColour;
    bool visible = true;
    int tabOrder = -1;      // -1: not a tab stop
};

// A window's stored layout.
struct FormLayout
{
    const wchar_t *className;
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    COLORREF background;
    FontLayout font;
    std::span<const ControlLayout> controls;
};

// Control ids, after the controls' names. None is IDOK (1) or IDCANCEL (2),
// which the dialog manager sends for Enter and Escape.
inline constexpr int Button1 = 101;
inline constexpr int Edit1 = 111;
inline constexpr int Edit2 = 112;
inline constexpr int Label1 = 121;
inline constexpr int Label2 = 122;
inline constexpr int Label3 = 123;
inline constexpr int Label4 = 124;
inline constexpr int Label5 = 125;
inline constexpr int Label6 = 126;

// A GDI object, deleted with its holder.
struct GdiDeleter
{
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiDeleter>;

// A top-level window made from its stored layout. The derived window handles
// its own button; everything else every form does is here.
class Form
{
public:
    Form(const Form &) = delete;
    Form &operator=(const Form &) = delete;
    virtual ~Form();

    HWND handle() const { return m_window; }
    static bool isForm(HWND window); // a window made from a stored layout
    HWND control(int id) const { return GetDlgItem(m_window, id); }

    std::string text(int id) const;
    void setText(int id, std::string_view text);
    // Sets a label's text and resizes it to the text, keeping its top-left.
    void setLabelText(int id, std::string_view text);
    // Shows or hides a control; for a label the area it leaves is repainted.
    void setControlVisible(int id, bool visible);

    // The keyboard rules of a dialog box for this window's controls; true when
    // the message was one of them and has been handled.
    bool dialogMessage(MSG &message);

protected:
    Form(HINSTANCE instance, const FormLayout &layout);

    // Creates the window, hidden, with its controls; the derived window's
    // constructor calls it, so that the window's messages reach that window.
    // `position` is where its frame goes: the window system's default place
    // when CW_USEDEFAULT. `owner` may be null.
    void create(POINT position, HWND owner);

    // The window's action: the click of its Button1.
    virtual void Button1Click() = 0;

    // The derived window's own messages; returns true when it handled one.
    virtual bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) = 0;

    // The frame's size for the layout's client area.
    static SIZE frameSize(const FormLayout &layout);

    // Leaves the window without a focused control until it is next activated,
    // which then focuses the first control in tab order.
    void dropFocus();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR form);

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    const ControlLayout *layoutOf(HWND control) const;
    void fitLabel(HWND label);
    void focusControl(HWND control, bool selectAll);
    HWND firstInTabOrder() const;

    const FormLayout &m_layout;
    HINSTANCE m_instance;
    HWND m_window = nullptr;
    GdiObject m_background;
    // The font of each of the layout's fonts, made when a control first needs it.
    struct Font
    {
        FontLayout layout;
        std::wstring_view face; // the face installed for layout.face
        GdiObject object;
    };
    HFONT fontFor(const ControlLayout &control);
    std::vector<Font> m_fonts;
    HWND m_lastFocus = nullptr;     // restored when the window is activated again
    HWND m_selectOnRelease = nullptr; // a field entered by a click, until the release
};

// A modal message for the whole program, with one OK button and no icon.
void showMessage(HWND owner, std::string_view text);

// The error report for a failed action; true when the player chose OK and the
// game goes on.
bool reportError(HWND owner, std::string_view message);

// Runs a window's action, the one place where a conversion error is caught: it
// is reported and, unless the player chose OK, the program ends with exit code
// 0 as soon as control is back in the message loop.
void runAction(HWND window, const std::function<void()> &action);

} // namespace rimo::win32
