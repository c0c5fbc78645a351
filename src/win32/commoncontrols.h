#pragma once

// The common controls' calls the program makes: their registration and the
// subclassing of a control. comctl32.dll is no KnownDLL: imported
// statically, it would be loaded (and the DLLs it loads by name, uxtheme.dll
// say, looked for) before the program could keep DLLs to the system folder,
// so it is loaded when first needed, version 6 as the manifest asks, from
// the side-by-side store.

#include <windows.h>

#include <commctrl.h>

namespace rimo::win32 {

// Registers the standard controls' classes of version 6.
void initCommonControls();

BOOL setSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL removeSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT defaultSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace rimo::win32
