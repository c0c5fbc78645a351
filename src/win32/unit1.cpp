#include "unit1.h"

#include "game.h"
#include "texts.h"
#include "unit2.h"

using namespace rimo::win32;

TForm1 *Form1 = nullptr;

namespace {

constexpr FontLayout Arial16{L"Arial", 16};
constexpr FontLayout Arial16Bold{L"Arial", 16, true};
constexpr FontLayout Arial16BoldItalic{L"Arial", 16, true, true};

// The stored layout of the setup window, its controls in creation order.
constexpr ControlLayout TFORM1Controls[] = {
    {ControlKind::Edit, Edit1, 248, 184, 66, 26, "", {}, {}, DefaultColour, true, 0},
    {ControlKind::Label, Label2, 56, 191, 158, 19, rimo::PileLabelText, {}, Arial16Bold},
    {ControlKind::Label, Label3, 64, 232, 136, 19, rimo::LimitLabelText, {}, Arial16Bold},
    {ControlKind::Edit, Edit2, 248, 226, 66, 26, "", {}, {}, DefaultColour, true, 1},
    {ControlKind::Button, Button1, 136, 296, 187, 49, rimo::StartButtonText, {}, {}, DefaultColour, true, 2},
    {ControlKind::Label, Label1, 24, 16, 369, 126, "", rimo::RulesLines, Arial16BoldItalic, RGB(0, 128, 0)},
};

constexpr FormLayout TFORM1{L"TForm1", rimo::SetupCaption, 460, 394, RGB(192, 220, 192), Arial16, TFORM1Controls};

} // namespace

TForm1::TForm1(HINSTANCE instance, rimo::Game &game)
    : Form(instance, TFORM1)
    , m_game(game)
{
    create({CW_USEDEFAULT, CW_USEDEFAULT}, nullptr); // where Windows puts new windows
}

void TForm1::Button1Click()
{
    runAction(handle(), [this] { m_game.start(text(Edit1), text(Edit2), *Form2); });
}

bool TForm1::handleMessage(UINT message, WPARAM, LPARAM, LRESULT &result)
{
    switch (message) {
    case WM_DESTROY:
        // The main window: closing it ends the program.
        PostQuitMessage(0);
        result = 0;
        return true;
    default:
        return false;
    }
}
