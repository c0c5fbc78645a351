#include "messageboxes.h"

#include "application.h"
#include "dom.h"
#include "form.h"
#include "texts.h"

#include <string>

namespace rimo::web {

namespace {

struct Box
{
    val dialog;
    val buttons; // the box's buttons, in tab order
};

val find(const val &in, std::string_view selector)
{
    return in.call<val>("querySelector", val(selector));
}

// The page's box, titled, with its text; keyed `key` for its events. An
// error box keeps its icon and Cancel, and says its text in English; a
// message box has neither. Both are plain dialogs: a screen reader reads a
// box once, its title and its text, as the focus enters it.
Box makeBox(Application &application, const std::string &key, std::string_view text, bool error)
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
    const val ok = find(dialog, ".ok");
    document()["body"].call("appendChild", dialog);

    // OK closes the box with its answer; the close box without one.
    application.on(ok, key + "/ok", "click", [dialog](const val &) { dialog.call("close", val("ok")); });
    application.on(find(dialog, ".close"), key + "/close", "click", [dialog](const val &) { dialog.call("close"); });
    // Modal as a desktop's box: a click on its frame leaves its keyboard
    // focus where it was (the page behind it takes no click). Enter anywhere
    // in it is its default button, Escape closes it without an answer, and
    // Tab and Shift+Tab go round its buttons, never out of it.
    const val buttons = dialog.call<val>("querySelectorAll", val(".buttons button"));
    application.on(dialog, key, "pointerdown", [dialog](const val &event) {
        if (event["target"].strictlyEquals(dialog))
            event.call("preventDefault");
    });
    application.on(dialog, key, "keydown", [dialog, buttons](const val &event) {
        const std::string name = event["key"].as<std::string>();
        if (name == "Enter" && event["target"]["tagName"].as<std::string>() != "BUTTON") {
            event.call("preventDefault");
            dialog.call("close", val("ok"));
        } else if (name == "Escape") {
            event.call("preventDefault");
            dialog.call("close");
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
    return {dialog, buttons};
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
void open(Application &application, const Box &box)
{
    application.holdActions();
    application.setBehindBox(true);
    box.dialog.call<void>("show");
    focusInView(box.buttons[0]);
}

// Closes the box for good: its handlers go, and with them the last
// reference the program kept to it. The window it belongs to is the active
// one again, the focus where it was there.
void close(Application &application, const std::string &key, const val &dialog)
{
    dialog.call<void>("remove");
    application.forget(key);
    application.setBehindBox(false);
    application.releaseActions();
}

} // namespace

void showMessage(Application &application, std::string_view text)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, text, false);
    val dialog = box.dialog;
    // However it is closed (OK, Escape, its close box), the game goes on.
    application.on(dialog, key, "close", [&application, key, dialog](const val &) {
        close(application, key, dialog);
        application.refocus();
    });
    open(application, box);
}

void showErrorReport(Application &application, std::string_view report)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, report, true);
    val dialog = box.dialog;

    application.on(find(dialog, ".cancel"), key + "/cancel", "click",
                   [dialog](const val &) { dialog.call("close", val("cancel")); });

    application.on(dialog, key, "close", [&application, key, dialog](const val &) {
        const bool goOn = dialog["returnValue"].as<std::string>() == "ok";
        close(application, key, dialog);
        if (goOn)
            application.refocus();
        else
            application.end();
    });
    // Escape closes the box too, without an answer: the program ends.
    dialog.set("returnValue", "");
    open(application, box);
}

} // namespace rimo::web
