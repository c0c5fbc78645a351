#pragma once

// The stored layouts of the two windows, TFORM1 and TFORM2: each window's own
// properties and its controls in creation order, as data that every front-end
// builds its windows from (the Qt one holds the same in its .ui files). A row
// reads like a line of a designer's table. Positions and sizes are pixels of
// the client area; a font's height is its character height in pixels.

#include "texts.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rimo {

enum class ControlKind { Button, Edit, Label };

// The controls, by name; the numbers are what Windows knows them by.
enum ControlId { Button1 = 101, Edit1 = 111, Edit2 = 112, Label1 = 121, Label2, Label3, Label4, Label5, Label6 };
std::string_view controlName(ControlId id);

struct Colour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour &) const = default;
};

struct FontLayout
{
    std::string_view face;
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontLayout &) const = default;
};

struct Rect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlLayout
{
    ControlKind kind;
    ControlId id;
    Rect rect;
    std::string_view text = {};                   // a single line, or
    std::span<const std::string_view> lines = {}; // lines, broken as the platform breaks them
    FontLayout font = {};                         // face empty: the window's font
    std::optional<Colour> colour = {};            // none: the default text colour
    bool visible = true;
    int tabOrder = -1;                            // -1: not a tab stop
    std::string_view accessibleName = {};         // empty: what the platform infers
};

struct FormLayout
{
    std::string_view className;
    std::string_view caption;
    int clientWidth;
    int clientHeight;
    Colour background;
    FontLayout font;
    std::span<const ControlLayout> controls;
};

// A window's fields and buttons that Tab stops at, in tab order.
std::vector<const ControlLayout *> tabStops(const FormLayout &form);

// The control of the window with that id; null when it has none.
const ControlLayout *controlOf(const FormLayout &form, ControlId id);

namespace layout {

using enum ControlKind;

inline constexpr FontLayout Arial16{.face = "Arial", .height = 16};
inline constexpr FontLayout Arial16Bold{.face = "Arial", .height = 16, .bold = true};
inline constexpr FontLayout Arial16BoldItalic{.face = "Arial", .height = 16, .bold = true, .italic = true};
inline constexpr FontLayout Narrow13{.face = "Arial Narrow", .height = 13};
inline constexpr FontLayout Narrow16Bold{.face = "Arial Narrow", .height = 16, .bold = true};
inline constexpr FontLayout Narrow19Bold{.face = "Arial Narrow", .height = 19, .bold = true};
inline constexpr FontLayout Narrow27Bold{.face = "Arial Narrow", .height = 27, .bold = true};

inline constexpr Colour MoneyGreen{192, 220, 192};
inline constexpr Colour SkyBlue{166, 202, 240};
inline constexpr Colour Green{0, 128, 0};
inline constexpr Colour Navy{0, 0, 128};
inline constexpr Colour Maroon{128, 0, 0};
inline constexpr Colour Blue{0, 0, 255};
inline constexpr Colour Red{255, 0, 0};

inline constexpr ControlLayout TForm1Controls[] = {
    {.kind = Edit, .id = Edit1, .rect = {248, 184, 66, 26}, .tabOrder = 0, .accessibleName = PileFieldName},
    {.kind = Label, .id = Label2, .rect = {56, 191, 158, 19}, .text = PileLabelText, .font = Arial16Bold},
    {.kind = Label, .id = Label3, .rect = {64, 232, 136, 19}, .text = LimitLabelText, .font = Arial16Bold},
    {.kind = Edit, .id = Edit2, .rect = {248, 226, 66, 26}, .tabOrder = 1, .accessibleName = LimitFieldName},
    {.kind = Button, .id = Button1, .rect = {136, 296, 187, 49}, .text = StartButtonText, .tabOrder = 2},
    {.kind = Label, .id = Label1, .rect = {24, 16, 369, 126}, .lines = RulesLines, .font = Arial16BoldItalic,
     .colour = Green},
};

// Later labels are drawn over earlier ones; fields and buttons lie above labels.
inline constexpr ControlLayout TForm2Controls[] = {
    {.kind = Label, .id = Label1, .rect = {40, 24, 99, 23}, .text = LeftLabelText, .font = Narrow19Bold},
    {.kind = Label, .id = Label2, .rect = {312, 24, 81, 23}, .text = ItemsLabelText, .font = Narrow19Bold},
    {.kind = Label, .id = Label3, .rect = {24, 120, 132, 23}, .text = FirstPlayerText, .font = Narrow19Bold,
     .colour = Navy},
    {.kind = Label, .id = Label4, .rect = {296, 120, 126, 23}, .text = SecondPlayerText, .font = Narrow19Bold,
     .colour = Maroon, .visible = false},
    {.kind = Edit, .id = Edit1, .rect = {200, 112, 56, 31}, .font = Narrow19Bold, .colour = Blue, .tabOrder = 0,
     .accessibleName = TakeFieldName},
    {.kind = Button, .id = Button1, .rect = {176, 184, 96, 38}, .text = MoveButtonText, .font = Narrow16Bold,
     .colour = Red, .tabOrder = 1},
    {.kind = Label, .id = Label5, .rect = {202, 24, 70, 31}, .text = CountDesignedText, .font = Narrow27Bold,
     .colour = Red},
    {.kind = Label, .id = Label6, .rect = {32, 258, 51, 23}, .text = ResultDesignedText, .font = Narrow19Bold,
     .colour = Red},
};

} // namespace layout

// The setup window: placed where the window system puts new windows.
inline constexpr FormLayout TFORM1{.className = "TForm1",
                                   .caption = SetupCaption,
                                   .clientWidth = 460,
                                   .clientHeight = 394,
                                   .background = layout::MoneyGreen,
                                   .font = layout::Arial16,
                                   .controls = layout::TForm1Controls};

// The play window: created hidden; its frame first opens at PlayDesignedPosition
// (placement.h).
inline constexpr FormLayout TFORM2{.className = "TForm2",
                                   .caption = PlayCaption,
                                   .clientWidth = 446,
                                   .clientHeight = 397,
                                   .background = layout::SkyBlue,
                                   .font = layout::Narrow13,
                                   .controls = layout::TForm2Controls};

} // namespace rimo
