// Reads the game's windows from outside, as Windows automation would: run under
// Wine beside the game, it finds the windows by caption and prints what a
// player would see, one line per window or control, as key=value fields with
// the text last. It also does what a player does through the title bar and the
// clipboard.
//
//   probe windows                     both game windows: state, frame, client area,
//                                     the work area of their monitor
//   probe controls CAPTION            each control of a window, in stacking order
//   probe focus                       the window and control with the keyboard focus
//   probe box                         the open message box: text, buttons, icon
//   probe settext CAPTION ID COUNT C  sets a control's text to COUNT times C
//   probe clipboard COUNT TEXT        puts COUNT times TEXT on the clipboard
//   probe syscommand CAPTION minimize|restore|close
//                                     what the title bar's buttons do
//   probe taskbar                     the game's windows that have a task-bar
//                                     button by the shell's rule, and every
//                                     top-level window of the game
//   probe taskbar minimize|restore|close
//                                     what the task-bar button and its menu do
//   probe name CAPTION ID             a control's name, as a screen reader reads
//                                     it through Active Accessibility
//   probe fits CAPTION                each visible label: inside the client area?
//   probe pasteboard                  the text on the clipboard
//   probe invoke CAPTION ID           what an automation client's Invoke of a
//                                     button sends: BM_CLICK, whatever the
//                                     window's state
//   probe copy CAPTION ID             a field copies its whole text (WM_COPY):
//                                     the game's own window puts it on the
//                                     clipboard
//   probe interfaces CAPTION ID       which interfaces a control's accessible
//                                     object answers besides IAccessible
//   probe role CAPTION                a window's role, as a screen reader reads it
//   probe liveregions SECONDS         the live regions the game says changed, with
//                                     their names, while it listens
//   probe pixel X Y                   a point of the screen's colour
//   probe thumbnail                   asks the window with the task-bar button
//                                     for its thumbnail and Peek picture
//   probe summary PACKAGE             an installer package's summary as Windows
//                                     reads it: subject, keywords, comments,
//                                     template (PACKAGE: a Windows path)
//
// Rectangles are x,y,width,height: a control's relative to its window's client
// area; a window's frame and client area on the screen.

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <oleacc.h>
#include <ole2.h>
#include <servprov.h>
#include <msi.h>
#include <msiquery.h>

#include "utf16.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using rimo::win32::narrow;
using rimo::win32::widen;

// Bytes straight to standard output: the test reads UTF-8 from a pipe.
void out(const std::string &line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), DWORD(text.size()), &written, nullptr);
}

// A text on one line: backslash, CR and LF escaped.
std::string escaped(const std::wstring &text)
{
    std::string result;
    for (char c : narrow(text)) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\r')
            result += "\\r";
        else if (c == '\n')
            result += "\\n";
        else
            result += c;
    }
    return result;
}

// The text a window holds, asked of the window itself: an edit control's text
// lives in the control, which GetWindowText does not ask across processes.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 20000, &length))
        return L"<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        20000, &copied);
    text.resize(copied);
    return text;
}

std::string className(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return narrow(name);
}

std::string rect(const RECT &r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + ","
        + std::to_string(r.bottom - r.top);
}

// A window that a command needs is not there.
struct Missing
{
    std::string what;
};

HWND findWindow(const char *caption)
{
    HWND window = FindWindowW(nullptr, widen(caption).c_str());
    if (!window)
        throw Missing{std::string("no window ") + caption};
    return window;
}

int windows()
{
    for (const char *caption : {"Гра Рімо", "Гра Рімо продовження"}) {
        HWND window = FindWindowW(nullptr, widen(caption).c_str());
        if (!window) {
            out(std::string("window missing caption=") + caption);
            continue;
        }
        RECT frame;
        GetWindowRect(window, &frame);
        RECT client;
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        OffsetRect(&client, origin.x, origin.y);
        HWND owner = GetWindow(window, GW_OWNER);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        out("window class=" + className(window) + " visible=" + std::to_string(IsWindowVisible(window) ? 1 : 0)
            + " iconic=" + std::to_string(IsIconic(window) ? 1 : 0)
            + " enabled=" + std::to_string(IsWindowEnabled(window) ? 1 : 0)
            + " foreground=" + std::to_string(GetForegroundWindow() == window ? 1 : 0)
            + " owner=" + (owner ? className(owner) : std::string("none")) + " frame=" + rect(frame)
            + " client=" + rect(client) + " workarea=" + rect(monitor.rcWork) + " caption=" + escaped(textOf(window)));
    }
    return 0;
}

