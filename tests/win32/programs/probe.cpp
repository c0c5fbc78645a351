// Reads the game's windows from outside, as Windows automation would: run under
// Wine beside the game, it finds the windows by caption and answers what a
// player would see, one JSON object a line, each with its "kind" (a window, a
// control, the focus, the box, ...), or {"kind":"error","message":...} when
// what a command needs is not there. It also does what a player does through
// the title bar and the clipboard.
//
//   probe windows [CAPTION...]        the game windows (by default both): found
//                                     or not, state, frame, client area, the work
//                                     area of their monitor
//   probe controls CAPTION            each control of a window, in stacking order
//   probe focus                       the window and control with the keyboard focus
//   probe box                         the open message box: text, buttons, icons
//   probe box close                   what the box's close button does
//   probe settext CAPTION ID COUNT C  sets a control's text to COUNT times C
//   probe clipboard COUNT TEXT        puts COUNT times TEXT on the clipboard
//   probe syscommand CAPTION minimize|restore|close
//                                     what the title bar's buttons do
//   probe taskbar                     every top-level window of the game, and
//                                     whether it has a task-bar button by the
//                                     shell's rule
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
//   probe serve                       the commands above, one a line on standard
//                                     input, arguments apart by tabs; each answer
//                                     ends with {"status":N}
//
// The exit status (in serve mode, the last line's) is 0 when the command did
// what it was asked and what it read was as it should be, else not 0.
// Rectangles are {"x","y","width","height"}: a control's relative to its
// window's client area; a window's frame and client area on the screen.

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
#include <initializer_list>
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

// A JSON string of UTF-8 text.
std::string quoted(const std::string &text)
{
    std::string result = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            result += '\\';
            result += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            result += escape;
        } else {
            result += char(c);
        }
    }
    return result + "\"";
}

std::string quoted(const std::wstring &text)
{
    return quoted(narrow(text));
}

std::string rect(const RECT &r);

// A JSON array of numbers, or of JSON texts.
std::string array(std::initializer_list<long> numbers)
{
    std::string result(1, '[');
    for (long number : numbers)
        result.append(result.size() > 1 ? "," : "").append(std::to_string(number));
    return result.append(1, ']');
}

std::string array(const std::vector<std::string> &items)
{
    std::string result(1, '[');
    for (const std::string &item : items)
        result.append(result.size() > 1 ? "," : "").append(item);
    return result.append(1, ']');
}

// One answer: a JSON object, its fields in the order they are added.
class Record
{
public:
    Record() = default; // an object within a record
    explicit Record(const char *kind) { add("kind", std::string(kind)); }
    Record &add(const char *key, const std::string &text) { return raw(key, quoted(text)); }
    Record &add(const char *key, const std::wstring &text) { return raw(key, quoted(text)); }
    Record &add(const char *key, const char *text) { return raw(key, quoted(std::string(text))); }
    Record &add(const char *key, long long number) { return raw(key, std::to_string(number)); }
    Record &add(const char *key, int number) { return raw(key, std::to_string(number)); }
    Record &add(const char *key, unsigned long number) { return raw(key, std::to_string(number)); }
    Record &flag(const char *key, bool on) { return raw(key, on ? "true" : "false"); }
    Record &add(const char *key, const RECT &r) { return raw(key, rect(r)); }
    Record &raw(const char *key, const std::string &json)
    {
        if (!body.empty())
            body += ',';
        body.append(quoted(std::string(key))).append(1, ':').append(json);
        return *this;
    }
    std::string json() const { return std::string(1, '{').append(body).append(1, '}'); }
    void print() const { out(json()); }

private:
    std::string body;
};

void error(const std::string &message)
{
    Record("error").add("message", message).print();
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
    return Record()
        .add("x", int(r.left))
        .add("y", int(r.top))
        .add("width", int(r.right - r.left))
        .add("height", int(r.bottom - r.top))
        .json();
}

