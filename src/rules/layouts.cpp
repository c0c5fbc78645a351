#include "layouts.h"

#include <algorithm>

namespace rimo {

std::string_view controlName(ControlId id)
{
    switch (id) {
    case Button1:
        return "Button1";
    case Edit1:
        return "Edit1";
    case Edit2:
        return "Edit2";
    case Label1:
        return "Label1";
    case Label2:
        return "Label2";
    case Label3:
        return "Label3";
    case Label4:
        return "Label4";
    case Label5:
        return "Label5";
    case Label6:
        return "Label6";
    }
    // Reached only by a value outside the listed ids.
    return {};
}

const ControlLayout *controlOf(const FormLayout &form, ControlId id)
{
    for (const ControlLayout &control : form.controls)
        if (control.id == id)
            return &control;
    return nullptr;
}

std::vector<const ControlLayout *> tabStops(const FormLayout &form)
{
    // Each in its place as it comes: after every stop of its order or less,
    // so that the order the controls are made in decides a tie. (A window has
    // a handful; a sorting algorithm's machinery would be most of the code
    // the page runs at its start.)
    std::vector<const ControlLayout *> stops;
    for (const ControlLayout &control : form.controls) {
        if (control.tabOrder < 0)
            continue;
        const auto after = std::upper_bound(stops.begin(), stops.end(), control.tabOrder,
                                            [](int order, const ControlLayout *stop) { return order < stop->tabOrder; });
        stops.insert(after, &control);
    }
    return stops;
}

} // namespace rimo
