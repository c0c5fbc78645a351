#include "application.h"

#include "form.h"
#include "messageboxes.h"
#include "pageshell.h"
#include "windowswitch.h"

#include <emscripten/emscripten.h>

namespace rimo::web {

namespace {

// The application whose page this is: events reach C++ through one exported
// function, which passes them on to it.
Application *current = nullptr;

} // namespace

Application::Application()
    : m_title(titlePage())
    , m_page(page())
    , m_boundary([this](const std::string &report) {
        showErrorReport(*this, report);
        // The box is the report: what the page throws as it opens (as it
        // takes the focus, say) has no other to go to, and it shows all the
        // same.
        dropPageError();
        // The box answers later, and ends the program itself if asked to.
        return true;
    })
{
    current = this;
    on(m_page, "resize", [this](const PageValue &) { layOut(); });
    // The player came back from another program: the page's window is
    // active again, and the field that had the focus is entered again as a
    // window's field is (Form::returned), once the browser has given it back.
    on(m_page, "focus", [this](const PageValue &event) {
        if (!targetOf(event).is(m_page))
            return;
        afterPaint([this](const PageValue &) {
            Form *active = m_windows.active();
            if (active && active->shown() && !m_boundary.busy())
                active->returned();
        });
    });
    on(m_page, "keydown", [this](const PageValue &event) {
        const KeyPress key = keyOf(event);
        if (key.key == "F6" && !key.alt())
            switchWindow(*this, event, key);
        else if (key.key == "Tab")
            returnFromPage(*this, event);
    });
    on(find(".backdrop"), "pointerdown", [](const PageValue &event) { preventDefault(event); });
}

int Application::on(const PageValue &target, std::string_view type, Handler handler)
{
    const int listener = ++m_lastListener;
    m_handlers.emplace(listener, std::move(handler));
    listen(target, type, listener);
    return listener;
}

void Application::off(int listener)
{
    if (m_handlers.erase(listener))
        unlisten(listener);
}

void Application::afterPaint(Handler handler)
{
    const int listener = ++m_lastListener;
    m_handlers.emplace(listener, [this, listener, handler = std::move(handler)](const PageValue &event) {
        m_handlers.erase(listener);
        handler(event);
    });
    rimo::web::afterPaint(listener);
}

void Application::dispatch(int listener, const PageValue &event)
{
    if (m_ended)
        return;
    if (listener == 0)
        notePageFailed();
    // A copy: the handler may take its own listener off (a box that closes).
    const auto found = m_handlers.find(listener);
    const Handler handler = found == m_handlers.end() ? Handler() : found->second;
    // Nothing escapes into the browser, where it would abort the program;
    // nor is what the page threw left for the next event.
    try {
        if (handler)
            handler(event);
        throwIfPageFailed();
    } catch (...) {
        if (!m_boundary.reportCurrentError())
            end();
    }
}

void Application::runAction(const std::function<void()> &action)
{
    // What the page threw on the way to the action (as the clicked button
    // took the focus, say) ends it before its first step; what it throws in
    // the action, at the step it failed or at its end.
    if (!m_boundary.run([&action] {
            throwIfPageFailed();
            action();
            throwIfPageFailed();
        }))
        end();
}

void Application::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_boundary.end();
    m_windows.end();
    // Nothing of the game is left to hear, nor will be.
    fallSilent();
    // The handlers go with the windows. A handler that ends the program runs
    // from a copy.
    for (const auto &[listener, handler] : m_handlers)
        unlisten(listener);
    m_handlers.clear();
    const PageValue line = copyOfTemplate("ended");
    append(line);
    // The focus never falls to the page itself.
    focusWithoutScrolling(find(line, "a"));
}

void Application::run(Form &mainForm)
{
    // What the page threw as the windows were made, or throws as the main
    // one shows, is reported as an action's error is, not left for the
    // first action.
    try {
        // The page shows it, at the top, where its style lays it: nothing
        // to place or scroll to.
        mainForm.activate(Form::Scroll::None);
        offerForOfflinePlay();
        throwIfPageFailed();
    } catch (...) {
        if (!m_boundary.reportCurrentError())
            end();
    }
}

} // namespace rimo::web

// Every event of the page that the program listens to, as a handle of its
// own (dom.js).
extern "C" EMSCRIPTEN_KEEPALIVE void rimo_dispatch(int listener, int event)
{
    const rimo::web::PageValue owned(rimo::web::PageValue::Handle{event});
    if (rimo::web::current)
        rimo::web::current->dispatch(listener, owned);
}
