#include "form.h"

#include "application.h"
#include "texts.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace rimo::web {

namespace {

using rimo::ControlKind;
using rimo::ControlLayout;

std::string colourOf(const rimo::Colour &colour)
{
    return cssColour(colour.red, colour.green, colour.blue);
}

// Controls whose middles lie within one another's height form a row; rows
// from the top, a row from the left.
std::vector<const ControlLayout *> readingOrder(std::span<const ControlLayout> controls)
{
    std::vector<const ControlLayout *> order;
    for (const ControlLayout &control : controls)
        order.push_back(&control);
    const auto middle = [](const ControlLayout *c) { return c->rect.top + c->rect.height / 2; };
    std::sort(order.begin(), order.end(), [&](const ControlLayout *a, const ControlLayout *b) {
        const bool sameRow = (middle(a) >= b->rect.top && middle(a) < b->rect.top + b->rect.height)
            || (middle(b) >= a->rect.top && middle(b) < a->rect.top + a->rect.height);
        if (sameRow)
            return a->rect.left < b->rect.left;
        return middle(a) < middle(b);
    });
    return order;
}

void setFont(const val &element, const rimo::FontLayout &font)
{
    // The face where the system has it; else its metric twin, installed or
    // else from the site (the style sheet's "Rimo" faces, swapped in once
    // loaded, the twin or a sans-serif drawn meanwhile).
    const bool narrow = font.face == "Arial Narrow";
    std::string family = "\"";
    family.append(font.face).append("\", ");
    family += narrow ? "\"Liberation Sans Narrow\", \"Rimo Sans Narrow\"" : "\"Liberation Sans\", \"Rimo Sans\"";
    family += ", sans-serif";
    setStyle(element, "font-family", family);
    setPixels(element, "font-size", font.height);
    setStyle(element, "font-weight", font.bold ? "bold" : "normal");
    setStyle(element, "font-style", font.italic ? "italic" : "normal");
}

} // namespace

TitleBar makeTitleBar(std::string_view caption)
{
    // Not a <header>: a box's title bar is no banner of the page.
    const val bar = createElement("div");
    setAttribute(bar, "class", "title-bar");
    const val text = createElement("span");
    setAttribute(text, "class", "caption");
    setText(text, caption);
    const val close = createElement("button");
    setAttribute(close, "class", "close");
    setAttribute(close, "aria-label", CloseText);
    setAttribute(close, "lang", "en");
    setAttribute(close, "tabindex", "-1");
    bar.call<void>("append", text, close);
    return {bar, close};
}

Form::Form(Application &application, const rimo::FormLayout &layout)
    : m_application(application)
    , m_layout(layout)
    , m_frame(createElement("section"))
    , m_client(createElement("div"))
    , m_keyboard(application)
{
    build();
    application.addForm(*this);
}

