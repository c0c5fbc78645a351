/*
 * Builds a top-level window with its controls from a stored layout and runs its keyboard, colour
 * and focus behaviour. Creation registers a class, makes the window, then fills it with controls;
 * the window procedure ties the window to its form at WM_NCCREATE and unties it at WM_NCDESTROY.
 * Messages go first to the form's own handler, then to the shared rules, then to the system.
 * Fields and buttons are subclassed with the form as their data, so mouse and arrow-key handling
 * share its state. Message boxes disable the other forms while they are open, and conversion
 * errors in an action end in such a box.
 */
#include "formsupport.h"

#include "integertext.h"
#include "texts.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

namespace rimo::win32 {

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

// Faces to try, in order, for a face a layout names: the metric twin stands in
// where the face itself is not installed.
std::span<const std::wstring_view> facesFor(std::wstring_view face)
{
    static constexpr std::wstring_view Arial[] = {L"Arial", L"Liberation Sans"};
    // When neither narrow face is installed, the search goes on to the faces of normal width, and
    // text then takes more room.
    static constexpr std::wstring_view ArialNarrow[] = {L"Arial Narrow", L"Liberation Sans Narrow", L"Arial",
                                                         L"Liberation Sans"};
    if (face == L"Arial Narrow")
        return ArialNarrow;
    if (face == L"Arial")
        return Arial;
    // An empty list makes installedFace return the name it was given, without asking the system.
    return {};
}

int CALLBACK faceFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    // Zero stops the enumeration: one match is enough.
    return 0;
}

