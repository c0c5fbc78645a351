#include "formsupport.h"
#include "game.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    rimo::applicationTitle();
    // Lets Wayland compositors match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rimo_game.Rimo"));

    QIcon icon;
    for (int size : {256, 128, 64, 48, 32, 16})
        icon.addFile(QStringLiteral(":/icons/rimo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    rimo::Game game;
    // The setup window is the main window; the play window belongs to it, so the
    // desktop shows the two as one application and closing the setup window
    // ends the program whatever the play window is doing.
    TForm1 form1(game);
    Form1 = &form1;
    TForm2 form2(game, &form1);
    Form2 = &form2;

    form1.show();
    return application.exec();
}