void Form::build()
{
    const std::string key(m_layout.className);
    setAttribute(m_frame, "class", "window");
    setAttribute(m_frame, "role", "dialog");
    setAttribute(m_frame, "aria-label", m_layout.caption);

    const auto [titleBar, close] = makeTitleBar(m_layout.caption);
    m_titleBar = titleBar;
    m_application.on(close, key + "/close", "click", [this](const val &) { closeClick(); });
    m_application.on(titleBar, key + "/title", "pointerdown", [this](const val &event) { startDrag(event); });
    m_application.on(titleBar, key + "/title", "pointermove", [this](const val &event) { drag(event); });
    m_application.on(titleBar, key + "/title", "pointerup", [this](const val &) { m_dragging = false; });

    setAttribute(m_client, "class", "client");
    setPixels(m_client, "width", m_layout.clientWidth);
    setPixels(m_client, "height", m_layout.clientHeight);
    setStyle(m_client, "background-color", colourOf(m_layout.background));
    setFont(m_client, m_layout.font);

    std::vector<const ControlLayout *> stops;
    int labelsBefore = 0;
    for (const ControlLayout &control : m_layout.controls) {
        const std::string name(rimo::controlName(control.id));
        val element = val::null();
        switch (control.kind) {
        case ControlKind::Edit:
            element = createElement("input");
            setAttribute(element, "type", "text");
            setAttribute(element, "autocomplete", "off");
            setAttribute(element, "spellcheck", "false");
            setAttribute(element, "class", "field");
            break;
        case ControlKind::Button:
            element = createElement("button");
            setAttribute(element, "type", "button");
            setAttribute(element, "class", "button");
            rimo::web::setText(element, control.text);
            break;
        case ControlKind::Label:
            element = createElement("span");
            setAttribute(element, "class", "label");
            rimo::web::setText(element, control.lines.empty() ? std::string(control.text) : joinLines(control.lines, "\n"));
            break;
        }
        setAttribute(element, "id", key + "-" + name);
        setAttribute(element, "data-control", name);
        setPixels(element, "left", control.rect.left);
        setPixels(element, "top", control.rect.top);
        // Fields and buttons as large as designed; labels as their text.
        if (control.kind != ControlKind::Label) {
            setPixels(element, "width", control.rect.width);
            setPixels(element, "height", control.rect.height);
        }
        setFont(element, control.font.face.empty() ? m_layout.font : control.font);
        if (control.colour)
            setStyle(element, "color", colourOf(*control.colour));
        if (!control.accessibleName.empty())
            setAttribute(element, "aria-label", control.accessibleName);
        element.set("hidden", !control.visible);
        // Later labels are drawn over earlier ones, and every field and
        // button over every label, whatever their order on the page.
        if (control.kind == ControlKind::Label)
            setStyle(element, "z-index", std::to_string(1 + labelsBefore++));
        m_controls.emplace(control.id, element);
        if (control.tabOrder >= 0)
            stops.push_back(&control);
    }
    // On the page in the order a reader takes them in: by rows from the top,
    // each row from the left.
    for (const ControlLayout *control : readingOrder(m_layout.controls))
        m_client.call<void>("appendChild", m_controls.at(control->id));

    std::sort(stops.begin(), stops.end(),
              [](const ControlLayout *a, const ControlLayout *b) { return a->tabOrder < b->tabOrder; });
    std::vector<val> tabStops;
    for (const ControlLayout *control : stops)
        tabStops.push_back(m_controls.at(control->id));
    if (m_controls.count(rimo::Button1)) {
        const val button = m_controls.at(rimo::Button1);
        // A clicked button keeps the focus, as on a desktop (some browsers
        // leave it where it was).
        m_application.on(button, key + "/Button1", "click", [this, button](const val &) {
            focusWithoutScrolling(button);
            Button1Click();
        });
    }

    m_frame.call<void>("append", titleBar, m_client);
    m_application.desktop().call<void>("appendChild", m_frame);
    m_keyboard.attach(*this, key, m_frame, std::move(tabStops));
}

val Form::control(rimo::ControlId id) const
{
    return m_controls.at(id);
}

std::string Form::text(rimo::ControlId id) const
{
    const val element = control(id);
    return element["tagName"].as<std::string>() == "INPUT" ? value(element) : rimo::web::text(element);
}

void Form::setText(rimo::ControlId id, std::string_view text)
{
    const val element = control(id);
    if (element["tagName"].as<std::string>() == "INPUT")
        setValue(element, text);
    else
        rimo::web::setText(element, text);
}

void Form::setLabelText(rimo::ControlId id, std::string_view text)
{
    rimo::web::setText(control(id), text);
}

void Form::setControlVisible(rimo::ControlId id, bool visible)
{
    control(id).set("hidden", !visible);
}

bool Form::controlVisible(rimo::ControlId id) const
{
    return !control(id)["hidden"].as<bool>();
}

