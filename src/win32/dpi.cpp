/*
 * Answers DPI and frame-size questions with newer user32 calls where they exist and older ones
 * otherwise. Each pointer is looked up once and kept in a static. A window's DPI falls back to the
 * system's, which falls back to the screen's device context and then to DesignDpi.
 */
#include "dpi.h"

namespace rimo::win32 {

namespace {

// A user32 function that older Windows lacks, or null.
template<typename Function>
Function fromUser32(const char *name)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name))) : nullptr;
}

} // namespace

UINT systemDpi()
{
    using GetDpiForSystem = UINT(WINAPI *)();
    static const auto forSystem = fromUser32<GetDpiForSystem>("GetDpiForSystem");
    if (forSystem)
        return forSystem();
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : DesignDpi;
}

UINT dpiOf(HWND window)
{
    using GetDpiForWindow = UINT(WINAPI *)(HWND);
    static const auto forWindow = fromUser32<GetDpiForWindow>("GetDpiForWindow");
    if (forWindow && window)
        if (const UINT dpi = forWindow(window))
            return dpi;
    return systemDpi();
}

SIZE frameFor(SIZE client, DWORD style, UINT dpi)
{
    using AdjustForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = fromUser32<AdjustForDpi>("AdjustWindowRectExForDpi");
    // Adjusting pushes left and top below zero, so the size is taken from the difference of the
    // edges, not from right and bottom alone.
    RECT rect{0, 0, client.cx, client.cy};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, 0, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace rimo::win32
