#pragma once

// Text set into the page's markup, in an element or an attribute's quotes.

#include <string>
#include <string_view>

namespace rimo::web::pagegen {

// `text` with the characters markup gives a meaning to written as references.
std::string escaped(std::string_view text);

} // namespace rimo::web::pagegen
