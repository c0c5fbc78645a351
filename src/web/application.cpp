#include "application.h"

#include "pagelayout.h"

#include "form.h"
#include "keyboard.h"
#include "messageboxes.h"
#include "applicationtitle.h"
#include "texts.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace rimo::web {

namespace {

// The application whose page this is: events reach C++ through one exported
// function, which passes them on to it.
Application *current = nullptr;

// The address of this program's script: the last script of the page with one.
std::string scriptAddress()
{
    const val scripts = document()["scripts"];
    std::string address;
    const int count = scripts["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::string source = scripts[i]["src"].as<std::string>();
        if (!source.empty())
            address = source;
    }
    return address;
}

// Served, the site is an app a browser can install, and it keeps itself
// for playing offline. Its manifest is named here, not in the page, which a
// page opened from a file could not fetch (its console would say so); and
// only once the service worker serves the page, so that the large icon the
// browser fetches for it is kept too. Where the browser refuses the worker
// (a private window, say), the game plays all the same, online. All of it
// once the page has loaded: the worker fetches the site again to keep it,
// which nothing of a first visit should wait behind.
// What the page throws here is the program's error like any other: kept as
// the bridge keeps it (RimoValues, dom.js) while C++ waits for the call,
// reported at once from what the page calls later.
EM_JS(void, offerAsApp, (bool keep), {
    const later = (work) => (...values) => {
        try {
            work(...values);
        } catch (error) {
            RimoValues.report(error);
        }
    };
    const nameManifest = () => {
        const manifest = document.createElement('link');
        manifest.rel = 'manifest';
        manifest.href = 'manifest.webmanifest';
        document.head.appendChild(manifest);
    };
    const nameManifestLater = later(nameManifest);
    const offer = () => {
        if (!keep || navigator.serviceWorker.controller) {
            nameManifest();
        } else {
            navigator.serviceWorker.addEventListener('controllerchange', nameManifestLater, {once: true});
        }
        if (keep) {
            navigator.serviceWorker.register('sw.js').catch(later((error) => {
                console.info('Not kept for offline play:', error);
                navigator.serviceWorker.removeEventListener('controllerchange', nameManifestLater);
                nameManifest();
            }));
        }
    };
    try {
        if (document.readyState === 'complete')
            offer();
        else
            window.addEventListener('load', later(offer), {once: true});
    } catch (error) {
        RimoValues.fail(error);
    }
});

#ifdef RIMO_TEST_HOOKS
// Test builds only: a page has no environment of its own, so the address's
// "rimo-test-fault" parameter stands for RIMO_TEST_FAULT.
void takeTestFault()
{
    const val parameters = val::global("URLSearchParams").new_(window()["location"]["search"]);
    const val fault = parameters.call<val>("get", val("rimo-test-fault"));
    if (!fault.isNull())
        setenv("RIMO_TEST_FAULT", fault.as<std::string>().c_str(), 1);
}
#else
void takeTestFault()
{
}
#endif

} // namespace

Application::Application()
    : m_title(applicationTitle(scriptAddress(), PathStyle::Url))
    , m_desktop(document().call<val>("querySelector", val(".desktop")))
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
    takeTestFault();
    document().set("title", val(m_title));
    on(window(), "resize", [this](const val &) { layOut(); });
    // The player came back from another program: the page's window is
    // active again, and the field that had the focus is entered again as a
    // window's field is (Form::returned), once the browser has given it back.
    on(window(), "focus", [this](const val &event) {
        if (!event["target"].strictlyEquals(window()))
            return;
        afterPaint([this](const val &) {
            if (m_active && m_active->shown() && !m_boundary.busy())
                m_active->returned();
        });
    });
    on(window(), "keydown", [this](const val &event) {
        const std::string key = keyOf(event);
        if (key == "F6" && !event["altKey"].as<bool>())
            switchWindow(event);
        else if (key == "Tab")
            returnFromPage(event);
    });
    // What changes on the windows, in words: visually hidden.
    m_status = document().call<val>("querySelector", val(".announcement"));
    // What lies over the windows while a box is open: a click there goes
    // nowhere, and the focus stays in the box.
    m_backdrop = document().call<val>("querySelector", val(".backdrop"));
    on(m_backdrop, "pointerdown", [](const val &event) { event.call<void>("preventDefault"); });
}

int Application::on(const val &target, std::string_view type, Handler handler)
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
    m_handlers.emplace(listener, [this, listener, handler = std::move(handler)](const val &event) {
        m_handlers.erase(listener);
        handler(event);
    });
    rimo::web::afterPaint(listener);
}