// The class of a window's owner, or null.
std::string ownerClass(HWND window)
{
    HWND owner = GetWindow(window, GW_OWNER);
    return owner ? quoted(className(owner)) : std::string("null");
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

int windows(std::vector<std::string> captions)
{
    if (captions.empty())
        captions = {"Гра Рімо", "Гра Рімо продовження"};
    for (const std::string &caption : captions) {
        HWND window = FindWindowW(nullptr, widen(caption).c_str());
        if (!window) {
            Record("window").add("caption", caption).flag("found", false).print();
            continue;
        }
        RECT frame;
        GetWindowRect(window, &frame);
        RECT client;
        GetClientRect(window, &client);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        OffsetRect(&client, origin.x, origin.y);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
        Record("window")
            .add("caption", textOf(window))
            .flag("found", true)
            .add("class", className(window))
            .flag("visible", IsWindowVisible(window))
            .flag("iconic", IsIconic(window))
            .flag("enabled", IsWindowEnabled(window))
            .flag("foreground", GetForegroundWindow() == window)
            .raw("owner", ownerClass(window))
            .add("frame", frame)
            .add("client", client)
            .add("workarea", monitor.rcWork)
            .print();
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
        Record line("control");
        line.add("id", GetDlgCtrlID(control))
            .add("class", className(control))
            .add("rect", r)
            .flag("visible", style & WS_VISIBLE)
            .flag("enabled", IsWindowEnabled(control))
            .flag("tabstop", style & WS_TABSTOP);
        if (className(control) == "Button") // drawn as the default button
            line.flag("default", (style & 0x0F) == BS_DEFPUSHBUTTON);
        const std::wstring text = textOf(control);
        line.add("length", static_cast<unsigned long>(text.size()));
        // A long text by its ends.
        if (text.size() > 1000)
            line.add("text", text.substr(0, 20) + L"..." + text.substr(text.size() - 20)).flag("shortened", true);
        else
            line.add("text", text);
        line.print();
    }
    return 0;
}

int focus()
{
    HWND setup = findWindow("Гра Рімо");
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    Record line("focus");
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(setup, nullptr), &info)) {
        line.raw("window", "null").add("control", 0).print();
        return 0;
    }
    HWND focused = info.hwndFocus;
    HWND top = focused ? GetAncestor(focused, GA_ROOT) : nullptr;
    line.raw("window", top ? quoted(textOf(top)) : std::string("null"))
        .add("control", focused && focused != top ? GetDlgCtrlID(focused) : 0);
    if (focused && className(focused) == "Edit") {
        DWORD_PTR selection = 0;
        SendMessageTimeoutW(focused, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 5000, &selection);
        line.raw("selection", array({long(LOWORD(selection)), long(HIWORD(selection))}));
    }
    line.print();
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

