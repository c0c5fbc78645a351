/*
 * Gives the program typed C++ calls over the page's rimo_ functions. Elements and events cross as
 * integer handles owned by PageValue; texts go out as pointer and length, and come back as buffers
 * that are copied and freed here. A failure on the page does not surface at the noexcept calls:
 * pageFailed marks it as pending, and the error waits until throwIfPageFailed raises it or
 * dropPageError discards it. Callers therefore check after a run of steps, as Application does
 * around handlers and actions. Until then a result the page did not write keeps the value it was
 * initialised with.
 */
#include "dom.h"

#include <cmath>
#include <cstdlib>

namespace rimo::web {

namespace detail {
// True while a failure waits to be raised or dropped. Only the mark lives here: the error itself
// is fetched with rimo_take_error, which is called only when the mark is set.
bool pageFailed = false;
}

namespace {

// What the page threw that makes no text: the action boundary reports it as
// an error of unknown kind.
struct UnreadablePageError
{
};

// A text the page gave, in memory C++ frees.
std::string taken(char *text, int length)
{
    // Null means no text was given and becomes an empty string. Otherwise the length decides how
    // much is copied, not a terminator, and the buffer is gone afterwards, so a pointer may be
    // passed here only once. The copy allocates, which is why the functions returning text are not
    // noexcept.
    if (!text)
        return {};
    std::string result(text, std::size_t(length));
    std::free(text);
    return result;
}

// Takes over a handle just received, without copying it. Wrapping the same handle twice would give
// it two owners, each freeing it.
PageValue held(int handle) noexcept
{
    return PageValue(PageValue::Handle{handle});
}

using detail::noted;

} // namespace

void throwIfPageFailed()
{
    if (!detail::pageFailed)
        return;
    // Cleared before the throw, so that one failure is raised once and the next check starts
    // afresh.
    detail::pageFailed = false;
    char *message = nullptr;
    int length = 0;
    const int kept = rimo_take_error(&message, &length);
    // Below zero no error is held, so there is nothing to raise; above zero there is one without
    // text; at zero the message buffer was filled and is now ours to free.
    if (kept < 0)
        return;
    if (kept > 0)
        throw UnreadablePageError();
    throw PageError(taken(message, length));
}

// For a failure that must not be raised later. Application calls it once the error box is shown;
// otherwise the next check would throw what went wrong while that box opened, and report it as a
// second error.
void dropPageError() noexcept
{
    if (!detail::pageFailed)
        return;
    detail::pageFailed = false;
    char *message = nullptr;
    int length = 0;
    // Only a zero result hands over a buffer.
    if (rimo_take_error(&message, &length) == 0)
        std::free(message);
}

// Raises nothing itself. Application::dispatch calls it for listener 0, and the check at the end
// of the same dispatch then throws the error.
void notePageFailed() noexcept
{
    detail::pageFailed = true;
}

PageValue &PageValue::operator=(const PageValue &other) noexcept
{
    // The old handle is freed first, so assigning a value to itself would copy a handle that no
    // longer exists.
    if (this != &other) {
        rimo_free(m_handle);
        m_handle = rimo_copy(other.m_handle);
    }
    return *this;
}

PageValue &PageValue::operator=(PageValue &&other) noexcept
{
    if (this != &other) {
        rimo_free(m_handle);
        m_handle = other.m_handle;
        // Leaves the source without the handle, so that only one of the two frees it.
        other.m_handle = Undefined;
    }
    return *this;
}

PageValue page() noexcept
{
    return held(rimo_page());
}

std::string scriptAddress()
{
    char *address = nullptr;
    int length = 0;
    noted(rimo_script_address(&address, &length));
    return taken(address, length);
}

void setTitle(std::string_view title) noexcept
{
    noted(rimo_set_title(title.data(), title.size()));
}

std::optional<std::string> addressParameter(std::string_view name)
{
    char *value = nullptr;
    int length = 0;
    noted(rimo_address_parameter(name.data(), name.size(), &value, &length));
    // A null pointer is the absence of the parameter; a buffer of length 0 still counts as present
    // and gives an empty string.
    if (!value)
        return std::nullopt;
    return taken(value, length);
}

void offerAsApp() noexcept
{
    noted(rimo_offer_as_app());
}

bool mediaMatches(std::string_view query) noexcept
{
    bool matches = false;
    noted(rimo_media_matches(query.data(), query.size(), &matches));
    return matches;
}

rimo::Area pageArea() noexcept
{
    int size[2] = {0, 0};
    noted(rimo_page_size(size));
    // The corner is fixed at 0, 0, so places computed within this area count from the page's own
    // corner. Without an answer the area is 0 by 0, and placeWithin then gives 0, 0 for a frame
    // designed at 704, 223.
    return {{0, 0}, {size[0], size[1]}};
}

PageValue elementById(std::string_view id) noexcept
{
    int element = 0;
    noted(rimo_element(id.data(), id.size(), &element));
    return held(element);
}

PageValue find(const PageValue &within, std::string_view selector) noexcept
{
    int element = 0;
    noted(rimo_find(within.handle(), selector.data(), selector.size(), &element));
    return held(element);
}

PageValue find(std::string_view selector) noexcept
{
    return find(PageValue(), selector);
}

PageValue focusedElement() noexcept
{
    int element = 0;
    noted(rimo_focused(&element));
    return held(element);
}

// The copy is not on the page until append puts it there, which has to happen before it can take
// the focus, as in Application::end.
PageValue copyOfTemplate(std::string_view id) noexcept
{
    int element = 0;
    noted(rimo_copy_template(id.data(), id.size(), &element));
    return held(element);
}

void append(const PageValue &element) noexcept
{
    noted(rimo_append(element.handle()));
}

void remove(const PageValue &element) noexcept
{
    noted(rimo_remove(element.handle()));
}

bool windowShown(const PageValue &frame) noexcept
{
    bool shown = false;
    noted(rimo_window_shown(frame.handle(), &shown));
    return shown;
}

void showWindow(const PageValue &frame, bool shown) noexcept
{
    noted(rimo_show_window(frame.handle(), shown));
}

void setWindowActive(const PageValue &frame, bool active) noexcept
{
    noted(rimo_set_window_active(frame.handle(), active));
}

void stackWindow(const PageValue &frame, int order) noexcept
{
    noted(rimo_stack_window(frame.handle(), order));
}

void placeWindow(const PageValue &frame, double left, double top) noexcept
{
    // Rounds to whole pixels, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    noted(rimo_place_window(frame.handle(), int(std::lround(left)), int(std::lround(top))));
}

WindowSize windowSize(const PageValue &frame, const PageValue &titleBar) noexcept
{
    double size[3] = {0, 0, 0};
    noted(rimo_window_size(frame.handle(), titleBar.handle(), size));
    return {size[0], size[1], size[2]};
}

void scrollToWindow(const PageValue &frame) noexcept
{
    noted(rimo_scroll_to_window(frame.handle()));
}

bool holdsFocus(const PageValue &element) noexcept
{
    bool holds = false;
    noted(rimo_holds_focus(element.handle(), &holds));
    return holds;
}

void dropFocus(const PageValue &element) noexcept
{
    noted(rimo_drop_focus(element.handle()));
}

bool contains(const PageValue &outer, const PageValue &element) noexcept
{
    bool inside = false;
    noted(rimo_contains(outer.handle(), element.handle(), &inside));
    return inside;
}

void setBehindBox(const PageValue &desktop, const PageValue &backdrop, bool behind) noexcept
{
    noted(rimo_behind_box(desktop.handle(), backdrop.handle(), behind));
}

void setText(const PageValue &element, std::string_view text) noexcept
{
    noted(rimo_set_text(element.handle(), text.data(), text.size()));
}

std::string text(const PageValue &element)
{
    char *text = nullptr;
    int length = 0;
    noted(rimo_text(element.handle(), &text, &length));
    return taken(text, length);
}

void setValue(const PageValue &field, std::string_view text) noexcept
{
    noted(rimo_set_value(field.handle(), text.data(), text.size()));
}

std::string value(const PageValue &field)
{
    char *text = nullptr;
    int length = 0;
    noted(rimo_value(field.handle(), &text, &length));
    return taken(text, length);
}

void setEnabled(const PageValue &control, bool enabled) noexcept
{
    noted(rimo_set_enabled(control.handle(), enabled));
}

void setShown(const PageValue &element, bool shown) noexcept
{
    noted(rimo_set_shown(element.handle(), shown));
}

bool usable(const PageValue &control) noexcept
{
    // As the page's own answer would be where it cannot give one: neither
    // disabled nor hidden.
    bool usable = true;
    noted(rimo_usable(control.handle(), &usable));
    return usable;
}

bool isButton(const PageValue &element) noexcept
{
    bool button = false;
    noted(rimo_is_button(element.handle(), &button));
    return button;
}

void focusWithoutScrolling(const PageValue &element) noexcept
{
    noted(rimo_focus(element.handle(), false));
}

void focusInView(const PageValue &element) noexcept
{
    noted(rimo_focus(element.handle(), true));
}

void selectAll(const PageValue &field) noexcept
{
    noted(rimo_select_all(field.handle()));
}

bool hasSelection(const PageValue &field) noexcept
{
    bool selection = false;
    noted(rimo_has_selection(field.handle(), &selection));
    return selection;
}

BoxButtons fillBox(const PageValue &box, bool error, std::string_view title, std::string_view key,
                   std::string_view text) noexcept
{
    int buttons[3] = {0, 0, 0};
    noted(rimo_fill_box(box.handle(), error, title.data(), title.size(), key.data(), key.size(), text.data(),
                        text.size(), buttons));
    return {held(buttons[0]), held(buttons[1]), held(buttons[2])};
}

void openBox(const PageValue &box) noexcept
{
    noted(rimo_open_box(box.handle()));
}

void sayApart(std::string_view text) noexcept
{
    noted(rimo_say(text.data(), text.size()));
}

void fallSilent() noexcept
{
    noted(rimo_fall_silent());
}

// The id is what dispatch gets back with each event. Application stores the handler under it
// before calling this, and numbers from 1, since 0 is kept for the page's failure report.
void listen(const PageValue &target, std::string_view type, int id) noexcept
{
    noted(rimo_listen(target.handle(), type.data(), type.size(), id));
}

void unlisten(int id) noexcept
{
    noted(rimo_unlisten(id));
}

KeyPress keyOf(const PageValue &event)
{
    char *key = nullptr;
    int length = 0;
    KeyPress pressed;
    noted(rimo_key(event.handle(), &key, &length, &pressed.modifiers));
    // Without an answer the key is empty, so it equals no key name a handler compares it with.
    pressed.key = taken(key, length);
    return pressed;
}

EventTargets targetsOf(const PageValue &event) noexcept
{
    int targets[2] = {0, 1};
    noted(rimo_event_targets(event.handle(), targets));
    return {held(targets[0]), held(targets[1])};
}

Pointer pointerOf(const PageValue &event) noexcept
{
    // All three values cross as doubles in one array; the first is a whole number, -1 when the
    // page gave none, and is cast back to int, while the other two keep their fractions.
    double pointer[3] = {-1, 0, 0};
    noted(rimo_pointer(event.handle(), pointer));
    return {int(pointer[0]), pointer[1], pointer[2]};
}

void capturePointer(const PageValue &event) noexcept
{
    noted(rimo_capture_pointer(event.handle()));
}

// Works only while the event is still being handled; from a handler deferred with afterPaint it
// would come too late.
void preventDefault(const PageValue &event) noexcept
{
    noted(rimo_prevent_default(event.handle()));
}

} // namespace rimo::web
