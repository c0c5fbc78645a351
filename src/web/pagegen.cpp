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

#include "layouts.h"
#include "pagelayout.h"
#include "pagetexts.h"
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rimo::ControlKind;
using rimo::ControlLayout;
using rimo::FormLayout;

using rimo::web::FrameBorder;
using rimo::web::Gap;
using rimo::web::Margin;
// The narrowest page the windows are scaled down for.
constexpr int NarrowestPage = 240;
// Scaled down in steps of this many pixels of the page's width.
constexpr int ScaleStep = 16;

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string colour(const rimo::Colour &c)
{
    return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

// The face of the page's push buttons, under their caption.
constexpr rimo::Colour ButtonFace{225, 225, 225};
constexpr rimo::Colour White{255, 255, 255};

// WCAG's relative luminance, and the contrast of two colours.
double luminance(const rimo::Colour &c)
{
    const auto linear = [](std::uint8_t value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(const rimo::Colour &a, const rimo::Colour &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Where the player asks for more contrast: a text colour darkened (on a light
// ground) until it stands out 7:1 from its ground, its hue kept.
constexpr double MoreContrast = 7.0;
rimo::Colour strengthened(rimo::Colour text, const rimo::Colour &ground)
{
    for (double share = 1.0; contrast(text, ground) < MoreContrast && share > 0; share -= 0.02) {
        const auto darker = [share](std::uint8_t value) { return std::uint8_t(std::lround(value * share)); };
        text = {darker(text.red), darker(text.green), darker(text.blue)};
    }
    return text;
}

// The face where the system has it; else its metric twin, installed or else
// from the site (the style sheet's "Rimo" faces).
std::string font(const rimo::FontLayout &font)
{
    const bool narrow = font.face == "Arial Narrow";
    std::string css = "font-family: \"";
    css.append(font.face).append("\", ");
    css += narrow ? "\"Liberation Sans Narrow\", \"Rimo Sans Narrow\"" : "\"Liberation Sans\", \"Rimo Sans\"";
    css += ", sans-serif; font-size: " + std::to_string(font.height) + "px; font-weight: ";
    css += font.bold ? "bold" : "normal";
    css += "; font-style: ";
    css += font.italic ? "italic" : "normal";
    return css;
}

// Controls whose middles lie within one another's height form a row; rows
// from the top, a row from the left: the order a reader takes them in.
std::vector<const ControlLayout *> readingOrder(std::span<const ControlLayout> controls)
{
    std::vector<const ControlLayout *> order;
    for (const ControlLayout &control : controls)
        order.push_back(&control);
    const auto middle = [](const ControlLayout *c) { return c->rect.top + c->rect.height / 2; };
    std::sort(order.begin(), order.end(), [&](const ControlLayout *a, const ControlLayout *b) {
        const bool sameRow = (middle(a) >= b->rect.top && middle(a) < b->rect.top + b->rect.height)
            || (middle(b) >= a->rect.top && middle(b) < a->rect.top + a->rect.height);
        if (sameRow)
            return a->rect.left < b->rect.left;
        return middle(a) < middle(b);
    });
    return order;
}

// A window's or a box's title bar: the caption and a close box, named once
// and in the window system's language, with the keys that close a window.
// Not a <header>: no banner of the page.
std::string titleBar(std::string_view caption, std::string_view closeKeys = {})
{
    const std::string keys = closeKeys.empty() ? "" : " aria-keyshortcuts=\"" + std::string(closeKeys) + "\"";
    return "<div class=\"title-bar\"><span class=\"caption\">" + escaped(caption)
        + "</span><button class=\"close\" type=\"button\" aria-label=\"" + std::string(rimo::CloseText)
        + "\" lang=\"en\" tabindex=\"-1\"" + keys + "></button></div>\n";
}

// One window: its frame, title bar and client area, and its controls in
// reading order. The main window shows from the start. The window is
// described by a text of several lines it holds (the rules), or else by its
// state in words (the play window's count and turn, kept by the program),
// and by the keys that go to the other window and close this one.
void markup(std::ostream &html, const FormLayout &form, bool shown)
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

// A message box as the program shows it, titled at run time: the error box
// keeps its icon and Cancel, a message box drops them. The error report is
// the platform's, in English.
void boxTemplate(std::ostream &html)
{
    html << "<template id=\"box\">\n<dialog class=\"box\" role=\"dialog\">\n"
         << titleBar("") << "<div class=\"box-body\"><span class=\"icon\" aria-hidden=\"true\"></span>"
         << "<p class=\"text\"></p></div>\n"
         << "<div class=\"buttons\"><button class=\"button ok\" type=\"button\" lang=\"en\" autofocus>"
         << rimo::OkText << "</button><button class=\"button cancel\" type=\"button\" lang=\"en\">"
         << rimo::CancelText << "</button></div>\n</dialog>\n</template>\n";
}

// What stays when the program ends: the end, said at once, and a way to
// start again.
void endedTemplate(std::ostream &html)
{
    // The page's main part from then on, the end its heading.
    html << "<template id=\"ended\"><main class=\"ended\"><h1><span role=\"alert\">" << rimo::ProgramEndedText
         << "</span></h1> <a href=\"\">" << rimo::StartAgainText << "</a></main></template>\n";
}

// Side by side where both windows fit with a gap between them, as on a
// desktop; else one above the other, scaled down in steps to the page's width
// where even one does not fit. The program asks the same query.
void pageLayout(std::ostream &css, std::span<const FormLayout *const> forms)
{
    int widest = 0;
    for (const FormLayout *form : forms)
        widest = std::max(widest, form->clientWidth + 2 * FrameBorder);
    css << ".window { border-width: " << FrameBorder << "px; }\n"
        << "@media " << rimo::web::stackedQuery() << " {\n"
        << "    :root { --layout: stacked; }\n"
        << "    .desktop { display: flex; flex-direction: column; align-items: flex-start; gap: " << Gap
        << "px; box-sizing: border-box; padding: " << Margin << "px; }\n"
        << "    .window { position: static; }\n}\n";
    // Each step's scale fits its narrowest page.
    for (int page = widest + 2 * Margin - 1; page >= NarrowestPage; page -= ScaleStep) {
        const int scale = (page - ScaleStep + 1 - 2 * Margin) * 1000 / widest;
        css << "@media (max-width: " << page << "px) { .window { zoom: 0." << std::setw(3) << std::setfill('0')
            << scale << "; } }\n";
    }
}

// The ground a control's text lies on: the window's for a label, a field's
// white, a button's face.
rimo::Colour groundOf(const ControlLayout &control, const FormLayout &form)
{
    switch (control.kind) {
    case ControlKind::Edit:
        return White;
    case ControlKind::Button:
        return ButtonFace;
    case ControlKind::Label:
        break;
    }
    return form.background;
}

// The designed colours that stand out less than 7:1 from their ground, as a
// player who asks for more contrast sees them.
void moreContrast(std::ostream &css, std::span<const FormLayout *const> forms)
{
    css << "@media (prefers-contrast: more) {\n";
    for (const FormLayout *form : forms) {
        for (const ControlLayout &control : form->controls) {
            if (!control.colour)
                continue;
            const rimo::Colour ground = groundOf(control, *form);
            if (contrast(*control.colour, ground) >= MoreContrast)
                continue;
            css << "    #" << form->className << "-" << rimo::controlName(control.id) << " { color: "
                << colour(strengthened(*control.colour, ground)) << "; }\n";
        }
    }
    css << "}\n";
}

// Where each window's controls lie, their fonts and colours; later labels
// over earlier ones, fields and buttons over every label.
void layout(std::ostream &css, const FormLayout &form)
{
    const std::string key(form.className);
    css << "#" << key << " .client { width: " << form.clientWidth << "px; height: " << form.clientHeight
        << "px; background-color: " << colour(form.background) << "; " << font(form.font) << " }\n";
    int labels = 0;
    for (const ControlLayout &control : form.controls) {
        css << "#" << key << "-" << rimo::controlName(control.id) << " { left: " << control.rect.left
            << "px; top: " << control.rect.top << "px; ";
        if (control.kind != ControlKind::Label)
            css << "width: " << control.rect.width << "px; height: " << control.rect.height << "px; ";
        else
            css << "z-index: " << ++labels << "; ";
        if (control.colour)
            css << "color: " << colour(*control.colour) << "; ";
        css << font(control.font.face.empty() ? form.font : control.font) << " }\n";
    }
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
    constexpr std::string_view Marker = "<!-- windows -->";
    const std::size_t at = text.find(Marker);
    if (!in || at == std::string::npos) {
        std::cerr << argv[1] << ": no " << Marker << "\n";
        return 1;
    }
    std::ostringstream windows;
    windows << "<main class=\"desktop\">\n";
    markup(windows, rimo::TFORM1, true);
    markup(windows, rimo::TFORM2, false);
    windows << "</main>\n<div class=\"backdrop\" hidden></div>\n<p class=\"announcement\" role=\"status\"></p>\n";
    boxTemplate(windows);
    endedTemplate(windows);
    text.replace(at, Marker.size(), windows.str());
    constexpr std::string_view DescriptionMarker = "<!-- description -->";
    const std::size_t description = text.find(DescriptionMarker);
    if (description == std::string::npos) {
        std::cerr << argv[1] << ": no " << DescriptionMarker << "\n";
        return 1;
    }
    text.replace(description, DescriptionMarker.size(),
                 "<meta name=\"description\" content=\"" + escaped(rimo::PageDescription) + "\">");
    std::ofstream(argv[2]) << text;

    std::ifstream style(argv[3]);
    std::ofstream css(argv[4]);
    css << style.rdbuf() << "\n/* The windows' stored layouts, written by the build. */\n";
    layout(css, rimo::TFORM1);
    layout(css, rimo::TFORM2);
    const FormLayout *const forms[] = {&rimo::TFORM1, &rimo::TFORM2};
    pageLayout(css, forms);
    css << ".button { background: " << colour(ButtonFace) << "; }\n";
    moreContrast(css, forms);
    return css ? 0 : 1;
}
