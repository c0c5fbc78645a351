#pragma once

#include "form.h"

namespace rimo {
class Game;
class PlayWindow;
}

// The setup window, the main form: the rules text and the two numbers; its
// button starts a game.
class TForm1 : public rimo::win32::Form
{
public:
    TForm1(rimo::win32::Application &application, rimo::Game &game);

    void Button1Click() override; // Start

    // The window Start shows the game in; the play window is made after this one.
    void setPlayWindow(rimo::PlayWindow &window) { m_playWindow = &window; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

private:
    rimo::Game &m_game;
    rimo::PlayWindow *m_playWindow = nullptr;
};

extern TForm1 *Form1;
