#include "keyboard.h"

#include "application.h"
#include "form.h"

namespace rimo::web {

namespace {

bool isField(const val &element)
{
    return element["tagName"].as<std::string>() == "INPUT";
}

bool usable(const val &control)
{
    return !control["disabled"].as<bool>() && !control["hidden"].as<bool>();
}

val activeElement()
{
    return document()["activeElement"];
}

} // namespace

std::string keyOf(const val &event)
{
    std::string key = event["key"].as<std::string>();
    if (key != "Unidentified")
        return key;
    const std::string code = event["code"].as<std::string>();
    if (code == "NumpadEnter")
        return "Enter";
    if (code == "Space")
        return " ";
    for (const char *named : {"Tab", "Enter", "Escape", "F4", "F6", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight"})
        if (code == named)
            return code;
    return key;
}

KeyboardRules::KeyboardRules(Application &application)
    : m_application(application)
{
}

void KeyboardRules::attach(Form &form, const std::string &key, const val &frame, std::vector<val> tabStops)
{
    m_form = &form;
    m_frame = frame;
    m_tabStops = std::move(tabStops);

    m_application.on(frame, key, "keydown", [this](const val &event) {
        const std::string name = keyOf(event);
        const val target = event["target"];
        if (name == "Tab") {
            event.call<void>("preventDefault");
            step(target, !event["shiftKey"].as<bool>());
        } else if (name == "Enter" && isField(target)) {
            event.call<void>("preventDefault");
            target.call<void>("select");
        } else if ((name == "ArrowUp" || name == "ArrowLeft" || name == "ArrowDown" || name == "ArrowRight")
                   && indexOf(target) >= 0 && !isField(target)) {
            event.call<void>("preventDefault");
            step(target, name == "ArrowDown" || name == "ArrowRight");
        } else if (name == "F4" && event["shiftKey"].as<bool>() && !event["altKey"].as<bool>()
                   && !event["ctrlKey"].as<bool>() && !event["metaKey"].as<bool>()) {
            // What Alt+F4 is to a desktop's window, which a page cannot have.
            event.call<void>("preventDefault");
            m_form->close();
        }
    });
    m_application.on(frame, key, "focusin", [this](const val &event) {
        const val target = event["target"];
        if (indexOf(target) >= 0)
            m_lastFocus = target;
        m_application.activated(*m_form);
    });
    // A click on what takes no focus (a label, the background, the title bar)
    // keeps the focus where it is, and brings a window without one its own back.
    m_application.on(frame, key, "pointerdown", [this](const val &event) {
        const bool wasActive = holdsFocus();
        m_application.activated(*m_form);
        if (indexOf(event["target"]) >= 0)
            return;
        event.call<void>("preventDefault");
        if (!wasActive)
            focusWindow();
    });
    for (const val &control : m_tabStops)
        if (isField(control))
            attachField(key + "/" + control["dataset"]["control"].as<std::string>(), control);
}

void KeyboardRules::attachField(const std::string &key, const val &field)
{
    // The first click into a field selects its whole text on release, unless
    // the player dragged a selection of his own: a click into a field without
    // the focus, or the first click after the field got the focus from outside
    // the window. A click into the focused field only places the cursor.
    m_application.on(field, key, "focus", [this, field](const val &event) {
        const val from = event["relatedTarget"];
        if (from.isNull() || !m_frame.call<bool>("contains", from))
            m_clickSelects = field;
    });
    m_application.on(field, key, "pointerdown", [this, field](const val &) {
        m_selectOnRelease = !activeElement().strictlyEquals(field) || m_clickSelects.strictlyEquals(field)
            ? field
            : val::null();
        m_clickSelects = val::null();
    });
    m_application.on(field, key, "click", [this, field](const val &) {
        if (!m_selectOnRelease.strictlyEquals(field))
            return;
        m_selectOnRelease = val::null();
        if (field["selectionStart"].as<int>() == field["selectionEnd"].as<int>())
            field.call<void>("select");
    });
    m_application.on(field, key, "keydown", [this](const val &) { m_clickSelects = val::null(); });
    m_application.on(field, key, "blur", [this, field](const val &) {
        if (m_selectOnRelease.strictlyEquals(field))
            m_selectOnRelease = val::null();
        if (m_clickSelects.strictlyEquals(field))
            m_clickSelects = val::null();
    });
}

bool KeyboardRules::holdsFocus() const
{
    return m_frame.call<bool>("contains", activeElement());
}

int KeyboardRules::indexOf(const val &control) const
{
    for (std::size_t i = 0; i < m_tabStops.size(); ++i)
        if (m_tabStops[i].strictlyEquals(control))
            return int(i);
    return -1;
}

void KeyboardRules::focus(const val &control, bool selectAll)
{
    focusInView(control);
    if (selectAll && isField(control))
        control.call<void>("select");
}

void KeyboardRules::step(const val &from, bool forward)
{
    const int count = int(m_tabStops.size());
    int at = indexOf(from);
    if (at < 0)
        at = forward ? count - 1 : 0;
    for (int i = 1; i <= count; ++i) {
        const val &next = m_tabStops[std::size_t((at + (forward ? i : count - i)) % count)];
        if (usable(next)) {
            focus(next, true);
            return;
        }
    }
}

void KeyboardRules::focusWindow()
{
    // Where the browser kept the focus (a box gave it back, say), it is
    // brought into view all the same.
    if (holdsFocus()) {
        focusInView(activeElement());
        return;
    }
    if (!m_lastFocus.isNull() && usable(m_lastFocus)) {
        focus(m_lastFocus, false);
        return;
    }
    focusFirst();
}

void KeyboardRules::focusFirst()
{
    for (const val &control : m_tabStops) {
        if (usable(control)) {
            focus(control, false);
            return;
        }
    }
}

void KeyboardRules::detach()
{
    m_frame = val::null();
    m_tabStops.clear();
    m_lastFocus = val::null();
    m_selectOnRelease = val::null();
    m_clickSelects = val::null();
}

void KeyboardRules::dropFocus()
{
    if (holdsFocus())
        activeElement().call<void>("blur");
    m_lastFocus = val::null();
}

} // namespace rimo::web
