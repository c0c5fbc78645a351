#pragma once

#include "form.h"
#include "game.h"

// The play window: the count, whose turn it is, and the field and button for
// each move. Start and Move reach it only through rimo::PlayWindow.
class TForm2 : public rimo::web::Form, public rimo::PlayWindow
{
public:
    TForm2(rimo::web::Application &application, rimo::Game &game);

    void Button1Click() override; // Move

    std::string takeText() const override;
    void setControlText(rimo::ControlId id, std::string_view text) override { Form::setControlText(id, text); }
    void setControlShown(rimo::ControlId id, bool shown) override { setControlVisible(id, shown); }
    void setControlEnabled(rimo::ControlId id, bool enabled) override { Form::setControlEnabled(id, enabled); }
    void tell(std::string_view status, rimo::Telling how) override;
    void show() override { Form::show(); } // shows it, or brings it to the front, with the keyboard
    void showMessage(const std::string &text) override;

    void detach() override;
    void controlFocused(rimo::ControlId id) override;
    void controlLeft(rimo::ControlId id) override;

protected:
    void closeClick() override;
    rimo::Point firstPlace() const override;

private:
    rimo::Game &m_game;
    rimo::web::PageValue m_state; // what describes the window: its count and turn
    std::string m_status;   // the state last told
    // As the window opens: the state is said once the keyboard is in it, and
    // describes the window once the control it came to has been left.
    bool m_sayOnArrival = false;
    bool m_describeOnLeaving = false;
};

extern TForm2 *Form2;
