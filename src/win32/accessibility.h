#pragma once

// Names for screen readers. Active Accessibility names an edit control after
// the static text just before it in the stacking order, which the layouts'
// stacking (every field above every label) does not give. A named control
// answers for itself instead: its accessible object is the system's own, but
// for the name.

#include <windows.h>

#include <string_view>

namespace rimo::win32 {

class Application;

void nameForScreenReaders(Application &application, HWND control, std::string_view name);

} // namespace rimo::win32
