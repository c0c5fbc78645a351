#include "unit2.h"

#include "placement.h"
#include "texts.h"

using namespace rimo::win32;

TForm2 *Form2 = nullptr;

namespace {

constexpr FontLayout Narrow13{L"Arial Narrow", 13};
constexpr FontLayout Narrow19Bold{L"Arial Narrow", 19, true};
constexpr FontLayout Narrow16Bold{L"Arial Narrow", 16, true};
constexpr FontLayout Narrow27Bold{L"Arial Narrow", 27, true};
constexpr COLORREF Navy = RGB(0, 0, 128);
constexpr COLORREF Maroon = RGB(128, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

// The stored layout of the play window, its controls in creation order: later
// labels are drawn over earlier ones. Move's red caption is part of the layout,
// but a standard push button draws its caption in the system's colour.
constexpr ControlLayout TFORM2Controls[] = {
    {ControlKind::Label, Label1, 40, 24, 99, 23, rimo::LeftLabelText, {}, Narrow19Bold},
    {ControlKind::Label, Label2, 312, 24, 81, 23, rimo::ItemsLabelText, {}, Narrow19Bold},
    {ControlKind::Label, Label3, 24, 120, 132, 23, rimo::FirstPlayerText, {}, Narrow19Bold, Navy},
    {ControlKind::Label, Label4, 296, 120, 126, 23, rimo::SecondPlayerText, {}, Narrow19Bold, Maroon, false},
    {ControlKind::Edit, Edit1, 200, 112, 56, 31, "", {}, Narrow19Bold, Blue, true, 0},
    {ControlKind::Button, Button1, 176, 184, 96, 38, rimo::MoveButtonText, {}, Narrow16Bold, Red, true, 1},
    {ControlKind::Label, Label5, 202, 24, 70, 31, rimo::CountDesignedText, {}, Narrow27Bold, Red},
    {ControlKind::Label, Label6, 32, 258, 51, 23, rimo::ResultDesignedText, {}, Narrow19Bold, Red},
};

constexpr FormLayout TFORM2{L"TForm2", rimo::PlayCaption, 446, 397, RGB(166, 202, 240), Narrow13, TFORM2Controls};

// Where the play window's frame first opens on the screen.
constexpr POINT DesignedPosition{704, 223};

// The designed place, unless the frame would not fit the work area of the
// monitor there; then moved the least needed to fit.
POINT placeOnScreen(SIZE frame)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(DesignedPosition, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    const rimo::Point placed = rimo::placeWithin(
        {DesignedPosition.x, DesignedPosition.y}, {frame.cx, frame.cy},
        {{work.left, work.top}, {work.right - work.left, work.bottom - work.top}});
    return {placed.x, placed.y};
}

} // namespace

TForm2::TForm2(HINSTANCE instance, rimo::Game &game, HWND owner)
    : Form(instance, TFORM2)
    , m_game(game)
{
    create(placeOnScreen(frameSize(TFORM2)), owner);
}

void TForm2::Button1Click()
{
    runAction(handle(), [this] { m_game.move(*this); });
}

std::string TForm2::takeText() const
{
    return text(Edit1);
}

void TForm2::setTakeText(const std::string &text)
{
    setText(Edit1, text);
}

void TForm2::setCountText(const std::string &text)
{
    setLabelText(Label5, text);
}

void TForm2::setResultText(const std::string &text)
{
    setLabelText(Label6, text);
}

void TForm2::setMoveEnabled(bool enabled)
{
    // A focused button that disables itself leaves the window without a
    // focused control; the next activation then focuses the first field.
    HWND button = control(Button1);
    if (!enabled && GetFocus() == button)
        dropFocus();
    EnableWindow(button, enabled);
}

bool TForm2::firstIndicatorVisible() const
{
    // The label's own flag, whether or not the window is on the screen.
    return (GetWindowLongPtrW(control(Label3), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TForm2::setFirstIndicatorVisible(bool visible)
{
    setControlVisible(Label3, visible);
}

void TForm2::setSecondIndicatorVisible(bool visible)
{
    setControlVisible(Label4, visible);
}

void TForm2::show()
{
    ShowWindow(handle(), IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle());
}

void TForm2::showMessage(const std::string &text)
{
    rimo::win32::showMessage(handle(), text);
}

bool TForm2::handleMessage(UINT message, WPARAM, LPARAM, LRESULT &result)
{
    switch (message) {
    case WM_CLOSE:
        // Closing only hides it; the next Start shows it again as it was left.
        ShowWindow(handle(), SW_HIDE);
        result = 0;
        return true;
    default:
        return false;
    }
}
