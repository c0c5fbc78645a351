#pragma once

// The edge to the page: the page's values the program holds (an element, an
// event, the page itself) as `PageValue`s, and the few tasks it asks of the
// page, each a function of dom.js whose C prototype is declared here, once.
// The project's own rather than Emscripten's embind, whose runtime alone
// would weigh more than the whole program; and by task, not by the page's
// own names, which only dom.js spells. Texts go in and out as UTF-8.
//
// Nothing the page throws crosses into C++: each task of dom.js catches it,
// keeps it and returns the failure, which the function here notes (what it
// reads is then a harmless value: false, 0, an empty text, no element).
// throwIfPageFailed() raises what was noted as an exception, where the
// program's own error would end what it does: after each step of a window,
// and around each action and event. So the functions here throw nothing,
// and a call needs no exception wrapper, which would cost a crossing of its
// own.

#include "placement.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The page's side (dom.js). The values' own functions (free, copy, same)
// and rimo_page, rimo_after_paint run none of the page's code and cannot
// fail; rimo_take_error answers as dom.js says; every other task returns 0
// where it was done, 1 where the page threw (kept until rimo_take_error).
extern "C" {
void rimo_free(int value) noexcept;
int rimo_copy(int value) noexcept;
bool rimo_same(int a, int b) noexcept;
int rimo_take_error(char **message, int *length) noexcept;

int rimo_page(void) noexcept;
int rimo_script_address(char **address, int *length) noexcept;
int rimo_set_title(const char *title, std::size_t length) noexcept;
int rimo_address_parameter(const char *name, std::size_t length, char **value, int *valueLength) noexcept;
int rimo_offer_as_app(void) noexcept;
int rimo_media_matches(const char *query, std::size_t length, bool *matches) noexcept;
int rimo_page_size(int *size) noexcept;
int rimo_element(const char *id, std::size_t length, int *element) noexcept;
int rimo_find(int within, const char *selector, std::size_t length, int *element) noexcept;
int rimo_focused(int *element) noexcept;
int rimo_copy_template(const char *id, std::size_t length, int *element) noexcept;
int rimo_append(int element) noexcept;
int rimo_remove(int element) noexcept;

int rimo_window_shown(int frame, bool *shown) noexcept;
int rimo_show_window(int frame, bool shown) noexcept;
int rimo_set_window_active(int frame, bool active) noexcept;
int rimo_stack_window(int frame, int order) noexcept;
int rimo_place_window(int frame, int left, int top) noexcept;
int rimo_window_size(int frame, int bar, double *size) noexcept;
int rimo_scroll_to_window(int frame) noexcept;
int rimo_holds_focus(int element, bool *holds) noexcept;
int rimo_drop_focus(int element) noexcept;
int rimo_contains(int outer, int element, bool *contains) noexcept;
int rimo_behind_box(int desktop, int backdrop, bool behind) noexcept;

int rimo_set_text(int element, const char *text, std::size_t length) noexcept;
int rimo_text(int element, char **text, int *length) noexcept;
int rimo_set_value(int field, const char *text, std::size_t length) noexcept;
int rimo_value(int field, char **text, int *length) noexcept;
int rimo_set_enabled(int control, bool enabled) noexcept;
int rimo_set_shown(int element, bool shown) noexcept;
int rimo_usable(int control, bool *usable) noexcept;
int rimo_is_button(int element, bool *button) noexcept;
int rimo_focus(int element, bool inView) noexcept;
int rimo_select_all(int field) noexcept;
int rimo_has_selection(int field, bool *selection) noexcept;

int rimo_fill_box(int box, bool error, const char *title, std::size_t titleLength, const char *key,
                  std::size_t keyLength, const char *text, std::size_t textLength, int *buttons) noexcept;
int rimo_open_box(int box) noexcept;

int rimo_say(const char *text, std::size_t length) noexcept;
int rimo_fall_silent(void) noexcept;

int rimo_listen(int target, const char *type, std::size_t length, int id) noexcept;
int rimo_unlisten(int id) noexcept;
void rimo_after_paint(int id) noexcept;
int rimo_key(int event, char **key, int *length, int *modifiers) noexcept;
int rimo_event_targets(int event, int *targets) noexcept;
int rimo_pointer(int event, double *pointer) noexcept;
int rimo_capture_pointer(int event) noexcept;
int rimo_prevent_default(int event) noexcept;
}

