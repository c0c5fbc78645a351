// A program of the build, run under node: writes the page with both windows'
// markup in it and the style sheet of their layout, from the stored layouts
// TFORM1 and TFORM2, so that the page paints its windows as it arrives, laid
// out side by side or one above the other for its width, and the program
// attaches to them. The page also holds the markup of a message box and of
// the line left when the program ends, for the program to copy, and the
// region a screen reader hears the game's changes from. No layout number is
// written anywhere else.
//   rimo-pagegen TEMPLATE PAGE STYLE STYLE_OUT
// TEMPLATE holds "<!-- windows -->", which the markup replaces, and
// "<!-- description -->", which the page's description replaces; STYLE_OUT is
// the shell's STYLE with the layouts' rules after it.

#include "html.h"
#include "layouts.h"
#include "markup.h"
#include "pagetexts.h"
#include "style.h"
#include "templates.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace rimo::web::pagegen;

// What the page's "<!-- windows -->" stands for: the desktop with both
// windows, the backdrop behind an open box, the region a screen reader hears
// the game's changes from, and the templates.
std::string windows()
{
    std::ostringstream html;
    html << "<main class=\"desktop\">\n";
    windowMarkup(html, rimo::TFORM1, true);
    windowMarkup(html, rimo::TFORM2, false);
    html << "</main>\n<div class=\"backdrop\" hidden></div>\n<p class=\"announcement\" role=\"status\"></p>\n";
    boxTemplate(html);
    endedTemplate(html);
    return html.str();
}

// Replaces `marker` in `text`, or says where it is missing.
bool fill(std::string &text, std::string_view marker, const std::string &with, const char *file)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) {
        std::cerr << file << ": no " << marker << "\n";
        return false;
    }
    text.replace(at, marker.size(), with);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::cerr << "usage: rimo-pagegen TEMPLATE PAGE STYLE STYLE_OUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream page;
    page << in.rdbuf();
    std::string text = page.str();
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    if (!fill(text, "<!-- windows -->", windows(), argv[1])
        || !fill(text, "<!-- description -->",
                 "<meta name=\"description\" content=\"" + escaped(rimo::PageDescription) + "\">", argv[1]))
        return 1;
    std::ofstream(argv[2]) << text;

    std::ifstream style(argv[3]);
    std::ofstream css(argv[4]);
    css << style.rdbuf() << "\n/* The windows' stored layouts, written by the build. */\n";
    const rimo::FormLayout *const forms[] = {&rimo::TFORM1, &rimo::TFORM2};
    layoutStyle(css, forms);
    return css ? 0 : 1;
}
