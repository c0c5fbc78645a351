#include "windowswitch.h"

#include "application.h"
#include "form.h"

#include <algorithm>
#include <vector>

namespace rimo::web {

namespace {

// The focus is on the page, in no window and no box.
bool onPage(const Application &application)
{
    const PageValue focused = focusedElement();
    if (focused.isNull() || application.busy())
        return false;
    return !application.windows().holds(focused);
}

} // namespace

bool returnFromPage(Application &application, const PageValue &event)
{
    Form *active = application.windows().active();
    if (!onPage(application) || !active || !active->shown())
        return false;
    preventDefault(event);
    active->activate();
    return true;
}

void switchWindow(Application &application, const PageValue &event, const KeyPress &key)
{
    // Not out of an open box: it is modal, as on a desktop.
    if (application.busy()) {
        preventDefault(event);
        return;
    }
    // From the page itself (a click beside the windows), back to the window
    // last used.
    if (returnFromPage(application, event))
        return;
    std::vector<Form *> shown;
    for (Form *form : application.windows().forms())
        if (form->shown())
            shown.push_back(form);
    // With one window there is no other: the browser's own F6 goes on (to
    // its address bar, say).
    if (shown.size() < 2)
        return;
    preventDefault(event);
    const auto at = std::find_if(shown.begin(), shown.end(), [](Form *form) { return form->holdsFocus(); });
    const std::size_t from = at == shown.end() ? 0 : std::size_t(at - shown.begin());
    const std::size_t count = shown.size();
    const bool backwards = key.shift();
    shown[(from + (backwards ? count - 1 : 1)) % count]->activate();
}

} // namespace rimo::web
