#include "unit2.h"

#include "application.h"
#include "messageboxes.h"
#include "placement.h"
#include "texts.h"

using namespace rimo::win32;

TForm2 *Form2 = nullptr;

namespace {

constexpr FontLayout Narrow13{.face = L"Arial Narrow", .height = 13};
constexpr FontLayout Narrow16Bold{.face = L"Arial Narrow", .height = 16, .bold = true};
constexpr FontLayout Narrow19Bold{.face = L"Arial Narrow", .height = 19, .bold = true};
constexpr FontLayout Narrow27Bold{.face = L"Arial Narrow", .height = 27, .bold = true};
constexpr COLORREF Navy = RGB(0, 0, 128);
constexpr COLORREF Maroon = RGB(128, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF SkyBlue = RGB(166, 202, 240);

// The stored layout of the play window, its controls in creation order: later
// labels are drawn over earlier ones. Move's red caption is part of the layout,
// but a standard push button draws its caption in the system's colour.
constexpr ControlLayout TFORM2Controls[] = {
    {.kind = Label, .id = Label1, .rect = {40, 24, 99, 23}, .text = rimo::LeftLabelText, .font = Narrow19Bold},
    {.kind = Label, .id = Label2, .rect = {312, 24, 81, 23}, .text = rimo::ItemsLabelText, .font = Narrow19Bold},
    {.kind = Label, .id = Label3, .rect = {24, 120, 132, 23}, .text = rimo::FirstPlayerText, .font = Narrow19Bold,
     .colour = Navy},
    {.kind = Label, .id = Label4, .rect = {296, 120, 126, 23}, .text = rimo::SecondPlayerText, .font = Narrow19Bold,
     .colour = Maroon, .visible = false},
    {.kind = Edit, .id = Edit1, .rect = {200, 112, 56, 31}, .font = Narrow19Bold, .colour = Blue, .tabOrder = 0,
     .accessibleName = rimo::TakeFieldName},
    {.kind = Button, .id = Button1, .rect = {176, 184, 96, 38}, .text = rimo::MoveButtonText, .font = Narrow16Bold,
     .colour = Red, .tabOrder = 1},
    {.kind = Label, .id = Label5, .rect = {202, 24, 70, 31}, .text = rimo::CountDesignedText, .font = Narrow27Bold,
     .colour = Red},
    {.kind = Label, .id = Label6, .rect = {32, 258, 51, 23}, .text = rimo::ResultDesignedText, .font = Narrow19Bold,
     .colour = Red},
};

constexpr FormLayout TFORM2{.className = L"TForm2",
                            .caption = rimo::PlayCaption,
                            .clientWidth = 446,
                            .clientHeight = 397,
                            .background = SkyBlue,
                            .font = Narrow13,
                            .controls = TFORM2Controls};

// Where the play window's frame first opens on the screen.
constexpr POINT DesignedPosition{704, 223};

} // namespace

TForm2::TForm2(Application &application, rimo::Game &game)
    : Form(application, TFORM2)
    , m_game(game)
{
    create(DesignedPosition);
}

void TForm2::Button1Click()
{
    runAction([this] { m_game.move(*this); });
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

// The designed place, unless the frame would not fit the work area of the
// monitor there, as the monitors are when the window first shows.
void TForm2::placeOnScreen()
{
    RECT frame;
    GetWindowRect(handle(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(DesignedPosition, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    const rimo::Point placed = rimo::placeWithin(
        {DesignedPosition.x, DesignedPosition.y}, {frame.right - frame.left, frame.bottom - frame.top},
        {{work.left, work.top}, {work.right - work.left, work.bottom - work.top}});
    SetWindowPos(handle(), nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::show()
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        placeOnScreen();
    }
    ShowWindow(handle(), IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle());
}

void TForm2::showMessage(const std::string &text)
{
    rimo::win32::showMessage(application().handle(), application().title(), text);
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
