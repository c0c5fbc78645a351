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
    val ok;
};

// A dialog with a title bar (the title, a close box), its text and OK; keyed
// `key` for its events.
Box makeBox(Application &application, const std::string &key, std::string_view text, bool error)
{
    const val dialog = createElement("dialog");
    setAttribute(dialog, "class", error ? "box error" : "box");
    setAttribute(dialog, "role", error ? "alertdialog" : "dialog");
    setAttribute(dialog, "aria-label", application.title());
    setAttribute(dialog, "aria-describedby", key + "-text");

    const auto [titleBar, close] = makeTitleBar(application.title());

    const val body = createElement("div");
    setAttribute(body, "class", "box-body");
    if (error) {
        const val icon = createElement("span");
        setAttribute(icon, "class", "icon");
        setAttribute(icon, "aria-hidden", "true");
        body.call<void>("appendChild", icon);
    }
    const val message = createElement("p");
    setAttribute(message, "id", key + "-text");
    setAttribute(message, "class", "text");
    // The error report is the platform's, in English; the style sheet wraps
    // long runs, so the text needs no break points of its own.
    if (error)
        setAttribute(message, "lang", "en");
    setText(message, text);
    body.call<void>("appendChild", message);

    const val buttons = createElement("div");
    setAttribute(buttons, "class", "buttons");
    const val ok = createElement("button");
    setAttribute(ok, "class", "button");
    setAttribute(ok, "autofocus", "");
    setAttribute(ok, "lang", "en");
    setText(ok, OkText);
    buttons.call<void>("appendChild", ok);

    dialog.call<void>("append", titleBar, body, buttons);
    document()["body"].call<void>("appendChild", dialog);

    // OK closes the box with its answer; the close box without one.
    application.on(ok, key + "/ok", "click", [dialog](const val &) {
        dialog.call<void>("close", val(std::string("ok")));
    });
    application.on(close, key + "/close", "click", [dialog](const val &) { dialog.call<void>("close"); });
    // Modal as a desktop's box: a click beside it leaves its keyboard focus
    // where it was, and Enter anywhere in it is its default button.
    application.on(dialog, key, "pointerdown", [dialog](const val &event) {
        if (event["target"].strictlyEquals(dialog))
            event.call<void>("preventDefault");
    });
    application.on(dialog, key, "keydown", [dialog](const val &event) {
        if (event["key"].as<std::string>() == "Enter" && event["target"]["tagName"].as<std::string>() != "BUTTON") {
            event.call<void>("preventDefault");
            dialog.call<void>("close", val(std::string("ok")));
        }
    });
    return {dialog, ok};
}

int boxes = 0;

std::string nextKey()
{
    return "box" + std::to_string(++boxes);
}

// Opens the box. Until it is answered the action that opened it counts as
// running: no other starts, whoever asks (a click behind the box by a script
// or an assistive technology included).
void open(Application &application, const Box &box)
{
    application.holdActions();
    box.dialog.call<void>("showModal");
    focusWithoutScrolling(box.ok);
}

// Closes the box for good: its handlers go, and with them the last
// reference the program kept to it.
void close(Application &application, const std::string &key, const val &dialog)
{
    dialog.call<void>("remove");
    application.forget(key);
    application.releaseActions();
}

} // namespace

void showMessage(Application &application, std::string_view text)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, text, false);
    val dialog = box.dialog;
    // However it is closed (OK, Escape, its close box), the game goes on.
    application.on(dialog, key, "close", [&application, key, dialog](const val &) { close(application, key, dialog); });
    open(application, box);
}

void showErrorReport(Application &application, std::string_view report)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, report, true);
    val dialog = box.dialog;

    const val buttons = dialog.call<val>("querySelector", val(std::string(".buttons")));
    const val cancel = createElement("button");
    setAttribute(cancel, "class", "button");
    setAttribute(cancel, "lang", "en");
    setText(cancel, CancelText);
    buttons.call<void>("appendChild", cancel);
    application.on(cancel, key + "/cancel", "click", [dialog](const val &) {
        dialog.call<void>("close", val(std::string("cancel")));
    });

    application.on(dialog, key, "close", [&application, key, dialog](const val &) {
        const bool goOn = dialog["returnValue"].as<std::string>() == "ok";
        close(application, key, dialog);
        if (!goOn)
            application.end();
    });
    // Escape closes the box too, without an answer: the program ends.
    dialog.set("returnValue", val(std::string()));
    open(application, box);
}

} // namespace rimo::web
