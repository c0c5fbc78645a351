#pragma once

#include <string>
#include <string_view>

namespace rimo {

// How a front-end's paths separate folders: Posix by '/', Windows by '/' or '\'
// (and a drive prefix such as "C:" before the first folder), a URL by '/' with
// its query ("?...") and fragment ("#...") not part of the path, and its
// name's letters percent-encoded.
enum class PathStyle { Posix, Windows, Url };

// The application title: the executable's file name without its folder and
// without its last extension (from the last full stop on), so "gra.rimo.v2.exe"
// is "gra.rimo.v2" and ".rimo" is "".
std::string applicationTitle(std::string_view executablePath, PathStyle style);

} // namespace rimo
