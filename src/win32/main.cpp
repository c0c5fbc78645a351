#include "application.h"
#include "commoncontrols.h"
#include "game.h"
#include "systemlibrary.h"
#include "unit1.h"
#include "unit2.h"
#include "utf16.h"

#include <objbase.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // Before anything loads a DLL by name: none is taken from the program's
    // own folder, where anyone may have put one.
    rimo::win32::loadLibrariesFromSystemOnly();
    rimo::win32::initCommonControls();
    // A single-threaded apartment: screen readers reach the fields' accessible
    // objects through COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    int code = 0;
    try {
        rimo::win32::Application application(instance);
        rimo::Game game;
        // The setup window first, so it is the main window; then the play
        // window, hidden. Both belong to the application window.
        TForm1 form1(application, game);
        Form1 = &form1;
        TForm2 form2(application, game);
        Form2 = &form2;
        form1.setPlayWindow(form2);
        code = application.run(form1.handle(), show);
        Form2 = nullptr;
        Form1 = nullptr;
    } catch (const std::exception &error) {
        // A complete build always has both layouts; this is the window system
        // refusing a window.
        MessageBoxW(nullptr, rimo::win32::widen(error.what()).c_str(), rimo::win32::titleOfThisProgram().c_str(),
                    MB_OK | MB_ICONERROR);
        code = 1;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}
