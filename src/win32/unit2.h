#pragma once

#include "form.h"
#include "game.h"

// The play window: the count, whose turn it is, and the field and button for
// each move. Start and Move reach it only through rimo::PlayWindow.
class TForm2 : public rimo::win32::Form, public rimo::PlayWindow
{
public:
    TForm2(rimo::win32::Application &application, rimo::Game &game);

    void Button1Click() override; // Move

    std::string takeText() const override;
    void draw(const rimo::PlayState &state, rimo::PlayChange change) override;
    // Shows it, restored if minimised, in front and active; the first time at
    // its designed place, or moved the least needed to lie on the screen.
    void show() override;
    void showMessage(const std::string &text) override;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;

    // The label a screen reader hears the window's state from; no control of
    // the layout.
    static constexpr int StatusId = 199;

private:
    void announceState();

    rimo::Game &m_game;
    HWND m_status = nullptr;
    bool m_shownBefore = false;
};

extern TForm2 *Form2;
