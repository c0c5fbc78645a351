#include "unit1.h"

#include "application.h"
#include "game.h"
#include "layouts.h"

using namespace rimo::win32;

TForm1 *Form1 = nullptr;

TForm1::TForm1(Application &application, rimo::Game &game)
    : Form(application, rimo::TFORM1)
    , m_game(game)
{
    // Where Windows puts new windows, unless the frame would not lie on the
    // work area there (a high scale on a small screen).
    create({CW_USEDEFAULT, CW_USEDEFAULT});
    RECT frame;
    GetWindowRect(handle(), &frame);
    placeOnWorkArea({frame.left, frame.top});
}

void TForm1::Button1Click()
{
    runAction([this] { m_game.start(text(rimo::Edit1), text(rimo::Edit2), *m_playWindow); });
}

bool TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT &result)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // The main form minimises the whole application.
        if ((wParam & 0xFFF0) != SC_MINIMIZE)
            return false;
        application().minimize();
        result = 0;
        return true;
    case WM_CLOSE:
        // The main form: closing it ends the program.
        application().end();
        result = 0;
        return true;
    default:
        return false;
    }
}
