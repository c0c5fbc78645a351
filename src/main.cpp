#include "formsupport.h"
#include "game.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    rimo::applicationTitle();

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
