#pragma once

// What screen readers are told. Active Accessibility names an edit control
// after the static text just before it in the stacking order, which the
// layouts' stacking (every field above every label) does not give; a form is
// a dialog, whose texts a screen reader reads as it opens. A window answers
// for itself with the system's own accessible object but for its name and
// role, on every system (accessibility.cpp says why). The play window's state
// is a live region's, announced after each action.

#include <windows.h>

#include <string>
#include <string_view>

namespace rimo::win32 {

class Application;

// What a screen reader is told of a window beyond what the system says: a
// name, a role (an ROLE_SYSTEM_ value), or both; none where empty or 0.
struct Annotation
{
    std::wstring name;
    LONG role = 0;
};

void annotateForScreenReaders(Application &application, HWND window, const Annotation &annotation);
void nameForScreenReaders(Application &application, HWND control, std::string_view name);

// A label a screen reader reads out, politely, when it says it changed.
void makeLiveRegion(HWND label);
// Gives the live region `text` and tells screen readers: by the live
// region's event, and by UI Automation's notification where Windows has it.
void announce(HWND liveRegion, std::string_view text);

} // namespace rimo::win32
