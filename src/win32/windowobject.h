#pragma once

#include <windows.h>

namespace rimo::win32 {

// The C++ object behind a window of a class this program registers: handed
// over in CreateWindowEx's last argument and kept in the window's user data,
// from which the object takes itself off before it goes. Null for the
// messages a window gets before WM_NCCREATE, and after.
template<typename Object>
Object *windowObject(HWND window, UINT message, LPARAM lParam)
{
    if (message != WM_NCCREATE)
        return reinterpret_cast<Object *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    auto *object = static_cast<Object *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    return object;
}

// The window procedure of a class whose every window belongs to an Object:
// the object learns its window (`m_window`) on WM_NCCREATE and lets go of it
// on WM_NCDESTROY, after which no message reaches it; every message between
// goes to Object::handle through Object::guard, so that no exception leaves
// it into the window system.
template<typename Object>
LRESULT CALLBACK objectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Object *object = windowObject<Object>(window, message, lParam);
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE)
        object->m_window = window;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        object->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return object->guard([&] { return object->handle(message, wParam, lParam); });
}

} // namespace rimo::win32