void Form::show()
{
    if (!m_shown) {
        m_shown = true;
        setAttribute(m_frame, "data-shown", "");
        m_application.layOut();
    }
    activate();
    // One above the other, it may lie below the page's visible part: the
    // player sees what Start opened.
    if (m_application.stacked()) {
        val options = val::object();
        options.set("block", std::string("nearest"));
        m_frame.call<void>("scrollIntoView", options);
    }
}

void Form::activate()
{
    m_application.activated(*this);
    m_keyboard.focusWindow();
}

bool Form::shown() const
{
    return m_shown;
}

bool Form::holdsFocus() const
{
    return m_frame.call<bool>("contains", document()["activeElement"]);
}

void Form::hide()
{
    m_shown = false;
    m_frame.call<void>("removeAttribute", val(std::string("data-shown")));
    m_keyboard.dropFocus();
}

// A hidden window is laid out all the same (the style sheet only makes it
// invisible): its frame has its size before it first shows.
double Form::frameWidth() const
{
    return m_frame["offsetWidth"].as<double>();
}

double Form::frameHeight() const
{
    return m_frame["offsetHeight"].as<double>();
}

void Form::moveTo(double left, double top, double scale)
{
    m_left = left;
    m_top = top;
    setPixels(m_frame, "left", left);
    setPixels(m_frame, "top", top);
    setStyle(m_frame, "transform", scale == 1.0 ? std::string("none") : cssScale(scale));
}

namespace {

// The page's visible area, in CSS pixels: where a window must stay.
rimo::Area pageArea()
{
    const val root = document()["documentElement"];
    return {{0, 0}, {root["clientWidth"].as<int>(), window()["innerHeight"].as<int>()}};
}

} // namespace

void Form::placeOnDesktop(bool wasStacked)
{
    if (!m_shown && !m_placed)
        return;
    const rimo::Size frame{int(std::ceil(frameWidth())), int(std::ceil(frameHeight()))};
    // Where the player left it, or where it first opens; moved the least
    // needed to lie on the page as it is now (narrowed, say).
    const rimo::Point wanted = m_placed && !wasStacked ? rimo::Point{int(m_left), int(m_top)}
                                                       : firstPlace(frame.width, frame.height);
    const rimo::Point place = rimo::placeWithin(wanted, frame, pageArea());
    m_placed = true;
    moveTo(place.x, place.y, 1.0);
}

void Form::placeStacked(double left, double top, double scale)
{
    m_placed = false;
    moveTo(left, top, scale);
}

void Form::setActive(bool active)
{
    if (active)
        setAttribute(m_frame, "data-active", "");
    else
        m_frame.call<void>("removeAttribute", val(std::string("data-active")));
}

void Form::setStackingOrder(int order)
{
    setStyle(m_frame, "z-index", std::to_string(order));
}

void Form::runAction(const std::function<void()> &action)
{
    m_application.runAction(action);
}

void Form::startDrag(const val &event)
{
    if (m_application.stacked() || event["button"].as<int>() != 0)
        return;
    if (event["target"]["classList"].call<bool>("contains", val(std::string("close"))))
        return;
    m_dragging = true;
    m_dragX = event["clientX"].as<double>() - m_left;
    m_dragY = event["clientY"].as<double>() - m_top;
    event["currentTarget"].call<void>("setPointerCapture", event["pointerId"]);
}

void Form::drag(const val &event)
{
    if (!m_dragging)
        return;
    // Some of the title bar stays on the page, where it can be taken again.
    const rimo::Area page = pageArea();
    const double reach = 40;
    // The frame's top down to the title bar's bottom.
    const double bar = m_titleBar.call<val>("getBoundingClientRect")["bottom"].as<double>()
        - m_frame.call<val>("getBoundingClientRect")["top"].as<double>();
    const double left = std::clamp(event["clientX"].as<double>() - m_dragX, reach - frameWidth(),
                                   page.size.width - reach);
    const double top = std::clamp(event["clientY"].as<double>() - m_dragY, 0.0,
                                  std::max(0.0, page.size.height - bar));
    moveTo(left, top, 1.0);
}

} // namespace rimo::web
