#include "messageboxes.h"

#include "application.h"
#include "dom.h"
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

// A box on the page, until it is answered.
struct Box
{
    PageValue dialog;
    BoxButtons buttons;
    // Its own buttons, in the order Tab goes round them.
    std::vector<PageValue> ring;
    std::vector<int> listeners;
    bool answered = false;
};

int boxes = 0;

std::string nextKey()
{
    return "box" + std::to_string(++boxes);
}

// The page's box, titled, with its text; keyed for its events, and on the
// page, not open yet. An error box keeps its icon and Cancel, and says its
// text in English; a message box has neither. Both are plain dialogs: a
// screen reader reads a box once, its title and its text, as the focus
// enters it.
std::shared_ptr<Box> makeBox(Application &application, std::string_view text, bool error)
{
    const auto box = std::make_shared<Box>();
    box->dialog = copyOfTemplate("box");
    box->buttons = fillBox(box->dialog, error, application.title(), nextKey(), text);
    box->ring.push_back(box->buttons.ok);
    if (!box->buttons.cancel.isUndefined())
        box->ring.push_back(box->buttons.cancel);
    append(box->dialog);
    return box;
}

// However it is answered, the windows behind it are given back first, with
// the focus where it goes next, and only then does the box leave the page: a
// screen reader hears the focus arrive rather than the box go. Its handlers
// go with it, and with them the last reference the program kept to it.
Answer answerOnce(Application &application, const std::shared_ptr<Box> &box, Answer answer)
{
    return [&application, box, answer](bool ok) {
        if (box->answered)
            return;
        box->answered = true;
        application.setBehindBox(false);
        application.releaseActions();
        for (const int listener : box->listeners)
            application.off(listener);
        answer(ok);
        // Taken off the page, not closed: WebKit, closing it, takes the
        // focus back to where it was before the box opened.
        remove(box->dialog);
    };
}

void on(Application &application, Box &box, const PageValue &target, std::string_view type,
        Application::Handler handler)
{
    box.listeners.push_back(application.on(target, type, std::move(handler)));
}

// Tab and Shift+Tab go round its buttons, never out of it.
void goRound(const Box &box, bool backwards)
{
    const PageValue focused = focusedElement();
    const std::size_t count = box.ring.size();
    std::size_t at = 0;
    while (at < count && !box.ring[at].is(focused))
        ++at;
    const std::size_t step = backwards ? count - 1 : 1;
    focusInView(box.ring[at < count ? (at + step) % count : 0]);
}

// Its buttons answer it, and its keys, as a desktop's box: Enter anywhere in
// it is its default button, Escape closes it without an answer. Modal, a
// click on its frame leaves its keyboard focus where it was (the page behind
// it takes no click).
void takeAnswers(Application &application, const std::shared_ptr<Box> &box, const Answer &finish)
{
    Box &self = *box;
    on(application, self, self.buttons.ok, "click", [finish](const PageValue &) { finish(true); });
    on(application, self, self.buttons.close, "click", [finish](const PageValue &) { finish(false); });
    if (!self.buttons.cancel.isUndefined())
        on(application, self, self.buttons.cancel, "click", [finish](const PageValue &) { finish(false); });
    // Closed by anything else (a script), it is answered without OK.
    on(application, self, self.dialog, "close", [finish](const PageValue &) { finish(false); });
    on(application, self, self.dialog, "pointerdown", [dialog = self.dialog](const PageValue &event) {
        if (targetOf(event).is(dialog))
            preventDefault(event);
    });
    on(application, self, self.dialog, "keydown", [box, finish](const PageValue &event) {
        const KeyPress pressed = keyOf(event);
        if (pressed.key == "Enter" && !isButton(targetOf(event))) {
            preventDefault(event);
            finish(true);
        } else if (pressed.key == "Escape") {
            preventDefault(event);
            finish(false);
        } else if (pressed.key == "Tab") {
            preventDefault(event);
            goRound(*box, pressed.shift());
        }
    });
}

// Opens the box. Until it is answered the action that opened it counts as
// running: no other starts, whoever asks (a click behind the box by a script
// or an assistive technology included), and the windows behind it take no
// click, key or focus. They are made inert, not the whole page: the line a
// screen reader hears the game's changes from stays.
void open(Application &application, const std::shared_ptr<Box> &box, Answer answer)
{
    takeAnswers(application, box, answerOnce(application, box, std::move(answer)));
    application.holdActions();
    application.setBehindBox(true);
    openBox(box->dialog);
    focusInView(box->buttons.ok);
}

} // namespace

void showMessage(Application &application, std::string_view text)
{
    // However it is answered, the game goes on, in the window that was
    // active, with the keyboard where it was.
    open(application, makeBox(application, text, false), [&application](bool) { application.refocus(); });
}

void showErrorReport(Application &application, std::string_view report)
{
    // OK goes on; anything else ends the program.
    open(application, makeBox(application, report, true), [&application](bool ok) {
        if (ok)
            application.refocus();
        else
            application.end();
    });
}

} // namespace rimo::web
