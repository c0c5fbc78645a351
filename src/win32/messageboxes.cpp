#include "messageboxes.h"

#include "form.h"
#include "texts.h"
#include "utf16.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace rimo::win32 {

namespace {

// The forms a box disables: at most the program's two. A fixed array, so
// that nothing the system calls back can throw.
struct Disabled
{
    HWND owner;
    std::array<HWND, 8> windows{};
    std::size_t count = 0;
};

BOOL CALLBACK disableForm(HWND window, LPARAM data) noexcept
{
    auto *state = reinterpret_cast<Disabled *>(data);
    if (window != state->owner && state->count < state->windows.size() && Form::isForm(window)
        && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        state->windows[state->count++] = window;
    }
    return TRUE;
}

// Opens the box over the form it belongs to, not in the middle of the primary
// monitor: the window system places a box before it is first activated.
struct Placement
{
    HHOOK hook = nullptr;
    RECT over{};
};
thread_local Placement *placing = nullptr;

LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    Placement *placement = placing;
    if (!placement)
        return 0;
    const HHOOK hook = placement->hook;
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            placing = nullptr;
            RECT frame;
            GetWindowRect(box, &frame);
            const LONG width = frame.right - frame.left;
            const LONG height = frame.bottom - frame.top;
            const RECT &over = placement->over;
            LONG left = over.left + (over.right - over.left - width) / 2;
            LONG top = over.top + (over.bottom - over.top - height) / 2;
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor)) {
                const RECT &work = monitor.rcWork;
                left = std::max(work.left, std::min(left, work.right - width));
                top = std::max(work.top, std::min(top, work.bottom - height));
            }
            SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

int runBox(HWND owner, HWND over, const std::wstring &title, std::string_view text, UINT type)
{
    Placement placement;
    if (over && IsWindowVisible(over) && !IsIconic(over) && GetWindowRect(over, &placement.over)) {
        placement.hook = SetWindowsHookExW(WH_CBT, placeBox, nullptr, GetCurrentThreadId());
        if (placement.hook)
            placing = &placement;
    }
    Disabled disabled{owner};
    EnumThreadWindows(GetCurrentThreadId(), disableForm, reinterpret_cast<LPARAM>(&disabled));
    const std::wstring shown = widen(breakableForDisplay(text));
    const int answer = MessageBoxW(owner, shown.c_str(), title.c_str(), type);
    placing = nullptr;
    if (placement.hook)
        UnhookWindowsHookEx(placement.hook);
    for (std::size_t i = 0; i < disabled.count; ++i)
        EnableWindow(disabled.windows[i], TRUE);
    return answer;
}

} // namespace

void showMessage(HWND owner, HWND over, const std::wstring &title, std::string_view text)
{
    runBox(owner, over, title, text, MB_OK);
}

bool showErrorReport(HWND owner, HWND over, const std::wstring &title, std::string_view report)
{
    return runBox(owner, over, title, report, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1) == IDOK;
}

} // namespace rimo::win32
