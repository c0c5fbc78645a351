/*
 * Answers two questions about the stored layouts: a control's name and a window's tab sequence.
 */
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

std::vector<const ControlLayout *> tabStops(const FormLayout &form)
{
    // The pointers refer to the form's own control array, which must outlive the result.
    std::vector<const ControlLayout *> stops;
    for (const ControlLayout &control : form.controls)
        if (control.tabOrder >= 0)
            stops.push_back(&control);
    // Stable, so controls with equal tabOrder keep their creation order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const ControlLayout *a, const ControlLayout *b) { return a->tabOrder < b->tabOrder; });
    return stops;
}

} // namespace rimo
