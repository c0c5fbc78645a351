#pragma once

// A window's stored layout: its own properties and its controls in creation
// order, as data. A row reads like a line of a designer's table:
//   {.kind = Label, .id = Label2, .rect = {56, 191, 158, 19}, .text = PileLabelText, .font = Arial16Bold}

#include <windows.h>

#include <span>
#include <string_view>

namespace rimo::win32 {

enum ControlKind { Button, Edit, Label };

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

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One control of a stored layout.
struct ControlLayout
{
    ControlKind kind;
    int id;                                       // its name as a number: Button1 is 101, Edit1 111 ...
    Rect rect;
    std::string_view text = {};                   // a single line, or
    std::span<const std::string_view> lines = {}; // lines joined by CR LF
    FontLayout font = {};                         // face empty: the window's font
    COLORREF colour = DefaultColour;
    bool visible = true;
    int tabOrder = -1;                            // -1: not a tab stop
    std::string_view accessibleName = {};         // empty: what the system infers
};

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

} // namespace rimo::win32
