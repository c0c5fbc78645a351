#include "form.h"

#include "accessibility.h"
#include "application.h"
#include "dpi.h"
#include "texts.h"
#include "utf16.h"
#include "windowobject.h"

#include <oleacc.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace rimo::win32 {

namespace {

using rimo::ControlKind;
using rimo::ControlLayout;
using rimo::FormLayout;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW;

// A control's text colour: its own, or the default.
COLORREF textColour(const ControlLayout *control)
{
    if (!control || !control->colour)
        return Black;
    return RGB(control->colour->red, control->colour->green, control->colour->blue);
}

RECT rectInParent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

} // namespace

Form::Form(Application &application, const rimo::FormLayout &layout)
    : m_application(application)
    , m_layout(layout)
    , m_className(widen(layout.className))
    , m_fonts(layout)
    , m_keyboard(application)
{
}

void Form::create(POINT position)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = objectWindowProc<Form>;
    windowClass.hInstance = m_application.instance();
    // No icon of its own: the application's.
    windowClass.hIcon = m_application.icon();
    windowClass.hIconSm = m_application.smallIcon();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(
        RGB(m_layout.background.red, m_layout.background.green, m_layout.background.blue));
    windowClass.lpszClassName = m_className.c_str();
    if (!RegisterClassExW(&windowClass)) {
        DeleteObject(windowClass.hbrBackground);
        throw std::runtime_error("cannot register the window class");
    }
    m_background = windowClass.hbrBackground;

    // At the system's DPI first; a window that opens on a monitor of
    // another one is laid out again for it at once.
    m_dpi = systemDpi();
    static_cast<void>(m_fonts.setDpi(m_dpi)); // no font made yet
    const SIZE frame = frameSize(m_layout, m_dpi);
    CreateWindowExW(0, m_className.c_str(), widen(m_layout.caption).c_str(), FrameStyle, position.x, position.y,
                    frame.cx, frame.cy, m_application.handle(), nullptr, m_application.instance(), this);
    if (!m_window)
        throw std::runtime_error("cannot create a window");
    m_application.giveIcons(m_window);
    m_keyboard.setForm(m_window, m_layout);
    followContrast();
    createControls();
    // A dialog: a screen reader reads its texts as it opens.
    annotateForScreenReaders(m_application, m_window, {{}, ROLE_SYSTEM_DIALOG});
    // Laid out again at the monitor's DPI, and sized again in any case: the
    // window system limited the size to the screen's before this form took
    // the window's messages.
    applyDpi(dpiOf(m_window), nullptr);
}

HBRUSH Form::background() const
{
    return m_highContrast ? GetSysColorBrush(COLOR_WINDOW) : m_background;
}

