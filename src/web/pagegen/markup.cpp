#include "markup.h"

#include "html.h"
#include "pagetexts.h"
#include "readingorder.h"
#include "texts.h"

namespace rimo::web::pagegen {

using rimo::ControlKind;
using rimo::ControlLayout;

std::string titleBar(std::string_view caption, std::string_view closeKeys)
{
    const std::string keys = closeKeys.empty() ? "" : " aria-keyshortcuts=\"" + std::string(closeKeys) + "\"";
    return "<div class=\"title-bar\"><span class=\"caption\">" + escaped(caption)
        + "</span><button class=\"close\" type=\"button\" aria-label=\"" + std::string(rimo::CloseText)
        + "\" lang=\"en\" tabindex=\"-1\"" + keys + "></button></div>\n";
}

void windowMarkup(std::ostream &html, const rimo::FormLayout &form, bool shown)
{
    const std::string key(form.className);
    std::string described = key + "-state";
    for (const ControlLayout &control : form.controls)
        if (!control.lines.empty())
            described = key + "-" + std::string(rimo::controlName(control.id));
    // The frame itself takes the focus from a script or a click, never from
    // Tab: where a click lands on what takes none (a disabled button, in an
    // engine that sends it no event), the focus lands on the frame rather
    // than on the page, and the window gives it on as its activation says.
    html << "<section class=\"window\" id=\"" << key << "\" tabindex=\"-1\" role=\"dialog\" aria-label=\""
         << escaped(form.caption) << "\" aria-describedby=\"" << described << " " << key << "-keys\""
         << " aria-keyshortcuts=\"" << rimo::OtherWindowKeys << "\"" << (shown ? " data-shown data-active" : "")
         << ">\n" << titleBar(form.caption, rimo::CloseWindowKeys) << "<div class=\"client\">\n";
    if (described == key + "-state")
        html << "<span id=\"" << key << "-state\" hidden></span>\n";
    html << "<span id=\"" << key << "-keys\" hidden>" << escaped(rimo::WindowKeysText) << "</span>\n";
    for (const ControlLayout *control : readingOrder(form.controls)) {
        const std::string name(rimo::controlName(control->id));
        const std::string id = key + "-" + name;
        const std::string common = "id=\"" + id + "\" data-control=\"" + name + "\""
            + (control->accessibleName.empty() ? "" : " aria-label=\"" + escaped(control->accessibleName) + "\"")
            + (control->visible ? "" : " hidden");
        switch (control->kind) {
        case ControlKind::Edit:
            // The first field of the main window takes typing at once.
            html << "<input " << common << " class=\"field\" type=\"text\" autocomplete=\"off\" spellcheck=\"false\""
                 << (shown && control->tabOrder == 0 ? " autofocus" : "") << ">\n";
            break;
        case ControlKind::Button:
            // Not pressed before the program is there to run it.
            html << "<button " << common << " class=\"button\" type=\"button\" disabled>" << escaped(control->text)
                 << "</button>\n";
            break;
        case ControlKind::Label:
            html << "<span " << common << " class=\"label\">"
                 << escaped(control->lines.empty() ? std::string(control->text) : rimo::joinLines(control->lines, "\n"))
                 << "</span>\n";
            break;
        }
    }
    html << "</div>\n</section>\n";
}

} // namespace rimo::web::pagegen
