#pragma once

// The two message boxes, as modal dialogs of the page: while one is open,
// nothing else on the page takes a click or a key. A page cannot wait for an
// answer, so both return at once; Start and Move end right after showing one,
// and the error box ends the program itself when that is the answer.

#include <string_view>

namespace rimo::web {

class Application;

// A message titled with the application title, one OK button and no icon.
void showMessage(Application &application, std::string_view text);

// The error box: a report (errorReport's text), the error icon, OK (the
// default) and Cancel. OK goes on; Cancel, Escape or its close box end the
// program.
void showErrorReport(Application &application, std::string_view report);

} // namespace rimo::web
