#pragma once

#include "form.h"
#include "game.h"
#include "placement.h"

// The play window: the count, whose turn it is, and the field and button for
// each move. Start and Move reach it only through rimo::PlayWindow.
class TForm2 : public rimo::win32::Form, public rimo::PlayWindow
{
public:
    TForm2(rimo::win32::Application &application, rimo::Game &game);

    void Button1Click() override; // Move

    std::string takeText() const override;
    void setControlText(rimo::ControlId id, std::string_view text) override { Form::setControlText(id, text); }
    void setControlShown(rimo::ControlId id, bool shown) override { setControlVisible(id, shown); }
    void setControlEnabled(rimo::ControlId id, bool enabled) override { Form::setControlEnabled(id, enabled); }
    void tell(std::string_view status, rimo::Telling how) override;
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
    rimo::Game &m_game;
    HWND m_status = nullptr;
    std::string m_toldWithWindow; // raised once the window shows
    rimo::WindowPlace m_place;
};

extern TForm2 *Form2;