int controls(const char *caption)
{
    HWND window = findWindow(caption);
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&r), 2);
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        std::string line = "control id=" + std::to_string(GetDlgCtrlID(control)) + " class=" + className(control)
            + " rect=" + rect(r) + " visible=" + std::to_string((style & WS_VISIBLE) ? 1 : 0)
            + " enabled=" + std::to_string(IsWindowEnabled(control) ? 1 : 0)
            + " tabstop=" + std::to_string((style & WS_TABSTOP) ? 1 : 0);
        if (className(control) == "Button") // drawn as the default button
            line += " default=" + std::to_string((style & 0x0F) == BS_DEFPUSHBUTTON ? 1 : 0);
        const std::wstring text = textOf(control);
        // A long text by its length and ends.
        if (text.size() > 1000)
            line += " length=" + std::to_string(text.size()) + " text=" + escaped(text.substr(0, 20)) + "..."
                + escaped(text.substr(text.size() - 20));
        else
            line += " length=" + std::to_string(text.size()) + " text=" + escaped(text);
        out(line);
    }
    return 0;
}

int focus()
{
    HWND setup = findWindow("Гра Рімо");
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(setup, nullptr), &info)) {
        out("focus none");
        return 0;
    }
    HWND focused = info.hwndFocus;
    HWND top = focused ? GetAncestor(focused, GA_ROOT) : nullptr;
    std::string line = "focus window=" + (top ? escaped(textOf(top)) : std::string("none"))
        + " control=" + std::to_string(focused && focused != top ? GetDlgCtrlID(focused) : 0);
    if (focused && className(focused) == "Edit") {
        DWORD_PTR selection = 0;
        SendMessageTimeoutW(focused, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
        line += " selection=" + std::to_string(LOWORD(selection)) + "," + std::to_string(HIWORD(selection));
    }
    out(line);
    return 0;
}

SIZE needed(HFONT font, const std::wstring &text, int width);
std::wstring visualFirstLine(HFONT font, const std::wstring &text);
DWORD gameThread();

struct Box
{
    HWND window = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM data)
{
    if (className(window) == "#32770" && IsWindowVisible(window)) {
        reinterpret_cast<Box *>(data)->window = window;
        return FALSE;
    }
    return TRUE;
}

