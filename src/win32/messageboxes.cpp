#include "messageboxes.h"

#include "form.h"
#include "texts.h"
#include "utf16.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rimo::win32 {

namespace {

constexpr wchar_t BreakOpportunity = L'\u200B';

struct Disabled
{
    HWND owner;
    std::vector<HWND> windows;
};

BOOL CALLBACK disableForm(HWND window, LPARAM data)
{
    auto *state = reinterpret_cast<Disabled *>(data);
    if (window != state->owner && Form::isForm(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        state->windows.push_back(window);
    }
    return TRUE;
}

int runBox(HWND owner, const std::wstring &title, std::string_view text, UINT type)
{
    Disabled disabled{owner, {}};
    EnumThreadWindows(GetCurrentThreadId(), disableForm, reinterpret_cast<LPARAM>(&disabled));
    const std::wstring shown = widen(breakableForDisplay(text));
    const int answer = MessageBoxW(owner, shown.c_str(), title.c_str(), type);
    for (HWND window : disabled.windows)
        EnableWindow(window, TRUE);
    return answer;
}

} // namespace

void showMessage(HWND owner, const std::wstring &title, std::string_view text)
{
    runBox(owner, title, text, MB_OK);
}

bool showErrorReport(HWND owner, const std::wstring &title, std::string_view report)
{
    return runBox(owner, title, report, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1) == IDOK;
}

void cleanCopiedBoxText()
{
    HWND owner = GetClipboardOwner();
    if (!owner || GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId())
        return;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
        return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *copied = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = copied;
            GlobalUnlock(data);
        }
    }
    const auto end = std::remove(text.begin(), text.end(), BreakOpportunity);
    if (end != text.end()) {
        text.erase(end, text.end());
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
            auto *copy = static_cast<wchar_t *>(GlobalLock(memory));
            std::copy(text.begin(), text.end(), copy);
            copy[text.size()] = L'\0';
            GlobalUnlock(memory);
            EmptyClipboard();
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        }
    }
    CloseClipboard();
}

} // namespace rimo::win32