namespace rimo::web {

// An error the page threw (a TypeError, a DOMException), with its message.
class PageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws the error the page kept, if it failed a task since, as a PageError;
// one of no message the page can give (an object that makes no text) as an
// error of no known kind. Asks the page only where a task failed.
void throwIfPageFailed();
// Forgets the error the page kept, if any.
void dropPageError() noexcept;
// A task failed, or the page's own code of the program's (a timer) threw:
// the next throwIfPageFailed() throws it.
void notePageFailed() noexcept;

namespace detail {
extern bool pageFailed;
// Notes a task's answer.
inline void noted(int status) noexcept
{
    if (status != 0)
        pageFailed = true;
}
} // namespace detail

// A value of the page held from C++: a number into the table of dom.js.
// Copies share the value, and the last one to go lets the page forget it.
class PageValue
{
public:
    PageValue() = default; // undefined: none
    // Takes over a handle the page gave out (an event, say).
    struct Handle { int value; };
    explicit PageValue(Handle handle) noexcept : m_handle(handle.value) {}
    PageValue(const PageValue &other) noexcept : m_handle(rimo_copy(other.m_handle)) {}
    PageValue(PageValue &&other) noexcept : m_handle(other.m_handle) { other.m_handle = Undefined; }
    PageValue &operator=(const PageValue &other) noexcept;
    PageValue &operator=(PageValue &&other) noexcept;
    ~PageValue() { rimo_free(m_handle); }

    static PageValue null() noexcept { return PageValue(Handle{Null}); }

