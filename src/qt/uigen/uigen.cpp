// Writes a window's Qt Designer file (.ui) from the core's stored layout, at
// build time, for uic: the Qt windows are made from the same table as the
// others. Controls are listed by name, as Designer lists them. A font is
// given as what differs from the window's (the face, the weight, the slant)
// in the property "designedFont" and its height in pixels, which a .ui font
// cannot hold, in "pixelSize"; they are applied when the window is polished.
// usage: rimo-uigen TForm1|TForm2 OUTPUT.ui

#include "layouts.h"
#include "texts.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rimo::ControlKind;
using rimo::ControlLayout;
using rimo::FormLayout;

// Makes text fit to stand between XML tags: "a<b & c" becomes "a&lt;b &amp; c". Going character by
// character, it never escapes an ampersand it has just written. Quotes pass unchanged, so the
// result must not be put inside an attribute. The bytes of multi-byte UTF-8 characters fall
// through to the default and stay whole.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

void geometry(std::ostream &ui, const char *indent, const rimo::Rect &rect)
{
    ui << indent << "<property name=\"geometry\"><rect><x>" << rect.left << "</x><y>" << rect.top << "</y><width>"
       << rect.width << "</width><height>" << rect.height << "</height></rect></property>\n";
}

// The colour of one role in every state; `disabledAlpha` for the disabled one.
void palette(std::ostream &ui, const char *indent, std::string_view role, const rimo::Colour &colour,
             int disabledAlpha = 255)
{
    // The casts to int print each channel as a number; a channel of a character type would
    // otherwise go out as a raw character.
    const auto entry = [&](std::string_view state, int alpha) {
        ui << indent << "  <" << state << "><colorrole role=\"" << role
           << "\"><brush brushstyle=\"SolidPattern\"><color alpha=\"" << alpha << "\"><red>" << int(colour.red)
           << "</red><green>" << int(colour.green) << "</green><blue>" << int(colour.blue)
           << "</blue></color></brush></colorrole></" << state << ">\n";
    };
    ui << indent << "<property name=\"palette\">\n" << indent << " <palette>\n";
    entry("active", 255);
    entry("inactive", 255);
    entry("disabled", disabledAlpha);
    ui << indent << " </palette>\n" << indent << "</property>\n";
}

// An empty name comes back only for a value outside the enumeration. A new kind needs a case here
// and in both switches of control().
std::string_view widgetClass(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
        return "QPushButton";
    case ControlKind::Edit:
        return "QLineEdit";
    case ControlKind::Label:
        return "QLabel";
    }
    return {};
}

// Writes one widget element. The names go into attributes and tags unescaped, so they must stay
// plain identifiers, the same ones by which the keyboard code finds the controls at run time.
void control(std::ostream &ui, const FormLayout &form, const ControlLayout &control)
{
    const char *indent = "   ";
    ui << "  <widget class=\"" << widgetClass(control.kind) << "\" name=\"" << rimo::controlName(control.id)
       << "\">\n";
    const rimo::FontLayout &font = control.font;
    // An empty face means the control has no font of its own; its height is then ignored too.
    if (!font.face.empty()) {
        std::string designed;
        if (font.face != form.font.face)
            designed += "<family>" + escaped(font.face) + "</family>";
        // Slant and weight are written whenever set, not compared with the window's, for which
        // form() writes only face and height.
        if (font.italic)
            designed += "<italic>true</italic>";
        if (font.bold)
            designed += "<bold>true</bold>";
        // A control with the window's face but bold yields just "<bold>true</bold>"; one that
        // differs only in height gets no designedFont at all. With stdset 0, uic emits a
        // setProperty call instead of looking for a setter of that name.
        if (!designed.empty())
            ui << indent << "<property name=\"designedFont\" stdset=\"0\"><font>" << designed << "</font></property>\n";
        if (font.height != form.font.height)
            ui << indent << "<property name=\"pixelSize\" stdset=\"0\"><number>" << font.height
               << "</number></property>\n";
    }
    if (control.colour) {
        // Each widget class draws its text with a different palette role, so the colour must go to
        // the matching one. A disabled button's text keeps the hue at alpha 96 of 255, about 38
        // percent.
        switch (control.kind) {
        case ControlKind::Button:
            palette(ui, indent, "ButtonText", *control.colour, 96);
            break;
        case ControlKind::Edit:
            palette(ui, indent, "Text", *control.colour);
            break;
        case ControlKind::Label:
            palette(ui, indent, "WindowText", *control.colour);
            break;
        }
    }
    geometry(ui, indent, control.rect);
    // A text stored as lines takes precedence over the single string.
    const std::string text = control.lines.empty() ? std::string(control.text) : rimo::joinLines(control.lines, "\n");
    switch (control.kind) {
    case ControlKind::Button:
        ui << indent << "<property name=\"text\"><string>" << escaped(text) << "</string></property>\n"
           << indent << "<property name=\"focusPolicy\"><enum>Qt::StrongFocus</enum></property>\n"
           << indent << "<property name=\"autoDefault\"><bool>false</bool></property>\n";
        break;
    case ControlKind::Edit:
        // The largest 32-bit int lifts QLineEdit's default limit of 32767 characters, which would
        // cut a longer input. No text is written, so the field starts empty.
        ui << indent << "<property name=\"maxLength\"><number>2147483647</number></property>\n";
        break;
    case ControlKind::Label:
        // Plain text stops QLabel from guessing that a text is rich text; the escaping above only
        // serves the XML and is undone when uic reads it.
        ui << indent << "<property name=\"text\"><string>" << escaped(text) << "</string></property>\n"
           << indent << "<property name=\"textFormat\"><enum>Qt::PlainText</enum></property>\n";
        // A label names the field that a screen reader calls by its text.
        for (const ControlLayout &field : form.controls)
            if (field.kind == ControlKind::Edit && !text.empty() && field.accessibleName == text)
                ui << indent << "<property name=\"buddy\"><cstring>" << rimo::controlName(field.id)
                   << "</cstring></property>\n";
        break;
    }
    if (!control.visible)
        ui << indent << "<property name=\"visible\"><bool>false</bool></property>\n";
    ui << "  </widget>\n";
}

