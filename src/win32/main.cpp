#include "formsupport.h"
#include "game.h"
#include "unit1.h"
#include "unit2.h"

#include <commctrl.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    try {
        rimo::Game game;
        // The setup window first, so it is the main window; then the play
        // window, hidden and owned by it, so the program has one task-bar
        // button. Closing the setup window ends the loop.
        TForm1 form1(instance, game);
        Form1 = &form1;
        TForm2 form2(instance, game, form1.handle());
        Form2 = &form2;

        ShowWindow(form1.handle(), show);
        UpdateWindow(form1.handle());

        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (form1.dialogMessage(message) || form2.dialogMessage(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Form2 = nullptr;
        Form1 = nullptr;
        return 0;
    } catch (const std::exception &error) {
        // A complete build always has both layouts; this is the window system
        // refusing a window.
        MessageBoxW(nullptr, rimo::win32::widen(error.what()).c_str(), rimo::win32::applicationTitle().c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}
