#pragma once

#include "form.h"

namespace rimo {
class Game;
}

// The setup window, the main form: the rules text and the two numbers; its
// button starts a game.
class TForm1 : public rimo::win32::Form
{
public:
    TForm1(rimo::win32::Application &application, rimo::Game &game);

    void Button1Click() override; // Start

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    rimo::Game &m_game;
};

extern TForm1 *Form1;
