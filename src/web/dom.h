#pragma once

// The edge to the page: a value of the page held from C++ (`val`), and the
// few things done to its elements. The project's own rather than Emscripten's
// embind, whose runtime alone would weigh more than the whole program. A
// `val` is a number into a table of values on the page's side (dom.js);
// copies share the value, and the last one to go lets the page forget it.
// Texts go in and out as UTF-8.
// What only crosses to the page is noexcept: nothing is thrown there, so a
// call needs no exception wrapper, which would cost a crossing of its own.
// What the page throws stays on its side: the crossing gives a harmless
// value (undefined, false, 0, an empty text), and the page keeps the error,
// the first since it was last asked, for throwIfPageFailed() to throw here.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace rimo::web {

// An error the page threw (a TypeError, a DOMException), with its message.
class PageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws the error the page kept, if it kept one, as a PageError; one of no
// message the page can give (an object that makes no text) as an error of
// no known kind. Called where the program's own error would end what it
// does: after each step of a window, and around each action and event.
void throwIfPageFailed();
// Forgets the error the page kept, if any.
void dropPageError() noexcept;

class val
{
public:
    val() = default; // undefined
    explicit val(std::string_view text) noexcept;
    explicit val(const char *text) noexcept : val(std::string_view(text)) {}
    explicit val(const std::string &text) : val(std::string_view(text)) {}
    explicit val(bool truth) noexcept : m_handle(truth ? True : False) {}
    // Takes over a handle the page gave out (an event, say).
    struct Handle { int value; };
    explicit val(Handle handle) noexcept : m_handle(handle.value) {}
    val(const val &other) noexcept;
    val(val &&other) noexcept : m_handle(other.m_handle) { other.m_handle = Undefined; }
    val &operator=(const val &other) noexcept;
    val &operator=(val &&other) noexcept;
    ~val();

    static val null() noexcept { return val(Handle{Null}); }
    static val object() noexcept;
    // A property of the page's global object ("document", "Window").
    static val global(std::string_view name) noexcept;

    val operator[](std::string_view name) const noexcept;
    val operator[](const char *name) const noexcept { return (*this)[std::string_view(name)]; }
    val operator[](int index) const noexcept;
    void set(std::string_view name, const val &value) const noexcept;
    void set(std::string_view name, std::string_view text) const noexcept { set(name, val(text)); }
    void set(std::string_view name, const char *text) const noexcept { set(name, val(text)); }
    void set(std::string_view name, bool truth) const noexcept { set(name, val(truth)); }

    // Calls the method `name` with up to four values of the page.
    template <typename Result = void, typename... Args>
    Result call(std::string_view name, const Args &...args) const
        noexcept(std::is_void_v<Result> || std::is_same_v<Result, val>)
    {
        static_assert(sizeof...(Args) <= 4 && (std::is_same_v<Args, val> && ...), "up to four vals");
        if constexpr (std::is_void_v<Result>) {
            callMethod(name, false, int(sizeof...(Args)), args.m_handle...);
        } else {
            val result(Handle{callMethod(name, true, int(sizeof...(Args)), args.m_handle...)});
            if constexpr (std::is_same_v<Result, val>)
                return result;
            else
                return result.as<Result>();
        }
    }
    // `new` on this constructor, with one argument.
    val new_(const val &argument) const noexcept;

    template <typename T>
    T as() const;

    bool isNull() const noexcept;
    bool isUndefined() const noexcept;
    bool strictlyEquals(const val &other) const noexcept;
    bool instanceof(const val &constructor) const noexcept;

private:
    friend void listen(const val &target, std::string_view type, int id) noexcept;
    enum : int { Undefined = 0, Null = 1, True = 2, False = 3 };
    // The result's handle, or none where it is not wanted.
    int callMethod(std::string_view name, bool result, int count, int a = 0, int b = 0, int c = 0,
                   int d = 0) const noexcept;

    int m_handle = Undefined;
};

template <> bool val::as<bool>() const;
template <> double val::as<double>() const;
// A whole number of the page's (a size, an index): one that no int holds,
// or no number at all, throws std::range_error, or the page's error where it
// failed to give one.
template <> int val::as<int>() const;
template <> std::string val::as<std::string>() const;

val document() noexcept;
val window() noexcept;

// The page's element of that id.
val elementById(std::string_view id) noexcept;
// `property` as CSS spells it ("font-family"), with its value.
void setStyle(const val &element, std::string_view property, std::string_view value) noexcept;
// Whole pixels: positions and sizes on the page are.
void setPixels(const val &element, std::string_view property, double pixels);
void setAttribute(const val &element, std::string_view name, std::string_view value) noexcept;
void setText(const val &element, std::string_view text) noexcept;
std::string text(const val &element);
std::string value(const val &field);
void setValue(const val &field, std::string_view text) noexcept;

// Focuses an element without scrolling the page: where the windows lie is
// the application's.
void focusWithoutScrolling(const val &element) noexcept;
// Focuses an element and scrolls the page, if it must, the least that puts
// it in view: where the windows lie one above the other, or the page is
// zoomed, a control may lie outside it.
void focusInView(const val &element) noexcept;

// A copy of the first element of the page's <template> of that id.
val copyOfTemplate(std::string_view id) noexcept;

// Sends `type` events on `target` (an element, the page) to the program's
// rimo_dispatch with `id`, until unlisten(id).
void listen(const val &target, std::string_view type, int id) noexcept;
void unlisten(int id) noexcept;
// Sends one event, with nothing in it, to rimo_dispatch with `id` once the
// page has been drawn after what was changed so far.
void afterPaint(int id) noexcept;

} // namespace rimo::web
