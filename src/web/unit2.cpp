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

// The window's description, read with it, and said at once when asked.
void TForm2::tell(std::string_view status, rimo::Telling how)
{
    rimo::web::setText(m_state, status);
    if (how == rimo::Telling::AtOnce)
        application().announce(status);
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
    m_state = rimo::web::val::null();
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
