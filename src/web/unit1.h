#pragma once

#include "form.h"

namespace rimo {
class Game;
class PlayWindow;
}

// The setup window, the main window: the rules text and the two numbers; its
// button starts a game.
class TForm1 : public rimo::web::Form
{
public:
    TForm1(rimo::web::Application &application, rimo::Game &game);

    void Button1Click() override; // Start

    // The window Start shows the game in; the play window is made after this one.
    void setPlayWindow(rimo::PlayWindow &window) { m_playWindow = &window; }

protected:
    void closeClick() override;
    rimo::Point firstPlace() const override;

private:
    rimo::Game &m_game;
    rimo::PlayWindow *m_playWindow = nullptr;
};

extern TForm1 *Form1;
