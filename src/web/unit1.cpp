#include "unit1.h"

#include "application.h"
#include "game.h"
#include "layouts.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(rimo::web::Application &application, rimo::Game &game)
    : Form(application, rimo::TFORM1)
    , m_game(game)
{
}

void TForm1::Button1Click()
{
    runAction([this] { m_game.start(text(rimo::Edit1), text(rimo::Edit2), *m_playWindow); });
}

// The main window: closing it ends the program.
void TForm1::closeClick()
{
    application().end();
}

// The page's top-left, where a desktop puts a new window when it can.
rimo::Point TForm1::firstPlace() const
{
    return {0, 0};
}
