#include "dom.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

// The page's side of a val (dom.js).
extern "C" {
void rimo_val_free(int handle) noexcept;
int rimo_val_copy(int handle) noexcept;
int rimo_val_global(const char *name, std::size_t length) noexcept;
int rimo_val_object() noexcept;
int rimo_val_string(const char *text, std::size_t length) noexcept;
int rimo_val_get(int object, const char *name, std::size_t length) noexcept;
int rimo_val_at(int object, int index) noexcept;
void rimo_val_set(int object, const char *name, std::size_t length, int value) noexcept;
int rimo_val_call(int object, const char *name, std::size_t length, bool result, int argc, int a, int b, int c, int d) noexcept;
int rimo_val_new(int constructor, int argument) noexcept;
double rimo_val_as_number(int handle) noexcept;
bool rimo_val_as_bool(int handle) noexcept;
char *rimo_val_as_string(int handle, int *length) noexcept;
bool rimo_val_strictly_equals(int a, int b) noexcept;
bool rimo_val_instance_of(int object, int constructor) noexcept;
void rimo_listen(int target, const char *type, std::size_t length, int id) noexcept;
void rimo_unlisten(int id) noexcept;
int rimo_page_error() noexcept;
void rimo_after_paint(int id) noexcept;
}

namespace rimo::web {

namespace {

// What the page threw that makes no text: the action boundary reports it as
// an error of unknown kind.
struct UnreadablePageError
{
};

} // namespace

void throwIfPageFailed()
{
    const val message(val::Handle{rimo_page_error()});
    if (message.isUndefined())
        return;
    if (message.isNull())
        throw UnreadablePageError();
    throw PageError(message.as<std::string>());
}

void dropPageError() noexcept
{
    const val message(val::Handle{rimo_page_error()});
}

val::val(std::string_view text) noexcept
    : m_handle(rimo_val_string(text.data(), text.size()))
{
}

val::val(const val &other) noexcept
    : m_handle(rimo_val_copy(other.m_handle))
{
}

val &val::operator=(const val &other) noexcept
{
    if (this != &other) {
        rimo_val_free(m_handle);
        m_handle = rimo_val_copy(other.m_handle);
    }
    return *this;
}

val &val::operator=(val &&other) noexcept
{
    if (this != &other) {
        rimo_val_free(m_handle);
        m_handle = other.m_handle;
        other.m_handle = Undefined;
    }
    return *this;
}

val::~val()
{
    rimo_val_free(m_handle);
}

val val::object() noexcept
{
    return val(Handle{rimo_val_object()});
}

val val::global(std::string_view name) noexcept
{
    return val(Handle{rimo_val_global(name.data(), name.size())});
}

val val::operator[](std::string_view name) const noexcept
{
    return val(Handle{rimo_val_get(m_handle, name.data(), name.size())});
}

val val::operator[](int index) const noexcept
{
    return val(Handle{rimo_val_at(m_handle, index)});
}

void val::set(std::string_view name, const val &value) const noexcept
{
    rimo_val_set(m_handle, name.data(), name.size(), value.m_handle);
}

int val::callMethod(std::string_view name, bool result, int count, int a, int b, int c, int d) const noexcept
{
    return rimo_val_call(m_handle, name.data(), name.size(), result, count, a, b, c, d);
}

val val::new_(const val &argument) const noexcept
{
    return val(Handle{rimo_val_new(m_handle, argument.m_handle)});
}

template <>
bool val::as<bool>() const
{
    return rimo_val_as_bool(m_handle);
}

template <>
double val::as<double>() const
{
    return rimo_val_as_number(m_handle);
}

template <>
int val::as<int>() const
{
    const double number = rimo_val_as_number(m_handle);
    if (!(number >= -2147483648.0 && number < 2147483648.0)) {
        throwIfPageFailed();
        throw std::range_error("a number of the page out of range");
    }
    return int(number);
}

template <>
std::string val::as<std::string>() const
{
    int length = 0;
    char *text = rimo_val_as_string(m_handle, &length);
    std::string result(text, std::size_t(length));
    std::free(text);
    return result;
}

bool val::isNull() const noexcept
{
    return m_handle == Null;
}

bool val::isUndefined() const noexcept
{
    return m_handle == Undefined;
}

bool val::strictlyEquals(const val &other) const noexcept
{
    return rimo_val_strictly_equals(m_handle, other.m_handle);
}

bool val::instanceof(const val &constructor) const noexcept
{
    return rimo_val_instance_of(m_handle, constructor.m_handle);
}

val document() noexcept
{
    return val::global("document");
}

val window() noexcept
{
    return val::global("window");
}

val elementById(std::string_view id) noexcept
{
    return document().call<val>("getElementById", val(id));
}

void setStyle(const val &element, std::string_view property, std::string_view value) noexcept
{
    element["style"].call("setProperty", val(property), val(value));
}

void setPixels(const val &element, std::string_view property, double pixels)
{
    setStyle(element, property, std::to_string(std::lround(pixels)) + "px");
}

void setAttribute(const val &element, std::string_view name, std::string_view value) noexcept
{
    element.call("setAttribute", val(name), val(value));
}

void setText(const val &element, std::string_view text) noexcept
{
    element.set("textContent", text);
}

std::string text(const val &element)
{
    return element["textContent"].as<std::string>();
}

std::string value(const val &field)
{
    return field["value"].as<std::string>();
}

void setValue(const val &field, std::string_view text) noexcept
{
    field.set("value", text);
}

void focusWithoutScrolling(const val &element) noexcept
{
    const val options = val::object();
    options.set("preventScroll", true);
    element.call("focus", options);
}

void focusInView(const val &element) noexcept
{
    focusWithoutScrolling(element);
    const val options = val::object();
    options.set("block", "nearest");
    options.set("inline", "nearest");
    element.call("scrollIntoView", options);
}

val copyOfTemplate(std::string_view id) noexcept
{
    return elementById(id)["content"]["firstElementChild"].call<val>("cloneNode", val(true));
}

void listen(const val &target, std::string_view type, int id) noexcept
{
    rimo_listen(target.m_handle, type.data(), type.size(), id);
}

void unlisten(int id) noexcept
{
    rimo_unlisten(id);
}

void afterPaint(int id) noexcept
{
    rimo_after_paint(id);
}

} // namespace rimo::web
