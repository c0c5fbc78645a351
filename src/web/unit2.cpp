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
    if (!application().ended())
        describeState(true);
}

// The count with what it counts, and whose turn it is or who won, in the
// game's own words: the window's description, and said at once when
// `aloud`.
void TForm2::describeState(bool aloud)
{
    const std::string state = rimo::playStatus(m_game.state());
    rimo::web::setText(m_state, state);
    if (aloud)
        application().announce(state);
}

std::string TForm2::takeText() const
{
    return text(rimo::Edit1);
}

void TForm2::draw(const rimo::PlayState &state, rimo::PlayChange change)
{
    setLabelText(rimo::Label5, state.countText());
    setLabelText(rimo::Label6, state.resultText());
    setControlVisible(rimo::Label3, state.firstMoves);
    setControlVisible(rimo::Label4, !state.firstMoves);
    if (change != rimo::PlayChange::Started)
        setText(rimo::Edit1, "");
    setControlEnabled(rimo::Button1, state.moveEnabled());
}

void TForm2::show()
{
    // Read as the window opens, with it.
    describeState(false);
    Form::show();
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
