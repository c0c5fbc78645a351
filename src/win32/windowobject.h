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

} // namespace rimo::win32
