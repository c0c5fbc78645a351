// The core's stored layouts as text, for the tests that read a window back
// from outside C++ (the Windows build under Wine, the page in a browser), so
// that they check against the one table rather than numbers of their own.
// One line a window, then one a control in creation order, fields split by
// tabs:
//   form    NAME CAPTION CLIENT-WIDTH CLIENT-HEIGHT BACKGROUND FACE PX PLACE
//   control FORM NAME KIND ID TAB LEFT TOP WIDTH HEIGHT VISIBLE COLOUR FACE PX BOLD ITALIC TEXT A11Y-NAME
// PLACE is where the window's frame first opens on the screen, "x,y", or "-"
// where the window system places it;
// KIND is Button, Edit or Label; ID the number Windows knows the control by;
// TAB its place in the tab order, -1 when Tab does not stop at it; a colour is "r,g,b" or "-" for the default;
// a control's face and size are its own or its window's; flags are 0 or 1;
// the lines of a text are joined by the two characters "\n"; A11Y-NAME is the
// name a screen reader reads for the control, empty where the platform infers it.

#include "layouts.h"
#include "placement.h"

#include <cstdio>
#include <string>

namespace {

std::string colour(const rimo::Colour &c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

const char *kind(rimo::ControlKind kind)
{
    switch (kind) {
    case rimo::ControlKind::Button:
        return "Button";
    case rimo::ControlKind::Edit:
        return "Edit";
    case rimo::ControlKind::Label:
        return "Label";
    }
    return "";
}

std::string text(const rimo::ControlLayout &control)
{
    if (control.lines.empty())
        return std::string(control.text);
    std::string joined;
    for (std::size_t i = 0; i < control.lines.size(); ++i)
        joined.append(i ? "\\n" : "").append(control.lines[i]);
    return joined;
}

} // namespace

int main()
{
    for (const rimo::FormLayout *form : {&rimo::TFORM1, &rimo::TFORM2}) {
        const std::string place = form == &rimo::TFORM2 ? std::to_string(rimo::PlayDesignedPosition.x) + ","
                + std::to_string(rimo::PlayDesignedPosition.y)
                                                         : std::string("-");
        std::printf("form\t%.*s\t%.*s\t%d\t%d\t%s\t%.*s\t%d\t%s\n", int(form->className.size()),
                    form->className.data(), int(form->caption.size()), form->caption.data(), form->clientWidth,
                    form->clientHeight, colour(form->background).c_str(), int(form->font.face.size()),
                    form->font.face.data(), form->font.height, place.c_str());
        for (const rimo::ControlLayout &control : form->controls) {
            const rimo::FontLayout &font = control.font.face.empty() ? form->font : control.font;
            const std::string_view name = rimo::controlName(control.id);
            std::printf("control\t%.*s\t%.*s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%.*s\t%d\t%d\t%d\t%s\t%.*s\n",
                        int(form->className.size()), form->className.data(), int(name.size()), name.data(),
                        kind(control.kind), int(control.id), control.tabOrder, control.rect.left, control.rect.top, control.rect.width,
                        control.rect.height, control.visible ? 1 : 0,
                        control.colour ? colour(*control.colour).c_str() : "-", int(font.face.size()),
                        font.face.data(), font.height, font.bold ? 1 : 0, font.italic ? 1 : 0, text(control).c_str(),
                        int(control.accessibleName.size()), control.accessibleName.data());
        }
    }
    return 0;
}
