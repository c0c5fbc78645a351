#pragma once

// What the page holds for the program to copy as it needs it.

#include <ostream>

namespace rimo::web::pagegen {

// A message box as the program shows it, titled at run time: the error box
// keeps its icon and Cancel, a message box drops them. The error report is
// the platform's, in English.
void boxTemplate(std::ostream &html);

// What stays when the program ends: the end, said at once, and a way to
// start again.
void endedTemplate(std::ostream &html);

} // namespace rimo::web::pagegen
