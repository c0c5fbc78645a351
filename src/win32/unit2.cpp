#include "unit2.h"

#include "accessibility.h"
#include "application.h"
#include "dpi.h"
#include "messageboxes.h"
#include "layouts.h"
#include "placement.h"
#include "texts.h"

using namespace rimo::win32;
using rimo::Button1;
using rimo::Edit1;
using rimo::Label3;
using rimo::Label4;
using rimo::Label5;
using rimo::Label6;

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
    announceState();
}

// The count with what it counts, and whose turn it is or who won, in the
// game's own words.
void TForm2::announceState()
{
    announce(m_status, rimo::playStatus(m_game.state()));
}

std::string TForm2::takeText() const
{
    return text(Edit1);
}

void TForm2::draw(const rimo::PlayState &state, rimo::PlayChange change)
{
    setLabelText(Label5, state.countText());
    setLabelText(Label6, state.resultText());
    setControlVisible(Label3, state.firstMoves);
    setControlVisible(Label4, !state.firstMoves);
    if (change != rimo::PlayChange::Started)
        setText(Edit1, "");
    setControlEnabled(Button1, state.moveEnabled());
}

void TForm2::show()
{
    // The first time at its designed place, in logical pixels as every size
    // of the layout is, as the monitors are when it first shows.
    if (!m_shownBefore) {
        m_shownBefore = true;
        placeOnWorkArea({scaled(rimo::PlayDesignedPosition.x, dpi()), scaled(rimo::PlayDesignedPosition.y, dpi())});
    }
    ShowWindow(handle(), IsIconic(handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle());
    announceState();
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