void Application::dispatch(int listener, const val &event)
{
    if (m_ended)
        return;
    // A copy: the handler may take its own listener off (a box that closes).
    // None where the page's own time ran the program's code (a timer) and
    // comes only with what that threw.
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

void Application::addForm(Form &form)
{
    m_forms.push_back(&form);
}

void Application::activated(Form &form)
{
    m_active = &form;
    for (Form *other : m_forms)
        other->setActive(other == &form);
    form.setStackingOrder(++m_front);
}

void Application::closed(Form &form)
{
    for (Form *other : m_forms) {
        if (other != &form && other->shown()) {
            other->activate();
            return;
        }
    }
}

void Application::setBehindBox(bool behind)
{
    m_desktop.set("inert", behind);
    m_backdrop.set("hidden", !behind);
}

void Application::refocus()
{
    if (m_active && m_active->shown())
        m_active->activate();
}

bool Application::stacked() const
{
    return window().call<val>("matchMedia", val(stackedQuery()))["matches"].as<bool>();
}

void Application::layOut()
{
    // The style sheet lays the windows out for the page's width: side by
    // side, each where it was placed, or one above the other in its flow.
    const bool stacked = this->stacked();
    if (!stacked)
        for (Form *form : m_forms)
            form->placeOnDesktop(m_stacked);
    m_stacked = stacked;
}

namespace {

// Says `text` on the status line a moment later, unless something else is
// said first. A move changes the count, the turn and the field at once, and
// Firefox tells a screen reader of each; Orca 48 drops a burst of such
// events, the status line's among them, unless it comes apart from them.
// What the page throws is kept, or reported, as in offerAsApp.
EM_JS(void, sayApart, (const char *text, int length), {
    try {
        const line = document.querySelector('.announcement');
        const said = {text: new TextDecoder().decode(HEAPU8.slice(text, text + length))};
        line.rimoPending = said;
        setTimeout(() => {
            try {
                if (line.rimoPending === said)
                    line.textContent = said.text;
            } catch (error) {
                RimoValues.report(error);
            }
        }, 150);
    } catch (error) {
        RimoValues.fail(error);
    }
});

} // namespace

void Application::announce(std::string_view text)
{
    sayApart(text.data(), int(text.size()));
}

bool Application::onPage() const
{
    const val focused = document()["activeElement"];
    if (focused.isNull() || m_boundary.busy())
        return false;
    return std::none_of(m_forms.begin(), m_forms.end(), [&focused](const Form *form) {
        return form->contains(focused);
    });
}

bool Application::returnFromPage(const val &event)
{
    if (!onPage() || !m_active || !m_active->shown())
        return false;
    event.call<void>("preventDefault");
    m_active->activate();
    return true;
}

void Application::switchWindow(const val &event)
{
    // Not out of an open box: it is modal, as on a desktop.
    if (m_boundary.busy()) {
        event.call<void>("preventDefault");
        return;
    }
    // From the page itself (a click beside the windows), back to the window
    // last used.
    if (returnFromPage(event))
        return;
    std::vector<Form *> shown;
    for (Form *form : m_forms)
        if (form->shown())
            shown.push_back(form);
    // With one window there is no other: the browser's own F6 goes on (to
    // its address bar, say).
    if (shown.size() < 2)
        return;
    event.call<void>("preventDefault");
    const auto at = std::find_if(shown.begin(), shown.end(), [](Form *form) { return form->holdsFocus(); });
    const std::size_t from = at == shown.end() ? 0 : std::size_t(at - shown.begin());
    const std::size_t count = shown.size();
    const bool backwards = event["shiftKey"].as<bool>();
    shown[(from + (backwards ? count - 1 : 1)) % count]->activate();
}

void Application::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_boundary.end();
    m_desktop.call<void>("remove");
    m_desktop = val::null();
    m_backdrop.set("hidden", true);
    m_backdrop = val::null();
    m_active = nullptr;
    // Nothing of the game is left to hear, nor will be.
    m_status.set("rimoPending", val::null());
    setText(m_status, "");
    // The windows are gone: their elements, and the handlers that hold some,
    // go with them. A handler that ends the program runs from a copy.
    for (Form *form : m_forms)
        form->detach();
    for (const auto &[listener, handler] : m_handlers)
        unlisten(listener);
    m_handlers.clear();
    const val line = copyOfTemplate("ended");
    document()["body"].call<void>("appendChild", line);
    // The focus never falls to the page itself.
    focusWithoutScrolling(line.call<val>("querySelector", val("a")));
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
        // Served over the network, the site keeps itself for playing
        // offline; opened from a file it needs no keeping.
        const bool onNetwork = window()["location"]["protocol"].as<std::string>().starts_with("http");
        if (onNetwork)
            offerAsApp(!val::global("navigator")["serviceWorker"].isUndefined());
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
    const rimo::web::val owned(rimo::web::val::Handle{event});
    if (rimo::web::current)
        rimo::web::current->dispatch(listener, owned);
}
