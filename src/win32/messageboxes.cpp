#include "messageboxes.h"

#include "form.h"
#include "linebreaks.h"
#include "errorreport.h"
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

// Opens the box over the form it belongs to (its frame here), not in the
// middle of the primary monitor: the window system places a box before it is
// first activated.
thread_local const RECT *placeOver = nullptr;

LRESULT CALLBACK placeBox(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    if (code == HCBT_ACTIVATE && placeOver) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            const RECT over = *placeOver;
            placeOver = nullptr;
            RECT frame;
            GetWindowRect(box, &frame);
            // Centred over its window, on the work area of that window's
            // monitor.
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (GetMonitorInfoW(MonitorFromRect(&over, MONITOR_DEFAULTTONEAREST), &monitor)) {
                const rimo::Point place
                    = rimo::placeOver(areaOf(over), areaOf(frame).size, areaOf(monitor.rcWork));
                SetWindowPos(box, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    // Other hooks of this thread (an input method's, an assistive
    // technology's) see every message too.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// While a box is open: its placing hook in place and the forms disabled. Both
// are given back when it goes, on every way out.
class OpenBox
{
public:
    OpenBox(HWND owner, HWND over)
        : m_disabled{owner}
    {
        if (over && IsWindowVisible(over) && !IsIconic(over) && GetWindowRect(over, &m_over)) {
            m_hook = SetWindowsHookExW(WH_CBT, placeBox, nullptr, GetCurrentThreadId());
            if (m_hook)
                placeOver = &m_over;
        }
        EnumThreadWindows(GetCurrentThreadId(), disableForm, reinterpret_cast<LPARAM>(&m_disabled));
    }
    ~OpenBox()
    {
        placeOver = nullptr;
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        for (std::size_t i = 0; i < m_disabled.count; ++i)
            EnableWindow(m_disabled.windows[i], TRUE);
    }
    OpenBox(const OpenBox &) = delete;
    OpenBox &operator=(const OpenBox &) = delete;

private:
    RECT m_over{};
    HHOOK m_hook = nullptr;
    Disabled m_disabled;
};

int runBox(HWND owner, HWND over, const std::wstring &title, std::string_view text, UINT type)
{
    // What may fail comes before anything is taken.
    const std::wstring shown = widen(breakableForDisplay(text));
    const OpenBox open(owner, over);
    return MessageBoxW(owner, shown.c_str(), title.c_str(), type);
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
