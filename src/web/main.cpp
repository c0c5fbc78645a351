#include "application.h"
#include "game.h"
#include "unit1.h"
#include "unit2.h"

// Start-up: the setup window, then the play window, hidden; then main returns
// and the page's own event loop runs the program. What main makes outlives it.
int main()
{
    static rimo::web::Application application;
    static rimo::Game game;
    static TForm1 form1(application, game);
    Form1 = &form1;
    static TForm2 form2(application, game);
    Form2 = &form2;
    form1.setPlayWindow(form2);
    application.run(form1);
    return 0;
}