bool faceInstalled(std::wstring_view face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The structure is zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
    // terminated even when it is cut.
    face.copy(wanted.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The face that stands for one a layout names: itself if installed, else its
// metric twin.
std::wstring_view installedFace(std::wstring_view face)
{
    for (std::wstring_view candidate : facesFor(face))
        if (faceInstalled(candidate))
            return candidate;
    // With no candidate installed the name goes on as it is, and GDI picks a substitute when the
    // font is used.
    return face;
}

// A font by character height: a negative height asks for the character
// height, without internal leading.
GdiObject createFont(const FontLayout &font, std::wstring_view face)
{
    // A view need not end in a null character, which CreateFontW needs, so the name is copied into
    // a string first.
    const std::wstring name(face);
    return GdiObject(CreateFontW(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE, FALSE,
                                 RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                                 VARIABLE_PITCH | FF_DONTCARE, name.c_str()));
}

constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW;

std::wstring windowText(HWND window)
{
    // One character more than the reported length leaves room for the terminator. The reported
    // length may exceed the real one, so the string is then cut to the count actually copied: for
    // "Move" the buffer holds 5 and the result 4.
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

RECT rectInParent(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    // A null source window means screen coordinates; the rectangle is converted as its two corner
    // points.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

// Carries the box's owner into the enumeration and brings back the windows it disabled, so that
// exactly those are enabled again.
struct Disabled
{
    HWND owner;
    std::vector<HWND> windows;
};

BOOL CALLBACK disableForm(HWND window, LPARAM data)
{
    auto *state = reinterpret_cast<Disabled *>(data);
    // A form that is already disabled is left off the list. With a box opened over another, the
    // inner one thus does not enable what the outer one still holds disabled.
    if (window != state->owner && Form::isForm(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        state->windows.push_back(window);
    }
    // TRUE keeps the enumeration going to the thread's next window.
    return TRUE;
}

// A modal box for the whole program: MessageBoxW disables its owner, and every
// other game window is disabled with it until the box is answered.
int runBox(HWND owner, std::string_view text, UINT type)
{
    Disabled disabled{owner, {}};
    // The callback runs before this call returns, so a local can hold the state. The list must be
    // complete before the box opens its own message loop.
    EnumThreadWindows(GetCurrentThreadId(), disableForm, reinterpret_cast<LPARAM>(&disabled));
    const int answer = MessageBoxW(owner, widen(text).c_str(), applicationTitle().c_str(), type);
    for (HWND window : disabled.windows)
        EnableWindow(window, TRUE);
    return answer;
}

} // namespace

std::wstring widen(std::string_view text)
{
    // The conversion calls treat a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted: two UTF-8 bytes for one Cyrillic letter give a size of 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    // Measured first, as in widen, because the byte count differs from the character count: a
    // Cyrillic letter takes 2 bytes, a surrogate pair 4.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

const std::wstring &applicationTitle()
{
    // Worked out at the first call and kept; the reference returned stays valid for the rest of
    // the program.
    static const std::wstring title = [] {
        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
            // A path that does not fit returns the full buffer size, so only a smaller length is
            // complete. Otherwise the buffer doubles, from 260 to 520 and on. A failure returns 0,
            // which also ends the loop and leaves the path empty.
            if (length < path.size()) {
                path.resize(length);
                break;
            }
            path.resize(path.size() * 2);
        }
        return widen(rimo::applicationTitle(narrow(path), PathStyle::Windows));
    }();
    return title;
}

Form::Form(HINSTANCE instance, const FormLayout &layout)
    : m_layout(layout)
    , m_instance(instance)
    , m_background(CreateSolidBrush(layout.background))
{
}

// Throws when the class, the window or a control cannot be made. The controls come last because
// they need the window as their parent.
void Form::create(POINT position, HWND owner)
{
    const FormLayout &layout = m_layout;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = m_instance;
    // No icon of its own: the application's.
    windowClass.hIcon = LoadIconW(m_instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(m_instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(m_background.get());
    windowClass.lpszClassName = layout.className;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("cannot register the window class");

    const SIZE frame = frameSize(layout);
    CreateWindowExW(0, layout.className, widen(layout.caption).c_str(), FrameStyle, position.x, position.y,
                    frame.cx, frame.cy, owner, nullptr, m_instance, this);
    // The window procedure sets m_window while CreateWindowExW is still running, so the handle is
    // tested here instead of the call's result.
    if (!m_window)
        throw std::runtime_error("cannot create a window");
    createControls();
}

Form::~Form()
{
    // Null if the window has already gone, since WM_NCDESTROY clears it.
    if (m_window)
        DestroyWindow(m_window);
    // A class cannot be unregistered while a window of it exists, so this follows the destruction.
    UnregisterClassW(m_layout.className, m_instance);
}

SIZE Form::frameSize(const FormLayout &layout)
{
    RECT rect{0, 0, layout.clientWidth, layout.clientHeight};
    // The style, the missing menu and the extended style of 0 must match those given to
    // CreateWindowExW, or the client area would differ from the layout's.
    AdjustWindowRectEx(&rect, FrameStyle, FALSE, 0);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

bool Form::isForm(HWND window)
{
    // A form is known by its window procedure, which every form class registered here shares,
    // whatever its class name.
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == windowProc;
}

void Form::createControls()
{
    for (const ControlLayout &control : m_layout.controls) {
        const wchar_t *windowClass = L"STATIC";
        DWORD style = WS_CHILD | (control.visible ? WS_VISIBLE : 0);
        DWORD exStyle = 0;
        switch (control.kind) {
        case ControlKind::Button:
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
        // A negative tab order marks a control that Tab passes over; 0 is a valid first place.
        if (control.tabOrder >= 0)
            style |= WS_TABSTOP;

        // Separate lines take precedence over the single text and are joined with the line break
        // that Windows controls expect.
        const std::string text = control.lines.empty() ? std::string(control.text) : joinLines(control.lines, "\r\n");
        // For a child window the menu argument carries its id, by which layoutOf later finds its
        // layout entry.
        HWND window = CreateWindowExW(exStyle, windowClass, widen(text).c_str(), style, control.left, control.top,
                                      control.width, control.height, m_window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), m_instance, nullptr);
        if (!window)
            throw std::runtime_error("cannot create a control");
        // The font must be set before fitLabel below, which measures with whatever font the label
        // reports.
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(control)), FALSE);

        switch (control.kind) {
        case ControlKind::Edit:
            SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit of its own
            // The subclass keeps a bare pointer to this form, so the form has to outlive the
            // control or destroy it first. The procedure takes itself off at WM_NCDESTROY.
            SetWindowSubclass(window, fieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
            break;
        case ControlKind::Button:
            SetWindowSubclass(window, buttonProc, 0, reinterpret_cast<DWORD_PTR>(this));
            break;
        case ControlKind::Label:
            fitLabel(window);
            break;
        }
    }

    // Stacking, top to bottom: the tab stops in tab order (the dialog manager
    // follows this order for Tab), then the labels, a later one above an
    // earlier one. Fields and buttons always lie above labels.
    std::vector<const ControlLayout *> order;
    for (const ControlLayout &control : m_layout.controls)
        if (control.tabOrder >= 0)
            order.push_back(&control);
    std::sort(order.begin(), order.end(),
              [](const ControlLayout *a, const ControlLayout *b) { return a->tabOrder < b->tabOrder; });
    for (auto control = m_layout.controls.rbegin(); control != m_layout.controls.rend(); ++control)
        if (control->tabOrder < 0)
            order.push_back(&*control);
    // Each control goes below those placed before it, so the first in the list ends on top. Tab
    // stops 1 and 0 with labels A and B give, from the top: 0, 1, B, A.
    for (const ControlLayout *control : order)
        SetWindowPos(this->control(control->id), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Looks for a font made from the same layout, then for one of the same face whose installed name
// can be reused. Arial at two heights makes two fonts but searches the installed faces once.
HFONT Form::fontFor(const ControlLayout &control)
{
    // An empty face means the window's font as a whole: the control's own height and weight are
    // then ignored too.
    const FontLayout &font = control.font.face.empty() ? m_layout.font : control.font;
    for (const Font &made : m_fonts)
        if (made.layout == font)
            return static_cast<HFONT>(made.object.get());
    // Asking the system which faces it has takes time: once per face.
    std::wstring_view face;
    for (const Font &made : m_fonts)
        if (made.layout.face == font.face)
            face = made.face;
    if (face.empty())
        face = installedFace(font.face);
    m_fonts.push_back({font, face, createFont(font, face)});
    return static_cast<HFONT>(m_fonts.back().object.get());
}

const ControlLayout *Form::layoutOf(HWND control) const
{
    // Only direct children count; null, the form itself and windows of other forms have no entry,
    // and callers must expect a null result.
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
    // A fresh device context has the system font, so the label's own is selected for measuring and
    // the previous one put back before the release.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT size{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. DT_NOPREFIX matches the label's SS_NOPREFIX style:
    // without it an ampersand would be left out of the width and the text cut short.
    DrawTextW(dc, text.c_str(), int(text.size()), &size, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::setLabelText(int id, std::string_view text)
{
    HWND label = control(id);
    // Taken before the text changes: when a long text gives way to a short one, only this
    // rectangle still covers the old text's tail.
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
    // SW_SHOWNA shows the control without activating it.
    ShowWindow(control(id), visible ? SW_SHOWNA : SW_HIDE);
}

void Form::focusControl(HWND control, bool selectAll)
{
    SetFocus(control);
    const ControlLayout *entry = layoutOf(control);
    // The range 0 to -1 selects the whole text. It is an edit control's message, so other kinds
    // only get the focus.
    if (selectAll && entry && entry->kind == ControlKind::Edit)
        SendMessageW(control, EM_SETSEL, 0, -1);
}

HWND Form::firstInTabOrder() const
{
    const ControlLayout *first = nullptr;
    // The strict comparison keeps the earlier of two equal tab orders. A layout without tab stops
    // gives null.
    for (const ControlLayout &control : m_layout.controls)
        if (control.tabOrder >= 0 && (!first || control.tabOrder < first->tabOrder))
            first = &control;
    return first ? control(first->id) : nullptr;
}

void Form::dropFocus()
{
    // With the remembered control forgotten, the next activation starts at the first tab stop.
    // Until then the window itself holds the focus, and Tab begins from its first or last control.
    m_lastFocus = nullptr;
    SetFocus(m_window);
}

bool Form::dialogMessage(MSG &message)
{
    // True means the dialog manager has dealt with the message, so the caller must not dispatch it
    // again.
    return m_window && IsDialogMessageW(m_window, &message);
}

LRESULT CALLBACK Form::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Form *form = nullptr;
    // The form's pointer arrives as the last argument of CreateWindowExW and is stored with the
    // window for later messages. Those that come before this one find no form and get the default
    // handling.
    if (message == WM_NCCREATE) {
        form = static_cast<Form *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    // The last message a window receives: both links are cut, so neither side keeps a pointer to
    // the other.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

LRESULT Form::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The form's own handler comes first and can replace any of the behaviour below by returning
    // true with its result.
    if (handleMessage(message, wParam, lParam, result))
        return result;

    switch (message) {
    case WM_CTLCOLORSTATIC: {
        // Labels: their colour on no background of their own.
        const ControlLayout *entry = layoutOf(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        // A control without an entry, or with DefaultColour, is drawn in black.
        SetTextColor(dc, entry && entry->colour != DefaultColour ? entry->colour : Black);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    case WM_CTLCOLOREDIT: {
        const ControlLayout *entry = layoutOf(reinterpret_cast<HWND>(lParam));
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, entry && entry->colour != DefaultColour ? entry->colour : Black);
        SetBkColor(dc, White);
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CTLCOLORBTN:
        // The corners around a push button.
        return reinterpret_cast<LRESULT>(m_background.get());
    case WM_ACTIVATE:
        // On leaving, the focused control is remembered; on return it gets the focus back without
        // its text being selected, so a field's selection survives a switch to another window.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(m_window, focus))
                m_lastFocus = focus;
        } else if (!HIWORD(wParam)) { // not while minimised
            HWND target = m_lastFocus;
            // The remembered control may have been hidden or disabled meanwhile, and could then
            // not take input.
            if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
                target = firstInTabOrder();
            if (target)
                focusControl(target, false);
        }
        // Default handling would give the focus to the window itself and undo the choice made
        // above.
        return 0;
    case WM_NEXTDLGCTL: {
        // Tab and Shift+Tab, from the dialog manager: focus the next or previous
        // tab stop, a field with its whole text selected.
        HWND from = GetFocus();
        if (!IsChild(m_window, from))
            from = nullptr; // the window itself: start from its first or last control
        // A nonzero low word of lParam means wParam is the control to focus. Otherwise wParam is a
        // direction: nonzero for the previous tab stop, zero for the next.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(m_window, from, wParam != 0);
        if (target)
            focusControl(target, true);
        return 0;
    }
    case WM_COMMAND:
        // Enter, from the dialog manager: a focused button is pressed; in a
        // field it presses nothing and selects the field's whole text. Escape
        // (IDCANCEL) does nothing.
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
            // The press is sent to this window again under the button's own id, so for Button1 it
            // takes the same path as a mouse click. A disabled button is passed over.
            HWND focus = GetFocus();
            const ControlLayout *entry = layoutOf(focus);
            if (entry && entry->kind == ControlKind::Edit)
                SendMessageW(focus, EM_SETSEL, 0, -1);
            else if (entry && entry->kind == ControlKind::Button && IsWindowEnabled(focus))
                SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(entry->id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
            return 0;
        }
        if (LOWORD(wParam) == IDCANCEL)
            return 0;
        if (LOWORD(wParam) == Button1 && HIWORD(wParam) == BN_CLICKED) {
            Button1Click();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK Form::fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The first click into a field that did not have the focus selects its
    // whole text on release, unless the player dragged a selection of his own.
    auto *form = reinterpret_cast<Form *>(data);
    switch (message) {
    case WM_LBUTTONDOWN:
        // Asked before the default handling gives the field the focus; afterwards each click would
        // look like one into a focused field.
        form->m_selectOnRelease = GetFocus() != field ? field : nullptr;
        break;
    case WM_LBUTTONUP: {
        // The field finishes the click first, so the selection read below is the final one.
        const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
        if (form->m_selectOnRelease == field) {
            form->m_selectOnRelease = nullptr;
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            // Equal ends mean a bare caret: a click giving 3 and 3 selects everything, while a
            // drag from 2 to 5 is kept.
            if (start == end)
                SendMessageW(field, EM_SETSEL, 0, -1);
        }
        return result;
    }
    case WM_KILLFOCUS:
        // If the focus leaves between press and release, the pending selection is dropped.
        if (form->m_selectOnRelease == field)
            form->m_selectOnRelease = nullptr;
        break;
    case WM_NCDESTROY:
        // A subclass must be removed before its window is gone. The message still travels on to
        // the control below.
        RemoveWindowSubclass(field, fieldProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT CALLBACK Form::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // The arrow keys on a button move the focus through the tab order.
    auto *form = reinterpret_cast<Form *>(data);
    switch (message) {
    case WM_GETDLGCODE:
        // Without this flag the dialog manager would use the arrow keys itself, and the WM_KEYDOWN
        // case would not see them.
        return DefSubclassProc(button, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN) {
            const bool previous = wParam == VK_LEFT || wParam == VK_UP;
            // The search wraps round at either end, so Right on the last tab stop goes to the
            // first. A field reached this way has its text selected, as with Tab.
            if (HWND target = GetNextDlgTabItem(form->m_window, button, previous))
                form->focusControl(target, true);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, buttonProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

void showMessage(HWND owner, std::string_view text)
{
    runBox(owner, text, MB_OK);
}

bool reportError(HWND owner, std::string_view message)
{
    // OK is the default button, so Enter means carry on. Cancel, and a box that could not be
    // shown, both give false.
    return runBox(owner, errorReport(message), MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON1) == IDOK;
}

void runAction(HWND window, const std::function<void()> &action)
{
    // Only conversion errors are handled here; other exceptions pass through to the caller. After
    // OK the program goes on with the action left where it threw. Cancel posts a quit message, so
    // this function still returns and the program ends once the message loop takes it.
    try {
        action();
    } catch (const EConvertError &error) {
        if (!reportError(window, error.message()))
            PostQuitMessage(0);
    }
}

} // namespace rimo::win32
