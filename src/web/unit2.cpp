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
    const std::string state = rimo::playStatus(text(rimo::Label5), firstIndicatorVisible(), text(rimo::Label6));
    rimo::web::setText(m_state, state);
    if (aloud)
        application().announce(state);
}

std::string TForm2::takeText() const
{
    return text(rimo::Edit1);
}

void TForm2::setTakeText(const std::string &text)
{
    setText(rimo::Edit1, text);
}

void TForm2::setCountText(const std::string &text)
{
    setLabelText(rimo::Label5, text);
}

void TForm2::setResultText(const std::string &text)
{
    setLabelText(rimo::Label6, text);
}

void TForm2::setMoveEnabled(bool enabled)
{
    // A focused button that disables itself would drop the focus to the page
    // itself, where a keyboard player is lost: it goes to the window's field.
    rimo::web::val button = control(rimo::Button1);
    const bool hadFocus = button.strictlyEquals(rimo::web::document()["activeElement"]);
    button.set("disabled", !enabled);
    if (!enabled && hadFocus)
        focusFirst();
}

bool TForm2::firstIndicatorVisible() const
{
    return controlVisible(rimo::Label3);
}

void TForm2::setFirstIndicatorVisible(bool visible)
{
    setControlVisible(rimo::Label3, visible);
}

void TForm2::setSecondIndicatorVisible(bool visible)
{
    setControlVisible(rimo::Label4, visible);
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
