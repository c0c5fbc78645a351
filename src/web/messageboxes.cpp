#include "messageboxes.h"

#include "application.h"
#include "dom.h"
#include "form.h"
#include "keyboard.h"
#include "linebreaks.h"
#include "pagetexts.h"
#include "errorreport.h"
#include "texts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rimo::web {

namespace {

// What the player answered a box with: OK (Enter in it too), or anything
// else (Cancel, Escape, its close box, or a script closing it).
using Answer = std::function<void(bool ok)>;

val find(const val &in, std::string_view selector)
{
    return in.call<val>("querySelector", val(selector));
}

// The page's box, titled, with its text; keyed `key` for its events. An
// error box keeps its icon and Cancel, and says its text in English; a
// message box has neither. Both are plain dialogs: a screen reader reads a
// box once, its title and its text, as the focus enters it.
//
// However it is answered, the windows behind it are given back first, with
// the focus where it goes next, and only then does the box leave the page:
// a screen reader hears the focus arrive rather than the box go. Its
// handlers go with it, and with them the last reference the program kept
// to it.
val makeBox(Application &application, const std::string &key, std::string_view text, bool error, Answer answer)
{
    const val dialog = copyOfTemplate("box");
    if (error) {
        setAttribute(dialog, "class", "box error");
    } else {
        find(dialog, ".icon").call("remove");
        find(dialog, ".cancel").call("remove");
    }
    setAttribute(dialog, "aria-label", application.title());
    setAttribute(dialog, "aria-describedby", key + "-text");
    setText(find(dialog, ".caption"), application.title());
    const val message = find(dialog, ".text");
    setAttribute(message, "id", key + "-text");
    // The style sheet wraps long runs, so the text needs no break points of
    // its own.
    if (error)
        setAttribute(message, "lang", "en");
    setText(message, text);
    document()["body"].call("appendChild", dialog);

    const auto answered = std::make_shared<bool>(false);
    const auto listeners = std::make_shared<std::vector<int>>();
    const auto finish = [&application, dialog, answer, answered, listeners](bool ok) {
        if (*answered)
            return;
        *answered = true;
        application.setBehindBox(false);
        application.releaseActions();
        for (const int listener : *listeners)
            application.off(listener);
        answer(ok);
        // Taken off the page, not closed: WebKit, closing it, takes the
        // focus back to where it was before the box opened.
        dialog.call("remove");
    };
    const auto on = [&application, listeners](const val &target, std::string_view type, Application::Handler handler) {
        listeners->push_back(application.on(target, type, std::move(handler)));
    };
    on(find(dialog, ".ok"), "click", [finish](const val &) { finish(true); });
    on(find(dialog, ".close"), "click", [finish](const val &) { finish(false); });
    if (error)
        on(find(dialog, ".cancel"), "click", [finish](const val &) { finish(false); });
    // Closed by anything else (a script), it is answered without OK.
    on(dialog, "close", [finish](const val &) { finish(false); });
    // Modal as a desktop's box: a click on its frame leaves its keyboard
    // focus where it was (the page behind it takes no click). Enter anywhere
    // in it is its default button, Escape closes it without an answer, and
    // Tab and Shift+Tab go round its buttons, never out of it.
    const val buttons = dialog.call<val>("querySelectorAll", val(".buttons button"));
    on(dialog, "pointerdown", [dialog](const val &event) {
        if (event["target"].strictlyEquals(dialog))
            event.call("preventDefault");
    });
    on(dialog, "keydown", [buttons, finish](const val &event) {
        const std::string name = keyOf(event);
        if (name == "Enter" && event["target"]["tagName"].as<std::string>() != "BUTTON") {
            event.call("preventDefault");
            finish(true);
        } else if (name == "Escape") {
            event.call("preventDefault");
            finish(false);
        } else if (name == "Tab") {
            event.call("preventDefault");
            const int count = buttons["length"].as<int>();
            int at = 0;
            while (at < count && !buttons[at].strictlyEquals(document()["activeElement"]))
                ++at;
            const int step = event["shiftKey"].as<bool>() ? count - 1 : 1;
            focusInView(buttons[at < count ? (at + step) % count : 0]);
        }
    });
    return dialog;
}

int boxes = 0;

std::string nextKey()
{
    return "box" + std::to_string(++boxes);
}

// Opens the box. Until it is answered the action that opened it counts as
// running: no other starts, whoever asks (a click behind the box by a script
// or an assistive technology included), and the windows behind it take no
// click, key or focus. They are made inert, not the whole page: the line a
// screen reader hears the game's changes from stays.
void open(Application &application, const val &dialog)
{
    application.holdActions();
    application.setBehindBox(true);
    dialog.call<void>("show");
    focusInView(find(dialog, ".buttons button"));
}

} // namespace

void showMessage(Application &application, std::string_view text)
{
    // However it is answered, the game goes on, in the window that was
    // active, with the keyboard where it was.
    open(application, makeBox(application, nextKey(), text, false, [&application](bool) { application.refocus(); }));
}

void showErrorReport(Application &application, std::string_view report)
{
    // OK goes on; anything else ends the program.
    open(application, makeBox(application, nextKey(), report, true, [&application](bool ok) {
        if (ok)
            application.refocus();
        else
            application.end();
    }));
}

} // namespace rimo::web
