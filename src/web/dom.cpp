#include "dom.h"

#include <cmath>

namespace rimo::web {

namespace {

val str(std::string_view text)
{
    return val(std::string(text));
}

} // namespace

val document()
{
    return val::global("document");
}

val window()
{
    return val::global("window");
}

val createElement(std::string_view tag)
{
    return document().call<val>("createElement", str(tag));
}

val elementById(std::string_view id)
{
    return document().call<val>("getElementById", str(id));
}

void setStyle(const val &element, std::string_view property, std::string_view value)
{
    element["style"].call<void>("setProperty", str(property), str(value));
}

void setPixels(const val &element, std::string_view property, double pixels)
{
    setStyle(element, property, std::to_string(std::lround(pixels)) + "px");
}

void setAttribute(const val &element, std::string_view name, std::string_view value)
{
    element.call<void>("setAttribute", str(name), str(value));
}

void setText(val element, std::string_view text)
{
    element.set("textContent", str(text));
}

std::string text(const val &element)
{
    return element["textContent"].as<std::string>();
}

std::string value(const val &field)
{
    return field["value"].as<std::string>();
}

void setValue(val field, std::string_view text)
{
    field.set("value", str(text));
}

void focusWithoutScrolling(const val &element)
{
    val options = val::object();
    options.set("preventScroll", true);
    element.call<void>("focus", options);
}

std::string cssScale(double scale)
{
    // Four decimals, without printf's floating-point formatting in the program.
    const long tenThousandths = std::lround(scale * 10000);
    std::string fraction = std::to_string(tenThousandths % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    return "scale(" + std::to_string(tenThousandths / 10000) + "." + fraction + ")";
}

void listen(const val &element, std::string_view key, std::string_view type)
{
    // The page itself (resizing) has no attributes: its key is implied.
    if (!element.instanceof(val::global("Window")))
        setAttribute(element, "data-rimo", key);
    element.call<void>("addEventListener", str(type), val::module_property("rimoEvent"));
}

} // namespace rimo::web