// The box as one record: its frame, owner and title, its visible buttons
// ("buttons"), how many icons it shows ("icons"), and each text it shows
// ("texts"): where it lies, the room it needs, and how it reads.
int box()
{
    HWND setup = findWindow("Гра Рімо");
    const DWORD thread = GetWindowThreadProcessId(setup, nullptr);
    Box found;
    EnumThreadWindows(thread, findBox, reinterpret_cast<LPARAM>(&found));
    if (!found.window) {
        Record("box").flag("open", false).print();
        return 1;
    }
    RECT frame;
    GetWindowRect(found.window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(found.window, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT client;
    GetClientRect(found.window, &client);
    MapWindowPoints(found.window, nullptr, reinterpret_cast<POINT *>(&client), 2);
    Record answer("box");
    answer.flag("open", true)
        .add("frame", frame)
        .add("client", client)
        .add("screen", monitor.rcMonitor)
        .raw("owner", ownerClass(found.window))
        .flag("foreground", GetForegroundWindow() == found.window)
        .add("title", textOf(found.window));
    std::vector<std::string> buttons;
    std::vector<std::string> texts;
    int icons = 0;
    for (HWND control = GetWindow(found.window, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
        if (!(style & WS_VISIBLE))
            continue;
        const std::string kind = className(control);
        RECT r;
        GetWindowRect(control, &r);
        if (kind == "Button") {
            Record button("button");
            button.add("id", GetDlgCtrlID(control))
                .add("screen", r)
                .flag("default", (style & 0x0F) == BS_DEFPUSHBUTTON)
                .add("text", textOf(control));
            buttons.push_back(button.json());
        } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            DWORD_PTR icon = 0;
            SendMessageTimeoutW(control, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
            icons += icon ? 1 : 0;
        } else if (kind == "Static") {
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
            Record shown("text");
            shown.add("screen", r)
                .raw("needs", Record().add("width", int(room.cx)).add("height", int(room.cy)).json())
                .raw("marks", Record()
                                  .add("isolates", isolates)
                                  .add("embeddings", embeddings)
                                  .add("pops", pops)
                                  .add("ltr", marks)
                                  .json())
                .add("text", plain)
                .add("visual", visual);
            texts.push_back(shown.json());
        }
    }
    answer.raw("buttons", array(buttons)).add("icons", icons).raw("texts", array(texts)).print();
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
        Record("toplevel")
            .flag("button", hasTaskBarButton(window))
            .add("class", className(window))
            .flag("visible", IsWindowVisible(window))
            .flag("iconic", IsIconic(window))
            .raw("owner", ownerClass(window))
            .flag("icon", hasIcon(window, false))
            .flag("smallicon", hasIcon(window, true))
            .add("caption", textOf(window))
            .print();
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
        Record("thumbnail").flag("answered", answered).print();
        return answered ? 0 : 1;
    }
    error("no task-bar button");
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
    error("no task-bar button");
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
        Record("error").add("message", "no accessible object").add("hresult", static_cast<unsigned long>(result)).print();
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    result = accessible->get_accName(self, &name);
    Record("name").raw("name", name ? quoted(std::wstring(name, SysStringLen(name))) : std::string("null")).print();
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
        Record("role").raw("role", "null").print();
        return 1;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    const HRESULT result = accessible->get_accRole(self, &role);
    Record("role").raw("role", role.vt == VT_I4 ? std::to_string(role.lVal) : std::string("null")).print();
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
        Record("liveregion").flag("readable", false).print();
        return;
    }
    BSTR name = nullptr;
    accessible->get_accName(which, &name);
    Record("liveregion")
        .flag("readable", true)
        .add("id", GetDlgCtrlID(window))
        .raw("name", name ? quoted(std::wstring(name, SysStringLen(name))) : std::string("null"))
        .print();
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
    Record("listening").print();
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
    Record("pixel")
        .raw("colour", array({long(GetRValue(colour)), long(GetGValue(colour)), long(GetBValue(colour))}))
        .print();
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
        Record("label").add("id", GetDlgCtrlID(control)).add("rect", r).flag("inside", inside).print();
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
    Record("pasteboard")
        .add("length", static_cast<unsigned long>(text.size()))
        .add("breaks", static_cast<unsigned long>(breaks))
        .add("text", text)
        .print();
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
        Record("box").flag("open", false).print();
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
        error("no accessible object");
        return 1;
    }
    Record line("interfaces");
    const std::pair<const char *, IID> asked[] = {{"IOleWindow", __uuidof(IOleWindow)},
                                                   {"IEnumVARIANT", __uuidof(IEnumVARIANT)},
                                                   {"IServiceProvider", __uuidof(IServiceProvider)}};
    for (const auto &[name, iid] : asked) {
        IUnknown *answer = nullptr;
        const bool answered = SUCCEEDED(accessible->QueryInterface(iid, reinterpret_cast<void **>(&answer))) && answer;
        if (answer)
            answer->Release();
        line.flag(name, answered);
    }
    line.print();
    accessible->Release();
    CoUninitialize();
    return 0;
}

int summary(const char *package)
{
    MSIHANDLE info = 0;
    if (MsiGetSummaryInformationW(0, widen(package).c_str(), 0, &info) != ERROR_SUCCESS)
        return 1;
    Record answer("summary");
    const std::pair<const char *, UINT> asked[] = {{"subject", 3}, {"keywords", 5}, {"comments", 6}, {"template", 7}};
    for (const auto &[name, property] : asked) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        wchar_t text[512] = {};
        DWORD size = 512;
        if (MsiSummaryInfoGetPropertyW(info, property, &type, &number, &time, text, &size) == ERROR_SUCCESS)
            answer.add(name, std::wstring(text));
    }
    MsiCloseHandle(info);
    answer.print();
    return 0;
}

int run(const std::vector<std::string> &args)
{
    const auto arg = [&](std::size_t i) { return i < args.size() ? args[i].c_str() : ""; };
    const std::string command = arg(0);
    if (command == "windows")
        return windows({args.begin() + 1, args.end()});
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
    error("usage: probe [serve] windows|controls|focus|box|settext|clipboard|syscommand|taskbar|name|fits|pasteboard|invoke|copy|interfaces|thumbnail|summary|role|liveregions|pixel ...");
    return 2;
}

int runCaught(const std::vector<std::string> &args)
{
    try {
        return run(args);
    } catch (const Missing &missing) {
        error(missing.what);
        return 1;
    }
}

// One command a line on standard input, its arguments apart by tabs; each
// answer ends with a line of its own, {"status":N}, which no record is: a
// record always has a kind.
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
        Record end;
        end.add("status", status).print();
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