void form(std::ostream &ui, const FormLayout &form)
{
    ui << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>" << form.className
       << "</class>\n <widget class=\"QWidget\" name=\"" << form.className << "\">\n";
    // Only the size matters here; the origin is a placeholder for a top-level window.
    geometry(ui, "  ", {0, 0, form.clientWidth, form.clientHeight});
    ui << "  <property name=\"designedFont\" stdset=\"0\"><font><family>" << escaped(form.font.face)
       << "</family></font></property>\n"
       << "  <property name=\"pixelSize\" stdset=\"0\"><number>" << form.font.height << "</number></property>\n"
       << "  <property name=\"windowTitle\"><string>" << escaped(form.caption) << "</string></property>\n";
    palette(ui, "  ", "Window", form.background);
    // Sorting pointers leaves the layout's own order untouched. They point into form.controls, so
    // they must not outlive it.
    std::vector<const ControlLayout *> byName;
    for (const ControlLayout &entry : form.controls)
        byName.push_back(&entry);
    std::sort(byName.begin(), byName.end(), [](const ControlLayout *a, const ControlLayout *b) {
        return rimo::controlName(a->id) < rimo::controlName(b->id);
    });
    for (const ControlLayout *entry : byName)
        control(ui, form, *entry);
    ui << " </widget>\n <tabstops>\n";
    // Since the widgets are sorted by name, the tab order has to be stated separately, from the
    // layout's stops.
    for (const ControlLayout *entry : rimo::tabStops(form))
        ui << "  <tabstop>" << rimo::controlName(entry->id) << "</tabstop>\n";
    ui << " </tabstops>\n <resources/>\n <connections/>\n</ui>\n";
}

} // namespace

// Exit code 2 means wrong arguments, 1 a failed output stream. Arguments are checked before the
// output is opened, because opening truncates an existing file.
int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::cerr << "usage: rimo-uigen TForm1|TForm2 OUTPUT.ui\n";
        return 2;
    }
    const std::string_view name = argv[1];
    const FormLayout *layout = name == rimo::TFORM1.className ? &rimo::TFORM1
        : name == rimo::TFORM2.className                     ? &rimo::TFORM2
                                                             : nullptr;
    if (!layout) {
        std::cerr << "rimo-uigen: no form " << name << "\n";
        return 2;
    }
    // Binary mode keeps line ends as a bare "\n" on every platform.
    std::ofstream ui(argv[2], std::ios::binary);
    form(ui, *layout);
    // If the file could not be opened, the stream stays failed through all the writes and the
    // build step gets 1.
    return ui ? 0 : 1;
}
