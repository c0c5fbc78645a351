#pragma once

// Dots per inch, as a per-monitor aware program sees them: the stored layouts
// are in pixels of a 96 DPI screen, and every position, size and font height
// is drawn at the monitor's scale, so that the windows keep their designed
// size in logical pixels. Windows older than 10 (1607) has no per-monitor
// calls: there the system's DPI holds for every window.

#include <windows.h>

namespace rimo::win32 {

constexpr UINT DesignDpi = 96;

// The DPI of the system, or of the monitor a window is on.
UINT systemDpi();
UINT dpiOf(HWND window);

// Designed pixels at a DPI.
inline int scaled(int pixels, UINT dpi)
{
    return MulDiv(pixels, int(dpi), int(DesignDpi));
}

// The frame of a window of `style` whose client area is `client` at `dpi`.
SIZE frameFor(SIZE client, DWORD style, UINT dpi);

} // namespace rimo::win32
