#include "messageboxes.h"

#include "application.h"
#include "dom.h"
#include "form.h"
#include "texts.h"

#include <string>

namespace rimo::web {

namespace {

// The text as copied: without the invisible break opportunities it is shown
// with.
std::string withoutBreaks(std::string text)
{
    for (std::size_t at = text.find(BreakOpportunity); at != std::string::npos; at = text.find(BreakOpportunity, at))
        text.erase(at, BreakOpportunity.size());
    return text;
}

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
    setText(message, breakableForDisplay(text));
    body.call<void>("appendChild", message);

    const val buttons = createElement("div");
    setAttribute(buttons, "class", "buttons");
    const val ok = createElement("button");
    setAttribute(ok, "class", "button");
    setAttribute(ok, "autofocus", "");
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
    application.on(dialog, key, "copy", [](const val &event) {
        const std::string selected = window().call<val>("getSelection").call<std::string>("toString");
        event["clipboardData"].call<void>("setData", val(std::string("text/plain")), val(withoutBreaks(selected)));
        event.call<void>("preventDefault");
    });
    return {dialog, ok};
}

int boxes = 0;

std::string nextKey()
{
    return "box" + std::to_string(++boxes);
}

} // namespace

void showMessage(Application &application, std::string_view text)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, text, false);
    val dialog = box.dialog;
    // However it is closed (OK, Escape, its close box), the game goes on.
    application.on(dialog, key, "close", [dialog](const val &) { dialog.call<void>("remove"); });
    dialog.call<void>("showModal");
    box.ok.call<void>("focus");
}

void showErrorReport(Application &application, std::string_view report)
{
    const std::string key = nextKey();
    const Box box = makeBox(application, key, report, true);
    val dialog = box.dialog;

    const val buttons = dialog.call<val>("querySelector", val(std::string(".buttons")));
    const val cancel = createElement("button");
    setAttribute(cancel, "class", "button");
    setText(cancel, CancelText);
    buttons.call<void>("appendChild", cancel);
    application.on(cancel, key + "/cancel", "click", [dialog](const val &) {
        dialog.call<void>("close", val(std::string("cancel")));
    });

    application.on(dialog, key, "close", [&application, dialog](const val &) {
        const bool goOn = dialog["returnValue"].as<std::string>() == "ok";
        dialog.call<void>("remove");
        if (!goOn)
            application.end();
    });
    // Escape closes the box too, without an answer: the program ends.
    dialog.set("returnValue", val(std::string()));
    dialog.call<void>("showModal");
    box.ok.call<void>("focus");
}

} // namespace rimo::web
