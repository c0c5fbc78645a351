#include "accessibility.h"
#include "actionboundary.h"
#include "applicationicon.h"
#include "form.h"
#include "game.h"
#include "messageboxes.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    rimo::applicationTitle();
    rimo::installAccessibility();
    // Lets Wayland compositors match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rimo_game.Rimo"));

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

    rimo::setApplicationIconAfterFirstPaint(&form1);
    form1.show();
    return application.exec();
}
