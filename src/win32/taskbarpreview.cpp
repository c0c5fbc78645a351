/*
 * Draws a form into a bitmap and hands it to the desktop window manager on behalf of another
 * window. askForPreviews marks that window so that the manager requests pictures; sendThumbnail
 * and sendLivePreview supply them, both through pictureOf, the first scaled down to fit and the
 * second at full size with a position. Each function looks up its dwmapi.dll entry on its first
 * call and keeps the address in a static; where the entry is missing it returns without effect.
 */
#include "taskbarpreview.h"

#include "gdiobject.h"
#include "systemlibrary.h"

#include <algorithm>

namespace rimo::win32 {

namespace {

// The desktop window manager's calls, from dwmapi.dll (no KnownDLL).
constexpr DWORD ForceIconicRepresentation = 7; // DWMWA_FORCE_ICONIC_REPRESENTATION
constexpr DWORD HasIconicBitmap = 10;          // DWMWA_HAS_ICONIC_BITMAP

using SetAttribute = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
using SetThumbnail = HRESULT(WINAPI *)(HWND, HBITMAP, DWORD);
using SetLivePreview = HRESULT(WINAPI *)(HWND, HBITMAP, POINT *, DWORD);

// Nothing checks Function against the real export, so the aliases above must match the DLL's
// signatures. Null when the lookup fails, which callers test.
template<typename Function>
Function dwm(const char *name)
{
    return systemFunction<Function>(L"dwmapi.dll", name);
}

// A picture of `form`, frame and all, scaled to `width` by `height`: a
// 32-bit bitmap, opaque, as the window manager takes it.
GdiObject pictureOf(HWND form, int width, int height)
{
    RECT frame;
    if (!GetWindowRect(form, &frame) || width <= 0 || height <= 0)
        return nullptr;
    const int formWidth = frame.right - frame.left;
    const int formHeight = frame.bottom - frame.top;
    if (formWidth <= 0 || formHeight <= 0)
        return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HDC screen = GetDC(nullptr);
    GdiObject picture(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // PrintWindow does not scale, so the form is first drawn here at its own size and then
    // stretched into `picture`.
    GdiObject whole(CreateCompatibleBitmap(screen, formWidth, formHeight));
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (picture && whole && from && to) {
        // The earlier bitmaps are kept to be selected back below: GDI does not delete a bitmap
        // that is still selected into a device context.
        const HGDIOBJ previousFrom = SelectObject(from, whole.get());
        const HGDIOBJ previousTo = SelectObject(to, picture.get());
        PrintWindow(form, from, 0);
        SetStretchBltMode(to, HALFTONE);
        // Setting HALFTONE calls for resetting the brush origin afterwards, or the brush pattern
        // may be misaligned.
        SetBrushOrgEx(to, 0, 0, nullptr);
        StretchBlt(to, 0, 0, width, height, from, 0, 0, formWidth, formHeight, SRCCOPY);
        // GDI may batch its drawing; the flush completes it before the loop touches the pixels
        // directly.
        GdiFlush();
        // GDI leaves alpha at 0, which the window manager would draw clear.
        auto *pixel = static_cast<DWORD *>(bits);
        // Only the top byte changes: 0x00336699 becomes 0xFF336699.
        for (int i = 0; i < width * height; ++i)
            pixel[i] |= 0xFF000000u;
        SelectObject(to, previousTo);
        SelectObject(from, previousFrom);
    } else {
        picture.reset();
    }
    if (to)
        DeleteDC(to);
    if (from)
        DeleteDC(from);
    return picture;
}

} // namespace

void askForPreviews(HWND window)
{
    static const auto set = dwm<SetAttribute>("DwmSetWindowAttribute");
    if (!set)
        return;
    const BOOL yes = TRUE;
    set(window, ForceIconicRepresentation, &yes, sizeof yes);
    set(window, HasIconicBitmap, &yes, sizeof yes);
}

void sendThumbnail(HWND window, HWND form, int maxWidth, int maxHeight)
{
    static const auto setThumbnail = dwm<SetThumbnail>("DwmSetIconicThumbnail");
    RECT frame;
    if (!setThumbnail || !form || !GetWindowRect(form, &frame))
        return;
    // As large as fits, the form's proportions kept.
    const double width = std::max<LONG>(1, frame.right - frame.left);
    const double height = std::max<LONG>(1, frame.bottom - frame.top);
    // The tighter limit decides: a 400 by 300 form within 100 by 150 gives min(0.25, 0.5), so 100
    // by 75. The lower bound of 1 below keeps a very thin form from rounding to 0, which pictureOf
    // refuses.
    const double scale = std::min(maxWidth / width, maxHeight / height);
    const GdiObject picture = pictureOf(form, std::max(1, int(width * scale)), std::max(1, int(height * scale)));
    if (picture)
        setThumbnail(window, static_cast<HBITMAP>(picture.get()), 0);
}

void sendLivePreview(HWND window, HWND form)
{
    static const auto setLivePreview = dwm<SetLivePreview>("DwmSetIconicLivePreviewBitmap");
    RECT frame;
    // Becomes the client area's origin on the screen: with that at (100, 50) and the form at (300,
    // 200), the offset is (200, 150).
    POINT client{0, 0};
    if (!setLivePreview || !form || !GetWindowRect(form, &frame) || !ClientToScreen(window, &client))
        return;
    const GdiObject picture = pictureOf(form, frame.right - frame.left, frame.bottom - frame.top);
    // Where the form lies, from the application window's client area.
    POINT offset{frame.left - client.x, frame.top - client.y};
    if (picture)
        setLivePreview(window, static_cast<HBITMAP>(picture.get()), &offset, 0);
}

} // namespace rimo::win32
