#include "form.h"

#include "application.h"
#include "pagetexts.h"
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rimo::web {

using rimo::ControlLayout;

Form::Form(Application &application, const rimo::FormLayout &layout)
    : m_application(application)
    , m_layout(layout)
    , m_frame(PageValue::null())
    , m_keyboard(application)
{
    attach();
    application.addForm(*this);
}

void Form::attach()
{
    // The page holds the window's markup, written from the same layout; the
    // main window's shown.
    const std::string key(m_layout.className);
    m_frame = elementById(key);
    m_shown = windowShown(m_frame);
    m_titleBar = find(m_frame, ".title-bar");
    m_close = find(m_titleBar, ".close");
    m_application.on(m_close, "click", [this](const PageValue &) { this->close(); });
    m_application.on(m_titleBar, "pointerdown", [this](const PageValue &event) { startDrag(event); });
    m_application.on(m_titleBar, "pointermove", [this](const PageValue &event) { drag(event); });
    // A drag ends where the pointer goes up, or where the browser takes the
    // pointer over (a scroll, a gesture) or loses it.
    for (const std::string_view end : {"pointerup", "pointercancel", "lostpointercapture"})
        m_application.on(m_titleBar, end, [this](const PageValue &) { m_dragging = false; });

    for (const ControlLayout &control : m_layout.controls)
        m_controls.emplace(control.id, elementById(key + "-" + std::string(rimo::controlName(control.id))));
    if (m_controls.count(rimo::Button1)) {
        const PageValue button = m_controls.at(rimo::Button1);
        // A clicked button keeps the focus, as on a desktop (some browsers
        // leave it where it was).
        m_application.on(button, "click", [this, button](const PageValue &) {
            focusWithoutScrolling(button);
            Button1Click();
        });
        // The page holds it disabled until the program is there to run it.
        setEnabled(button, true);
    }
    m_keyboard.attach(*this, m_frame, m_layout);
}

PageValue Form::control(rimo::ControlId id) const
{
    return m_controls.at(id);
}

bool Form::isField(rimo::ControlId id) const
{
    for (const ControlLayout &control : m_layout.controls)
        if (control.id == id)
            return control.kind == rimo::ControlKind::Edit;
    return false;
}

// Each step an action takes on a window ends the action where the page
// failed it, as an error of the program's own would: what a failed read
// gave is never used, and nothing after a failed step is done.
std::string Form::text(rimo::ControlId id) const
{
    std::string text = isField(id) ? value(control(id)) : rimo::web::text(control(id));
    throwIfPageFailed();
    return text;
}

void Form::setText(rimo::ControlId id, std::string_view text)
{
    if (isField(id))
        setValue(control(id), text);
    else
        rimo::web::setText(control(id), text);
    throwIfPageFailed();
}

void Form::setControlText(rimo::ControlId id, std::string_view text)
{
    const rimo::ControlLayout *layout = rimo::controlOf(m_layout, id);
    if (layout && layout->kind == rimo::ControlKind::Label)
        setLabelText(id, text);
    else
        setText(id, text);
}

void Form::setLabelText(rimo::ControlId id, std::string_view text)
{
    rimo::web::setText(control(id), text);
    throwIfPageFailed();
}

void Form::setControlVisible(rimo::ControlId id, bool visible)
{
    setShown(control(id), visible);
    throwIfPageFailed();
}

void Form::setControlEnabled(rimo::ControlId id, bool enabled)
{
    m_keyboard.setEnabled(id, enabled);
    throwIfPageFailed();
}

void Form::show()
{
    if (!m_shown) {
        showWindow(m_frame, true);
        // Not shown, it is not placed either, and the next Start shows it.
        throwIfPageFailed();
        m_shown = true;
        m_application.layOut();
    }
    activate();
    // One above the other, it may lie below the page's visible part: the
    // player sees what Start opened.
    if (m_application.stacked())
        scrollToWindow(m_frame);
    throwIfPageFailed();
}

void Form::close()
{
    runAction([this] { closeClick(); });
}

void Form::activate(Scroll scroll)
{
    m_application.activated(*this);
    m_keyboard.focusWindow(scroll == Scroll::IntoView);
}

bool Form::shown() const
{
    return m_shown;
}

bool Form::holdsFocus() const
{
    return !m_frame.isNull() && rimo::web::holdsFocus(m_frame);
}

bool Form::contains(const PageValue &element) const
{
    return !m_frame.isNull() && rimo::web::contains(m_frame, element);
}

void Form::detach()
{
    m_dragging = false;
    m_frame = PageValue::null();
    m_titleBar = PageValue::null();
    m_close = PageValue::null();
    m_controls.clear();
    m_keyboard.detach();
}

void Form::hide()
{
    m_shown = false;
    showWindow(m_frame, false);
    m_keyboard.dropFocus();
    throwIfPageFailed();
}

// A hidden window is laid out all the same (the style sheet only makes it
// invisible): its frame has its size before it first shows.
WindowSize Form::size() const
{
    return windowSize(m_frame, m_titleBar);
}

void Form::moveTo(double left, double top)
{
    m_left = left;
    m_top = top;
    placeWindow(m_frame, left, top);
}

void Form::placeOnDesktop(bool wasStacked)
{
    if (!m_shown && !m_place.placed())
        return;
    const WindowSize size = this->size();
    const rimo::Size frame{int(std::ceil(size.width)), int(std::ceil(size.height))};
    // Where the player left it, or where it first opens (again once the page
    // has laid it out one above the other); moved the least needed to lie on
    // the page as it is now (narrowed, say).
    if (wasStacked)
        m_place.forget();
    const rimo::Point wanted = m_place.showAt(firstPlace(), {int(m_left), int(m_top)});
    const rimo::Point place = rimo::placeWithin(wanted, frame, pageArea());
    moveTo(place.x, place.y);
}

void Form::setActive(bool active)
{
    setWindowActive(m_frame, active);
}

void Form::setStackingOrder(int order)
{
    stackWindow(m_frame, order);
}

void Form::runAction(const std::function<void()> &action)
{
    m_application.runAction(action);
}

void Form::startDrag(const PageValue &event)
{
    if (m_application.stacked())
        return;
    const Pointer pointer = pointerOf(event);
    // Not from the close box, which the pointer presses.
    if (pointer.button != 0 || targetOf(event).is(m_close))
        return;
    m_dragging = true;
    m_dragX = pointer.x - m_left;
    m_dragY = pointer.y - m_top;
    capturePointer(event);
}

void Form::drag(const PageValue &event)
{
    if (!m_dragging)
        return;
    // Some of the title bar stays on the page, where it can be taken again.
    const rimo::Area page = pageArea();
    const double reach = 40;
    const WindowSize size = this->size();
    const Pointer pointer = pointerOf(event);
    const double left = std::clamp(pointer.x - m_dragX, reach - size.width, page.size.width - reach);
    const double top = std::clamp(pointer.y - m_dragY, 0.0, std::max(0.0, page.size.height - size.toBarBottom));
    moveTo(left, top);
}

} // namespace rimo::web
