#pragma once

// UTF-16 at the Windows API, UTF-8 everywhere else.

#include <windows.h>

#include <string>
#include <string_view>

namespace rimo::win32 {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The text a window of this thread holds.
std::wstring windowText(HWND window);

} // namespace rimo::win32