namespace {

bool highContrastOn()
{
#ifdef RIMO_TEST_HOOKS
    // Test builds only: Wine has no High Contrast; RIMO_TEST_HIGH_CONTRAST
    // stands for it.
    if (_wgetenv(L"RIMO_TEST_HIGH_CONTRAST"))
        return true;
#endif
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0)
        && (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

} // namespace

void Form::followContrast()
{
    const bool high = highContrastOn();
    if (high == m_highContrast && m_window)
        return;
    m_highContrast = high;
    if (m_window)
        RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form::placeOnWorkArea(POINT wanted)
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromPoint(wanted, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const rimo::Point placed = rimo::placeWithin({wanted.x, wanted.y}, areaOf(frame).size, areaOf(monitor.rcWork));
    SetWindowPos(m_window, nullptr, placed.x, placed.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::applyDpi(UINT dpi, const RECT *suggested)
{
    m_dpi = dpi;
    // The controls hold the old fonts until each is given its new one.
    const LayoutFonts::Retired old = m_fonts.setDpi(dpi);
    for (const ControlLayout &entry : m_layout.controls) {
        HWND window = control(entry.id);
        const Rect &rect = entry.rect;
        SetWindowPos(window, nullptr, scaled(rect.left, dpi), scaled(rect.top, dpi), scaled(rect.width, dpi),
                     scaled(rect.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.fontFor(entry)), TRUE);
        if (entry.kind == ControlKind::Label)
            fitLabel(window);
    }
    if (suggested) {
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        const SIZE frame = frameSize(m_layout, dpi);
        SetWindowPos(m_window, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(m_window, nullptr, TRUE);
}

Form::~Form()
{
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
    UnregisterClassW(m_className.c_str(), m_application.instance());
}

SIZE Form::frameSize(const rimo::FormLayout &layout, UINT dpi)
{
    return frameFor({scaled(layout.clientWidth, dpi), scaled(layout.clientHeight, dpi)}, FrameStyle, dpi);
}

bool Form::isForm(HWND window)
{
    // The class's own procedure: subclassing a window changes the window's.
    return window && GetClassLongPtrW(window, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(&objectWindowProc<Form>);
}

void Form::createControls()
{
    for (const ControlLayout &control : m_layout.controls) {
        const wchar_t *windowClass = L"STATIC";
        DWORD style = WS_CHILD | (control.visible ? WS_VISIBLE : 0);
        DWORD exStyle = 0;
        switch (control.kind) {
        case ControlKind::Button:
            // A standard push button, drawn in the system's colours: Move's
            // red caption in the layout does not show here.
            windowClass = L"BUTTON";
            style |= BS_PUSHBUTTON;
            break;
        case ControlKind::Edit:
            windowClass = L"EDIT";
            style |= ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Label:
            // No prefix characters, and lines break only where the text does.
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        }
        if (control.tabOrder >= 0)
            style |= WS_TABSTOP;

        const std::string text = control.lines.empty() ? std::string(control.text) : joinLines(control.lines, "\r\n");
        const Rect &rect = control.rect;
        HWND window = CreateWindowExW(exStyle, windowClass, widen(text).c_str(), style, scaled(rect.left, m_dpi),
                                      scaled(rect.top, m_dpi), scaled(rect.width, m_dpi),
                                      scaled(rect.height, m_dpi), m_window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                      m_application.instance(), nullptr);
        if (!window)
            throw std::runtime_error("cannot create a control");
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts.fontFor(control)), FALSE);

        switch (control.kind) {
        case ControlKind::Edit:
            SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit of its own
            m_keyboard.attachField(window);
            break;
        case ControlKind::Button:
            m_keyboard.attachButton(window);
            break;
        case ControlKind::Label:
            fitLabel(window);
            break;
        }
        if (!control.accessibleName.empty())
            nameForScreenReaders(m_application, window, control.accessibleName);
    }

    // Stacking, top to bottom: the tab stops in tab order (the dialog manager
    // follows this order for Tab), then the labels, a later one above an
    // earlier one. Fields and buttons always lie above labels.
    std::vector<const ControlLayout *> order = rimo::tabStops(m_layout);
    for (auto control = m_layout.controls.rbegin(); control != m_layout.controls.rend(); ++control)
        if (control->tabOrder < 0)
            order.push_back(&*control);
    for (const ControlLayout *control : order)
        SetWindowPos(this->control(control->id), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

const rimo::ControlLayout *Form::layoutOf(HWND control) const
{
    if (!control || GetParent(control) != m_window)
        return nullptr;
    const int id = GetDlgCtrlID(control);
    for (const ControlLayout &entry : m_layout.controls)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

std::string Form::text(int id) const
{
    return narrow(windowText(control(id)));
}

void Form::setText(int id, std::string_view text)
{
    SetWindowTextW(control(id), widen(text).c_str());
}

void Form::fitLabel(HWND label)
{
    const std::wstring text = windowText(label);
    HDC dc = GetDC(label);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &size, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::setControlText(rimo::ControlId id, std::string_view text)
{
    const rimo::ControlLayout *layout = rimo::controlOf(m_layout, id);
    if (layout && layout->kind == rimo::ControlKind::Label)
        setLabelText(id, text);
    else
        setText(id, text);
}

void Form::setLabelText(int id, std::string_view text)
{
    HWND label = control(id);
    RECT before = rectInParent(label);
    SetWindowTextW(label, widen(text).c_str());
    fitLabel(label);
    // A label paints no background: the window repaints what it covered and
    // covers now, then the labels draw their text over it.
    const RECT after = rectInParent(label);
    RECT both;
    UnionRect(&both, &before, &after);
    RedrawWindow(m_window, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form::setControlVisible(int id, bool visible)
{
    ShowWindow(control(id), visible ? SW_SHOWNA : SW_HIDE);
}

void Form::setControlEnabled(int id, bool enabled)
{
    m_keyboard.setEnabled(control(id), enabled);
}

void Form::runAction(const std::function<void()> &action)
{
    m_application.runAction(action);
}

template<typename Work>
LRESULT Form::guard(Work &&work) noexcept
{
    return m_application.guard(std::forward<Work>(work));
}

LRESULT Form::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handleMessage(message, wParam, lParam, result))
        return result;

    switch (message) {
    // The designed colours, or the system's where the player has turned
    // High Contrast on.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(m_window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background());
        return 1;
    }
    case WM_CTLCOLORSTATIC: {
        // Labels: their colour on no background of their own.
        const ControlLayout *entry = layoutOf(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, m_highContrast ? GetSysColor(COLOR_WINDOWTEXT) : textColour(entry));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_CTLCOLOREDIT: {
        const ControlLayout *entry = layoutOf(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, m_highContrast ? GetSysColor(COLOR_WINDOWTEXT) : textColour(entry));
        SetBkColor(dc, m_highContrast ? GetSysColor(COLOR_WINDOW) : White);
        return reinterpret_cast<LRESULT>(m_highContrast ? GetSysColorBrush(COLOR_WINDOW) : GetStockObject(WHITE_BRUSH));
    }
    case WM_CTLCOLORBTN:
        // The corners around a push button.
        return reinterpret_cast<LRESULT>(background());
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        followContrast();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            m_application.formActivated(m_window);
        m_keyboard.activate(wParam);
        return 0;
    case WM_COMMAND:
        if (m_keyboard.command(wParam))
            return 0;
        if (LOWORD(wParam) == rimo::Button1 && HIWORD(wParam) == BN_CLICKED) {
            // A disabled button still takes BM_CLICK, which is what a screen
            // reader's or an automation client's Invoke sends: it runs
            // nothing. (A form disabled under a message box runs nothing
            // either: the box's action is still running, and the action
            // boundary drops the click.)
            if (IsWindowEnabled(control(rimo::Button1)))
                Button1Click();
            return 0;
        }
        break;
    case DM_GETDEFID:
        return m_keyboard.defaultButton();
    case WM_GETMINMAXINFO: {
        // A window keeps its designed size where the screen is smaller (a
        // high scale on a small screen): the window system would otherwise
        // cut it to the screen's size, and cut off its lower controls.
        auto *limits = reinterpret_cast<MINMAXINFO *>(lParam);
        const SIZE frame = frameSize(m_layout, m_dpi);
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, frame.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, frame.cy);
        return 0;
    }
    case WM_DPICHANGED:
        // Moved to a monitor of another scale, or the scale changed: laid
        // out again at it, in the rectangle the system suggests.
        applyDpi(HIWORD(wParam), reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            const LRESULT result = DefWindowProcW(m_window, message, wParam, lParam);
            m_application.formMinimized(m_window);
            return result;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

} // namespace rimo::win32
