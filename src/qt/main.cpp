#include "accessibility.h"
#include "application.h"
#include "actionboundary.h"
#include "applicationicon.h"
#include "form.h"
#include "game.h"
#include "messageboxes.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace {

// Qt's own texts are UTF-8 whatever the locale, but some reach the window
// system through the C library's character set: Xlib writes the X11 window
// title (WM_NAME, which window managers and tools read) in it. Without a
// locale, or under one that is not UTF-8, "Гра Рімо" would arrive garbled
// there, so the character set is UTF-8 (the rest of the locale is the
// user's). Called once Qt has set the locale from the environment.
void useUtf8CharacterSet()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The game itself: its windows and everything they act on, until the event
// loop ends. Returns the loop's exit code.
int play()
{
    rimo::Game game;
    // Every action runs through it: an error escaping one is reported in the
    // error box, whose answer decides whether the program goes on.
    rimo::ActionBoundary boundary(rimo::showErrorReport);
    // The setup window is the main window; the play window belongs to it, so the
    // desktop shows the two as one application. The play window never keeps the
    // program running: closing the setup window ends it.
    TForm1 form1(game, boundary);
    Form1 = &form1;
    TForm2 form2(game, boundary, &form1);
    Form2 = &form2;
    form1.setPlayWindow(form2);

    rimo::setApplicationIconAfterFirstPaint(&form1);
    form1.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    useUtf8CharacterSet();
    rimo::applicationTitle();
    rimo::installAccessibility();
    // Lets Wayland compositors match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rimo_game.Rimo"));
    return rimo::endOfMain(play());
}
