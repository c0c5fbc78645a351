#pragma once

// Names for screen readers. Active Accessibility names an edit control after
// the static text just before it in the stacking order, which the layouts'
// stacking (every field above every label) does not give. The name is given
// by Dynamic Annotation where the system has it; elsewhere the control
// answers for itself, with the system's own accessible object but for the
// name.

#include <windows.h>

#include <string_view>

namespace rimo::win32 {

class Application;

void nameForScreenReaders(Application &application, HWND control, std::string_view name);

} // namespace rimo::win32