    bool isNull() const noexcept { return m_handle == Null; }
    bool isUndefined() const noexcept { return m_handle == Undefined; }
    // The very same value of the page.
    bool is(const PageValue &other) const noexcept { return rimo_same(m_handle, other.m_handle); }
    int handle() const noexcept { return m_handle; }

private:
    enum : int { Undefined = 0, Null = 1 };
    int m_handle = Undefined;
};

// --- The page.

// The page's window, to listen to.
PageValue page() noexcept;
// The address of this program's script.
std::string scriptAddress();
void setTitle(std::string_view title) noexcept;
// The address's parameter `name`, where it has one.
std::optional<std::string> addressParameter(std::string_view name);
// Served, the site offers itself as an app that plays offline (dom.js).
void offerAsApp() noexcept;
bool mediaMatches(std::string_view query) noexcept;
// The page's visible area, in CSS pixels: where a window must stay.
rimo::Area pageArea() noexcept;
// The page's element of that id.
PageValue elementById(std::string_view id) noexcept;
// The first element `selector` finds in `within`, or on the page.
PageValue find(const PageValue &within, std::string_view selector) noexcept;
PageValue find(std::string_view selector) noexcept;
// The element with the focus (the page's body where none has it).
PageValue focusedElement() noexcept;
// A copy of the first element of the page's <template> of that id, not on
// the page yet; append() puts an element at the page's end, remove() takes
// it off.
PageValue copyOfTemplate(std::string_view id) noexcept;
void append(const PageValue &element) noexcept;
void remove(const PageValue &element) noexcept;

// --- Windows: shown, active, stacked, placed.

// Whether the page's markup shows the window.
bool windowShown(const PageValue &frame) noexcept;
void showWindow(const PageValue &frame, bool shown) noexcept;
void setWindowActive(const PageValue &frame, bool active) noexcept;
// The higher, the nearer the front.
void stackWindow(const PageValue &frame, int order) noexcept;
// Its top-left corner, rounded to whole pixels as the page places it.
void placeWindow(const PageValue &frame, double left, double top) noexcept;
struct WindowSize
{
    double width = 0;
    double height = 0;
    double toBarBottom = 0; // its top down to the title bar's bottom
};
WindowSize windowSize(const PageValue &frame, const PageValue &titleBar) noexcept;
// Scrolls the page, if it must, the least that puts the window in view.
void scrollToWindow(const PageValue &frame) noexcept;
// Whether the element, or one in it, has the focus.
bool holdsFocus(const PageValue &element) noexcept;
// Takes the focus from the element, or the one in it, that has it.
void dropFocus(const PageValue &element) noexcept;
// Whether `element` is `outer` or lies in it.
bool contains(const PageValue &outer, const PageValue &element) noexcept;
// The windows (`desktop`) behind an open box take no click, key or focus,
// under the backdrop; or, the box answered, they do again.
void setBehindBox(const PageValue &desktop, const PageValue &backdrop, bool behind) noexcept;

// --- Controls.

void setText(const PageValue &element, std::string_view text) noexcept;
std::string text(const PageValue &element);
// A field's text.
void setValue(const PageValue &field, std::string_view text) noexcept;
std::string value(const PageValue &field);
void setEnabled(const PageValue &control, bool enabled) noexcept;
void setShown(const PageValue &element, bool shown) noexcept;
// Enabled and shown: it takes the focus and a click.
bool usable(const PageValue &control) noexcept;
bool isButton(const PageValue &element) noexcept;
// Focuses an element without scrolling the page: where the windows lie is
// the application's.
void focusWithoutScrolling(const PageValue &element) noexcept;
// Focuses an element and scrolls the page, if it must, the least that puts
// it in view: where the windows lie one above the other, or the page is
// zoomed, a control may lie outside it.
void focusInView(const PageValue &element) noexcept;
void selectAll(const PageValue &field) noexcept;
bool hasSelection(const PageValue &field) noexcept;

// --- Boxes.

struct BoxButtons
{
    PageValue close;
    PageValue ok;
    PageValue cancel; // none in a message box
};
// Fills a copy of the page's box (copyOfTemplate): titled, with its text,
// keyed `key`; an error box keeps its icon and Cancel and says its text in
// English, a message box has neither.
BoxButtons fillBox(const PageValue &box, bool error, std::string_view title, std::string_view key,
                   std::string_view text) noexcept;
// Shows it, over the windows, where it lies on the page.
void openBox(const PageValue &box) noexcept;

// --- The status line, which a screen reader hears the game's changes from.

// Says `text` a moment later, unless something else is said first.
void sayApart(std::string_view text) noexcept;
// Nothing more is said, nor stays to hear.
void fallSilent() noexcept;

// --- Events.

// Sends `type` events on `target` (an element, the page) to the program's
// rimo_dispatch with `id`, until unlisten(id).
void listen(const PageValue &target, std::string_view type, int id) noexcept;
void unlisten(int id) noexcept;
// Sends one event, with nothing in it, to rimo_dispatch with `id` once the
// page has been drawn after what was changed so far.
inline void afterPaint(int id) noexcept
{
    rimo_after_paint(id);
}

// A keyboard event: its key, as `event.key` names it ("Tab", "Enter", "F6",
// "ArrowUp"...) or, where an engine cannot name it ("Unidentified":
// WebKitGTK's Shift+Tab), as its place on the keyboard does; and the
// modifiers held.
struct KeyPress
{
    std::string key;
    int modifiers = 0;
    bool shift() const { return modifiers & 1; }
    bool alt() const { return modifiers & 2; }
    bool ctrl() const { return modifiers & 4; }
    bool meta() const { return modifiers & 8; }
};
KeyPress keyOf(const PageValue &event);
// The element the event happened to, and the one the focus came from or
// goes to (null where none).
struct EventTargets
{
    PageValue target;
    PageValue related = PageValue::null();
};
EventTargets targetsOf(const PageValue &event) noexcept;
inline PageValue targetOf(const PageValue &event) noexcept
{
    return targetsOf(event).target;
}
// A pointer event's button, and where on the page it happened.
struct Pointer
{
    int button = -1;
    double x = 0;
    double y = 0;
};
Pointer pointerOf(const PageValue &event) noexcept;
// The element listened to takes the event's pointer until it goes up.
void capturePointer(const PageValue &event) noexcept;
void preventDefault(const PageValue &event) noexcept;

} // namespace rimo::web
