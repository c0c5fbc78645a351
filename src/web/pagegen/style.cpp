#include "style.h"

#include "contrast.h"
#include "pagelayout.h"

#include <algorithm>
#include <iomanip>
#include <string>

namespace rimo::web::pagegen {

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

// The face of the page's push buttons, under their caption.
constexpr rimo::Colour ButtonFace{225, 225, 225};
constexpr rimo::Colour White{255, 255, 255};

// Where the player asks for more contrast: a text colour that stands out
// less than this from its ground is darkened until it does.
constexpr double MoreContrast = 7.0;

std::string colour(const rimo::Colour &c)
{
    return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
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
                << colour(strengthened(*control.colour, ground, MoreContrast)) << "; }\n";
        }
    }
    css << "}\n";
}

// Where a window's controls lie, their fonts and colours; later labels over
// earlier ones, fields and buttons over every label.
void formLayout(std::ostream &css, const FormLayout &form)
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

void layoutStyle(std::ostream &css, std::span<const FormLayout *const> forms)
{
    for (const FormLayout *form : forms)
        formLayout(css, *form);
    pageLayout(css, forms);
    css << ".button { background: " << colour(ButtonFace) << "; }\n";
    moreContrast(css, forms);
}

} // namespace rimo::web::pagegen
