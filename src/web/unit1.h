#pragma once

#include "form.h"

namespace rimo {
class Game;
}

// The setup window, the main window: the rules text and the two numbers; its
// button starts a game.
class TForm1 : public rimo::web::Form
{
public:
    TForm1(rimo::web::Application &application, rimo::Game &game);

    void Button1Click() override; // Start

protected:
    void closeClick() override;
    rimo::Point firstPlace() const override;

private:
    rimo::Game &m_game;
};

extern TForm1 *Form1;
