/*
 * Writes template elements, whose content the browser does not show until it is copied into the
 * document.
 */
#include "templates.h"

#include "markup.h"
#include "pagetexts.h"

namespace rimo::web::pagegen {

void boxTemplate(std::ostream &html)
{
    // Given no close keys, titleBar leaves out aria-keyshortcuts; autofocus puts the keyboard on
    // the first button as the dialog opens.
    html << "<template id=\"box\">\n<dialog class=\"box\" role=\"dialog\">\n"
         << titleBar("") << "<div class=\"box-body\"><span class=\"icon\" aria-hidden=\"true\"></span>"
         << "<p class=\"text\"></p></div>\n"
         << "<div class=\"buttons\"><button class=\"button ok\" type=\"button\" lang=\"en\" autofocus>"
         << rimo::OkText << "</button><button class=\"button cancel\" type=\"button\" lang=\"en\">"
         << rimo::CancelText << "</button></div>\n</dialog>\n</template>\n";
}

// The link's empty href resolves to the page's own address, so following it loads the page again.
void endedTemplate(std::ostream &html)
{
    // The page's main part from then on, the end its heading.
    html << "<template id=\"ended\"><main class=\"ended\"><h1><span role=\"alert\">" << rimo::ProgramEndedText
         << "</span></h1> <a href=\"\">" << rimo::StartAgainText << "</a></main></template>\n";
}

} // namespace rimo::web::pagegen
