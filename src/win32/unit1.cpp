#include "unit1.h"

#include "application.h"
#include "game.h"
#include "texts.h"
#include "unit2.h"

using namespace rimo::win32;

TForm1 *Form1 = nullptr;

namespace {

constexpr FontLayout Arial16{.face = L"Arial", .height = 16};
constexpr FontLayout Arial16Bold{.face = L"Arial", .height = 16, .bold = true};
constexpr FontLayout Arial16BoldItalic{.face = L"Arial", .height = 16, .bold = true, .italic = true};
constexpr COLORREF Green = RGB(0, 128, 0);
constexpr COLORREF MoneyGreen = RGB(192, 220, 192);

// The stored layout of the setup window, its controls in creation order.
constexpr ControlLayout TFORM1Controls[] = {
    {.kind = Edit, .id = Edit1, .rect = {248, 184, 66, 26}, .tabOrder = 0, .accessibleName = rimo::PileFieldName},
    {.kind = Label, .id = Label2, .rect = {56, 191, 158, 19}, .text = rimo::PileLabelText, .font = Arial16Bold},
    {.kind = Label, .id = Label3, .rect = {64, 232, 136, 19}, .text = rimo::LimitLabelText, .font = Arial16Bold},
    {.kind = Edit, .id = Edit2, .rect = {248, 226, 66, 26}, .tabOrder = 1, .accessibleName = rimo::LimitFieldName},
    {.kind = Button, .id = Button1, .rect = {136, 296, 187, 49}, .text = rimo::StartButtonText, .tabOrder = 2},
    {.kind = Label, .id = Label1, .rect = {24, 16, 369, 126}, .lines = rimo::RulesLines, .font = Arial16BoldItalic,
     .colour = Green},
};

constexpr FormLayout TFORM1{.className = L"TForm1",
                            .caption = rimo::SetupCaption,
                            .clientWidth = 460,
                            .clientHeight = 394,
                            .background = MoneyGreen,
                            .font = Arial16,
                            .controls = TFORM1Controls};

} // namespace

TForm1::TForm1(Application &application, rimo::Game &game)
    : Form(application, TFORM1)
    , m_game(game)
{
    create({CW_USEDEFAULT, CW_USEDEFAULT}); // where Windows puts new windows
}

void TForm1::Button1Click()
{
    runAction([this] { m_game.start(text(Edit1), text(Edit2), *Form2); });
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