int box()
{
    HWND setup = findWindow("Гра Рімо");
    const DWORD thread = GetWindowThreadProcessId(setup, nullptr);
    Box found;
    EnumThreadWindows(thread, findBox, reinterpret_cast<LPARAM>(&found));
    if (!found.window) {
        out("box none");
        return 1;
    }
    RECT frame;
    GetWindowRect(found.window, &frame);
    HWND owner = GetWindow(found.window, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(found.window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT client;
    GetClientRect(found.window, &client);
    MapWindowPoints(found.window, nullptr, reinterpret_cast<POINT *>(&client), 2);
    out("box frame=" + rect(frame) + " client=" + rect(client) + " screen=" + rect(monitor.rcMonitor)
        + " owner=" + (owner ? className(owner) : std::string("none"))
        + " foreground=" + std::to_string(GetForegroundWindow() == found.window ? 1 : 0)
        + " title=" + escaped(textOf(found.window)));
    for (HWND control = GetWindow(found.window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        const std::string kind = className(control);
        RECT r;
        GetWindowRect(control, &r);
        if (kind == "Button")
            out("button id=" + std::to_string(GetDlgCtrlID(control)) + " screen=" + rect(r)
                + " default=" + std::to_string((style & 0x0F) == BS_DEFPUSHBUTTON ? 1 : 0)
                + " text=" + escaped(textOf(control)));
        else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            DWORD_PTR icon = 0;
            SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
            if (icon)
                out("icon");
        }
        else if (kind == "Static") {
            // Where the text lies on the screen, and the room it needs at the
            // width it has, in the message font the box uses.
            const std::wstring text = textOf(control);
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
            const SIZE room = needed(font, text, r.right - r.left);
            const std::wstring visual = visualFirstLine(font, text);
            DeleteObject(font);
            out("textrect screen=" + rect(r) + " needs=" + std::to_string(room.cx) + "x" + std::to_string(room.cy));
            // As the player reads it: without the invisible break points and
            // the directional marks that set typed text apart (counted apart:
            // isolates, embeddings and overrides, their pops, and
            // left-to-right marks).
            std::wstring plain;
            int isolates = 0;
            int embeddings = 0;
            int pops = 0;
            int marks = 0;
            for (wchar_t c : text) {
                const bool isolate = c >= L'\u2066' && c <= L'\u2069';
                const bool embedding = c == L'\u202A' || c == L'\u202B' || c == L'\u202D' || c == L'\u202E';
                isolates += isolate ? 1 : 0;
                embeddings += embedding ? 1 : 0;
                pops += c == L'\u202C' ? 1 : 0;
                marks += c == L'\u200E' ? 1 : 0;
                if (c != L'\u200B' && c != L'\u200E' && c != L'\u202C' && !isolate && !embedding)
                    plain += c;
            }
            out("marks isolates=" + std::to_string(isolates) + " embeddings=" + std::to_string(embeddings)
                + " pops=" + std::to_string(pops) + " ltr=" + std::to_string(marks));
            out("text " + escaped(plain));
            out("visual " + escaped(visual));
        }
    }
    return 0;
}

// The game's thread, found by its setup window.
DWORD gameThread()
{
    return GetWindowThreadProcessId(findWindow("Гра Рімо"), nullptr);
}

BOOL CALLBACK collect(HWND window, LPARAM data)
{
    reinterpret_cast<std::vector<HWND> *>(data)->push_back(window);
    return TRUE;
}

std::vector<HWND> topLevelWindows()
{
    std::vector<HWND> windows;
    EnumThreadWindows(gameThread(), collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The shell's rule for a task-bar button: a visible window that is owned by
// no one and is not a tool window, or one that asks for a button.
bool hasTaskBarButton(HWND window)
{
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (!IsWindowVisible(window))
        return false;
    if (exStyle & WS_EX_APPWINDOW)
        return true;
    return !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
}

// The icon the shell shows for a window: its own, else its class's.
bool hasIcon(HWND window, bool small)
{
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(window, WM_GETICON, small ? ICON_SMALL2 : ICON_BIG, 0, SMTO_ABORTIFHUNG, 5000, &icon);
    if (!icon)
        icon = GetClassLongPtrW(window, small ? GCLP_HICONSM : GCLP_HICON);
    return icon != 0;
}

int taskBar()
{
    for (HWND window : topLevelWindows()) {
        HWND owner = GetWindow(window, GW_OWNER);
        out(std::string(hasTaskBarButton(window) ? "button" : "window") + " class=" + className(window)
            + " visible=" + std::to_string(IsWindowVisible(window) ? 1 : 0)
            + " iconic=" + std::to_string(IsIconic(window) ? 1 : 0)
            + " owner=" + (owner ? className(owner) : std::string("none"))
            + " icon=" + std::to_string(hasIcon(window, false) ? 1 : 0)
            + " smallicon=" + std::to_string(hasIcon(window, true) ? 1 : 0) + " caption=" + escaped(textOf(window)));
    }
    return 0;
}

// What the window manager asks of the window with the task-bar button for a
// thumbnail (at most 200 by 120) and for Peek; answered, the window is alive.
int thumbnail()
{
    for (HWND window : topLevelWindows()) {
        if (!hasTaskBarButton(window))
            continue;
        DWORD_PTR result = 0;
        const bool answered
            = SendMessageTimeoutW(window, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(120, 200), SMTO_ABORTIFHUNG, 5000,
                                  &result)
            && SendMessageTimeoutW(window, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
        out(answered ? "thumbnail answered" : "thumbnail unanswered");
        return answered ? 0 : 1;
    }
    out("no task-bar button");
    return 1;
}

int taskBarCommand(const std::string &command)
{
    for (HWND window : topLevelWindows()) {
        if (!hasTaskBarButton(window))
            continue;
        const WPARAM code = command == "minimize" ? SC_MINIMIZE : command == "restore" ? SC_RESTORE : SC_CLOSE;
        return PostMessageW(window, WM_SYSCOMMAND, code, 0) ? 0 : 1;
    }
    out("no task-bar button");
    return 1;
}

int accessibleName(const char *caption, int id)
{
    HWND control = GetDlgItem(findWindow(caption), id);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    IAccessible *accessible = nullptr;
    HRESULT result = AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void **>(&accessible));
    if (FAILED(result) || !accessible) {
        out("name error=" + std::to_string(static_cast<unsigned long>(result)));
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    result = accessible->get_accName(self, &name);
    out("name " + (name ? escaped(std::wstring(name, SysStringLen(name))) : std::string("<none>")));
    if (name)
        SysFreeString(name);
    accessible->Release();
    CoUninitialize();
    return SUCCEEDED(result) ? 0 : 1;
}

// A window's role, as a screen reader reads it through Active Accessibility.
// A window's own accessible object, as a screen reader asks for it; null
// (and COM not started) where there is none.
static IAccessible *clientAccessible(HWND window)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return nullptr;
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&accessible))))
        return nullptr;
    return accessible;
}

