#pragma once

// The edge to the page: the few things done to its elements, through embind.
// Texts go in and out as UTF-8 std::string (a const char * would be read as
// Latin-1).

#include <emscripten/val.h>

#include <string>
#include <string_view>

namespace rimo::web {

using emscripten::val;

val document();
val window();

// A new element of the page, not yet placed in it.
val createElement(std::string_view tag);
// The page's element of that id.
val elementById(std::string_view id);
// `property` as CSS spells it ("font-family"), with its value.
void setStyle(const val &element, std::string_view property, std::string_view value);
// Whole pixels: positions and sizes on the page are.
void setPixels(const val &element, std::string_view property, double pixels);
void setAttribute(const val &element, std::string_view name, std::string_view value);
void setText(val element, std::string_view text);
std::string text(const val &element);
std::string value(const val &field);
void setValue(val field, std::string_view text);

// Focuses an element without scrolling the page: where the windows lie is
// the application's.
void focusWithoutScrolling(const val &element);

// A CSS scaling transform.
std::string cssScale(double scale);

// Calls the application's event handler for `type` events on `element`; the
// handler finds what to do by the element's "data-rimo" key.
void listen(const val &element, std::string_view key, std::string_view type);

} // namespace rimo::web
