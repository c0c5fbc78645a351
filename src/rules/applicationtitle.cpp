#include "applicationtitle.h"

#include "digits.h"

namespace rimo {

namespace {

// A URL's path segment as its characters: each "%" and two hexadecimal digits
// is the byte they spell (a letter beyond ASCII is several); any other "%"
// stays as it is.
std::string percentDecoded(std::string_view segment)
{
    std::string decoded;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const int high = segment[i] == '%' && i + 2 < segment.size() ? hexDigitValue(segment[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(segment[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += segment[i];
        }
    }
    return decoded;
}

} // namespace

std::string applicationTitle(std::string_view executablePath, PathStyle style)
{
    std::string_view path = executablePath;
    if (style == PathStyle::Url)
        path = path.substr(0, path.find_first_of("?#"));
    const std::string_view separators = style == PathStyle::Windows ? "/\\" : "/";
    if (const std::size_t slash = path.find_last_of(separators); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    else if (style == PathStyle::Windows && path.size() >= 2 && path[1] == ':'
             && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        path.remove_prefix(2); // "C:rimo.exe", relative to the drive's current folder
    std::string name = style == PathStyle::Url ? percentDecoded(path) : std::string(path);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

} // namespace rimo