int accessibleRole(const char *caption)
{
    IAccessible *accessible = clientAccessible(findWindow(caption));
    if (!accessible) {
        out("role none");
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const HRESULT result = accessible->get_accRole(self, &role);
    out("role " + std::to_string(role.vt == VT_I4 ? role.lVal : -1));
    VariantClear(&role);
    accessible->Release();
    CoUninitialize();
    return SUCCEEDED(result) ? 0 : 1;
}

// The live regions the game says changed, while the probe listens, each with
// its name as a screen reader reads it then.
constexpr DWORD LiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED
void CALLBACK liveRegionChanged(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    IAccessible *accessible = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, &accessible, &which)) || !accessible) {
        out("liveregion unreadable");
        return;
    }
    BSTR name = nullptr;
    accessible->get_accName(which, &name);
    out("liveregion id=" + std::to_string(GetDlgCtrlID(window)) + " name="
        + (name ? escaped(std::wstring(name, SysStringLen(name))) : std::string("<none>")));
    if (name)
        SysFreeString(name);
    VariantClear(&which);
    accessible->Release();
}

int listenToLiveRegions(int seconds)
{
    DWORD process = 0;
    GetWindowThreadProcessId(findWindow("Гра Рімо"), &process);
    if (!process || FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    HWINEVENTHOOK hook = SetWinEventHook(LiveRegionChanged, LiveRegionChanged, nullptr, liveRegionChanged, process, 0,
                                         WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return 1;
    out("listening");
    const DWORD until = GetTickCount() + DWORD(seconds) * 1000;
    while (GetTickCount() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    CoUninitialize();
    return 0;
}

// A point of the screen's colour, as r,g,b.
int pixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    out("pixel " + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + ","
        + std::to_string(GetBValue(colour)));
    return colour == CLR_INVALID ? 1 : 0;
}

// The first line of a text in the order its characters are drawn, left to
// right, as the window system reorders a left-to-right paragraph with its
// directional marks; the marks and break points themselves left out.
std::wstring visualFirstLine(HFONT font, const std::wstring &text)
{
    const std::wstring line = text.substr(0, text.find(L'\n'));
    if (line.empty())
        return {};
    std::wstring visual(line.size() + 1, L'\0');
    GCP_RESULTSW result{};
    result.lStructSize = sizeof result;
    result.lpOutString = visual.data();
    result.nGlyphs = UINT(line.size());
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    const DWORD drawn = GetCharacterPlacementW(dc, line.c_str(), int(line.size()), 0, &result, GCP_REORDER);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    if (!drawn)
        return L"<no order>";
    std::wstring shown;
    for (wchar_t c : visual)
        if (c && c != L'\u200B' && c != L'\u200E' && !(c >= L'\u202A' && c <= L'\u202E')
            && !(c >= L'\u2066' && c <= L'\u2069'))
            shown += c;
    return shown;
}

// The width and height a text needs in a font, lines broken at words within
// `width` when it is not 0.
SIZE needed(HFONT font, const std::wstring &text, int width)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &rect,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (width ? DT_WORDBREAK : 0));
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Each visible label of a window lies inside its client area. (A label sizes
// itself to its text in the game's own font, which no other process can read.)
int fits(const char *caption)
{
    HWND window = findWindow(caption);
    RECT client;
    GetClientRect(window, &client);
    int status = 0;
    for (HWND control = GetWindow(window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (className(control) != "Static" || !(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&r), 2);
        const bool inside = r.left >= client.left && r.top >= client.top && r.right <= client.right
            && r.bottom <= client.bottom;
        out("label id=" + std::to_string(GetDlgCtrlID(control)) + " rect=" + rect(r)
            + " inside=" + (inside ? "1" : "0"));
        if (!inside)
            status = 1;
    }
    return status;
}

int pasteboard()
{
    if (!OpenClipboard(nullptr))
        return 1;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *copied = static_cast<const wchar_t *>(GlobalLock(data))) {
            text = copied;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    std::size_t breaks = 0;
    for (wchar_t c : text)
        breaks += c == L'\u200B' ? 1 : 0;
    out("pasteboard length=" + std::to_string(text.size()) + " breaks=" + std::to_string(breaks) + " text="
        + escaped(text));
    return 0;
}

int setText(const char *caption, int id, int count, const char *piece)
{
    std::wstring text;
    const std::wstring wide = widen(piece);
    for (int i = 0; i < count; ++i)
        text += wide;
    HWND control = GetDlgItem(findWindow(caption), id);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                        &result);
    return result ? 0 : 1;
}

int clipboard(int count, const char *piece)
{
    std::wstring text;
    const std::wstring wide = widen(piece);
    for (int i = 0; i < count; ++i)
        text += wide;
    if (!OpenClipboard(nullptr))
        return 1;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *copy = static_cast<wchar_t *>(GlobalLock(memory));
    text.copy(copy, text.size());
    copy[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return 0;
}

int sysCommand(const char *caption, const std::string &command)
{
    const WPARAM code = command == "minimize" ? SC_MINIMIZE : command == "restore" ? SC_RESTORE : SC_CLOSE;
    return PostMessageW(findWindow(caption), WM_SYSCOMMAND, code, 0) ? 0 : 1;
}

// What the box's close button does.
int closeBox()
{
    Box found;
    EnumThreadWindows(gameThread(), findBox, reinterpret_cast<LPARAM>(&found));
    if (!found.window) {
        out("box none");
        return 1;
    }
    return PostMessageW(found.window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
}

int invoke(const char *caption, int id)
{
    return PostMessageW(GetDlgItem(findWindow(caption), id), BM_CLICK, 0, 0) ? 0 : 1;
}

int copy(const char *caption, int id)
{
    HWND field = GetDlgItem(findWindow(caption), id);
    DWORD_PTR result = 0;
    SendMessageTimeoutW(field, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &result);
    return SendMessageTimeoutW(field, WM_COPY, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) ? 0 : 1;
}

// The interfaces the system's own accessible object of an edit control
// answers, which a screen reader's UI Automation bridge asks for.
int interfaces(const char *caption, int id)
{
    IAccessible *accessible = clientAccessible(GetDlgItem(findWindow(caption), id));
    if (!accessible) {
        out("interfaces none");
        return 1;
    }
    std::string line = "interfaces";
    const std::pair<const char *, IID> asked[] = {{"IOleWindow", __uuidof(IOleWindow)},
                                                   {"IEnumVARIANT", __uuidof(IEnumVARIANT)},
                                                   {"IServiceProvider", __uuidof(IServiceProvider)}};
    for (const auto &[name, iid] : asked) {
        IUnknown *answer = nullptr;
        const bool answered = SUCCEEDED(accessible->QueryInterface(iid, reinterpret_cast<void **>(&answer))) && answer;
        if (answer)
            answer->Release();
        line += std::string(" ") + name + "=" + (answered ? "1" : "0");
    }
    out(line);
    accessible->Release();
    CoUninitialize();
    return 0;
}

int summary(const char *package)
{
    MSIHANDLE info = 0;
    if (MsiGetSummaryInformationW(0, widen(package).c_str(), 0, &info) != ERROR_SUCCESS)
        return 1;
    const std::pair<const char *, UINT> asked[] = {{"subject", 3}, {"keywords", 5}, {"comments", 6}, {"template", 7}};
    for (const auto &[name, property] : asked) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        wchar_t text[512] = {};
        DWORD size = 512;
        if (MsiSummaryInfoGetPropertyW(info, property, &type, &number, &time, text, &size) == ERROR_SUCCESS)
            out(std::string(name) + " " + escaped(text));
    }
    MsiCloseHandle(info);
    return 0;
}

int run(const std::vector<std::string> &args)
{
    const auto arg = [&](std::size_t i) { return i < args.size() ? args[i].c_str() : ""; };
    const std::string command = arg(0);
    if (command == "windows")
        return windows();
    if (command == "controls" && args.size() == 2)
        return controls(arg(1));
    if (command == "focus")
        return focus();
    if (command == "box" && args.size() == 1)
        return box();
    if (command == "box" && args.size() == 2 && args[1] == "close")
        return closeBox();
    if (command == "settext" && args.size() == 5)
        return setText(arg(1), std::atoi(arg(2)), std::atoi(arg(3)), arg(4));
    if (command == "clipboard" && args.size() == 3)
        return clipboard(std::atoi(arg(1)), arg(2));
    if (command == "syscommand" && args.size() == 3)
        return sysCommand(arg(1), arg(2));
    if (command == "taskbar" && args.size() == 1)
        return taskBar();
    if (command == "taskbar" && args.size() == 2)
        return taskBarCommand(arg(1));
    if (command == "name" && args.size() == 3)
        return accessibleName(arg(1), std::atoi(arg(2)));
    if (command == "fits" && args.size() == 2)
        return fits(arg(1));
    if (command == "pasteboard")
        return pasteboard();
    if (command == "invoke" && args.size() == 3)
        return invoke(arg(1), std::atoi(arg(2)));
    if (command == "copy" && args.size() == 3)
        return copy(arg(1), std::atoi(arg(2)));
    if (command == "interfaces" && args.size() == 3)
        return interfaces(arg(1), std::atoi(arg(2)));
    if (command == "thumbnail")
        return thumbnail();
    if (command == "role" && args.size() == 2)
        return accessibleRole(arg(1));
    if (command == "liveregions" && args.size() == 2)
        return listenToLiveRegions(std::atoi(arg(1)));
    if (command == "pixel" && args.size() == 3)
        return pixel(std::atoi(arg(1)), std::atoi(arg(2)));
    if (command == "summary" && args.size() == 2)
        return summary(arg(1));
    out("usage: probe [serve] windows|controls|focus|box|settext|clipboard|syscommand|taskbar|name|fits|pasteboard|invoke|copy|interfaces|thumbnail|summary|role|liveregions|pixel ...");
    return 2;
}

int runCaught(const std::vector<std::string> &args)
{
    try {
        return run(args);
    } catch (const Missing &missing) {
        out(missing.what);
        return 1;
    }
}

// One command a line on standard input, its arguments apart by tabs; each
// answer ends with a line of its own: the record separator and the status.
// Starting Wine once for all the commands of a test saves a tenth of a second
// on each.
int serve()
{
    std::string line;
    char c = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1) {
        if (c == '\r')
            continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        std::vector<std::string> args;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            args.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        args.push_back(line.substr(start));
        line.clear();
        const int status = runCaught(args);
        std::string end(1, '\x1e');
        end += std::to_string(status);
        out(end);
    }
    return 0;
}

} // namespace

// Reads and sends coordinates in the screen's own pixels, as automation tools
// do: a program that is not DPI-aware is given them scaled (by Windows, and by
// Wine 10).
static void beDpiAware()
{
    using SetContext = BOOL(WINAPI *)(HANDLE);
    const FARPROC proc = GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
    const auto setContext = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(proc));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, Windows 10 1703 and later.
    if (!setContext || !setContext(reinterpret_cast<HANDLE>(-4)))
        SetProcessDPIAware();
}

int wmain(int argc, wchar_t *argv[])
{
    beDpiAware();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(narrow(argv[i]));
    if (args.size() == 1 && args[0] == "serve")
        return serve();
    return runCaught(args);
}
