#include "unit2.h"

#include "accessibility.h"
#include "application.h"
#include "dpi.h"
#include "messageboxes.h"
#include "layouts.h"
#include "placement.h"
#include "texts.h"

using namespace rimo::win32;
using rimo::Edit1;

TForm2 *Form2 = nullptr;

TForm2::TForm2(Application &application, rimo::Game &game)
    : Form(application, rimo::TFORM2)
    , m_game(game)
{
    create({rimo::PlayDesignedPosition.x, rimo::PlayDesignedPosition.y});
    // The window's state in words, for screen readers: a label of no size,
    // below every control, that a screen reader reads out when it changes.
    m_status = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, handle(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(StatusId)), application.instance(),
                               nullptr);
    SetWindowPos(m_status, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    makeLiveRegion(m_status);
}

void TForm2::Button1Click()
{
    runAction([this] { m_game.move(*this); });
}

// The live region, raised at once, or as the window shows: a screen reader
// drops what a hidden window raises, and reads a dialog's own texts, not a
// description of its field, as it opens.
void TForm2::tell(std::string_view status, rimo::Telling how)
{
    if (how == rimo::Telling::WithTheWindow)
        m_toldWithWindow = status;
    else
        announce(m_status, status);
}

std::string TForm2::takeText() const
{
    return text(Edit1);
}

void TForm2::show()
{
    // The first time at its designed place (in logical pixels, as every size
    // of the layout is, scaled for the monitors as they are then); later
    // where the player left it.
    if (const std::optional<rimo::Point> designed = m_place.firstShowing(rimo::PlayDesignedPosition))
        placeOnWorkArea({scaled(designed->x, dpi()), scaled(designed->y, dpi())});
    ShowWindow(handle(), IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle());
    if (!m_toldWithWindow.empty()) {
        announce(m_status, m_toldWithWindow);
        m_toldWithWindow.clear();
    }
}

void TForm2::showMessage(const std::string &text)
{
    rimo::win32::showMessage(application().handle(), handle(), application().title(), text);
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
