#include "unit2.h"

#include "application.h"
#include "layouts.h"
#include "messageboxes.h"
#include "placement.h"
#include "texts.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(rimo::web::Application &application, rimo::Game &game)
    : Form(application, rimo::TFORM2)
    , m_game(game)
    , m_state(rimo::web::elementById("TForm2-state"))
{
}

void TForm2::Button1Click()
{
    runAction([this] { m_game.move(*this); });
}

// The window's description, read with it as it comes to the front, and the
// status line, which a screen reader says and a braille display flashes.
void TForm2::tell(std::string_view status, rimo::Telling how)
{
    m_status = std::string(status);
    if (how == rimo::Telling::AtOnce) {
        m_sayOnArrival = m_describeOnLeaving = false;
        rimo::web::setText(m_state, status);
        application().announce(status);
        return;
    }
    // As the window opens, a screen reader reads it and the control that
    // gets the keyboard (the field), which a braille display shows in place
    // of the window's line: the state is said after that, on the status line,
    // so that the display flashes it after the field's line. Until the field
    // has been left the window is not described by it: read with the window
    // (or with its texts, where Orca reads it after the focus has gone on to
    // the field), the state would be heard twice or three times.
    rimo::web::setText(m_state, "");
    m_sayOnArrival = m_describeOnLeaving = true;
}

void TForm2::controlFocused(rimo::ControlId)
{
    if (!m_sayOnArrival)
        return;
    m_sayOnArrival = false;
    application().announce(m_status);
}

void TForm2::controlLeft(rimo::ControlId)
{
    if (!m_describeOnLeaving || m_sayOnArrival)
        return;
    m_describeOnLeaving = false;
    rimo::web::setText(m_state, m_status);
}

std::string TForm2::takeText() const
{
    return text(rimo::Edit1);
}

void TForm2::showMessage(const std::string &text)
{
    rimo::web::showMessage(application(), text);
}

void TForm2::detach()
{
    m_state = rimo::web::PageValue::null();
    Form::detach();
}

// Closing only hides it; the next Start shows it again as it was left. The
// keyboard goes to the setup window.
void TForm2::closeClick()
{
    hide();
    application().closed(*this);
}

// The designed place.
rimo::Point TForm2::firstPlace() const
{
    return rimo::PlayDesignedPosition;
}
