/*
 * Forwards four common-control calls to comctl32.dll through pointers looked up by name at run
 * time. Each function keeps its pointer in a local static, so the lookup runs once, at the first
 * call, and a null result is kept too. On null they do nothing, report FALSE or fall back to the
 * plain window procedure.
 */
#include "commoncontrols.h"

#include "systemlibrary.h"

namespace rimo::win32 {

namespace {

template<typename Function>
Function common(const char *name)
{
    return systemFunction<Function>(L"comctl32.dll", name);
}

} // namespace

void initCommonControls()
{
    using Init = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
    static const auto init = common<Init>("InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    if (init)
        init(&controls);
}

BOOL setSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data)
{
    using Set = BOOL(WINAPI *)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR);
    static const auto set = common<Set>("SetWindowSubclass");
    // A missing export gives FALSE, as a refused subclass does, so the caller tests one value.
    return set && set(window, procedure, id, data);
}

BOOL removeSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id)
{
    using Remove = BOOL(WINAPI *)(HWND, SUBCLASSPROC, UINT_PTR);
    static const auto remove = common<Remove>("RemoveWindowSubclass");
    return remove && remove(window, procedure, id);
}

LRESULT defaultSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only a subclassed control calls it: setSubclass found the DLL.
    using Default = LRESULT(WINAPI *)(HWND, UINT, WPARAM, LPARAM);
    static const auto pass = common<Default>("DefSubclassProc");
    return pass ? pass(window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

} // namespace rimo::win32
