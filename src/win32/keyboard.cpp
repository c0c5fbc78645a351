/*
 * Turns the focus, mouse and key messages of a form's fields and buttons into calls on one rules
 * object, and carries out the answers on the real windows. Subclass procedures catch the messages
 * at each control, while activation, Enter and Escape come in through the form. Most answers end
 * in apply(), which moves the focus, selects text or presses a button. setForm() has to come
 * first, because the handlers use the form and its rules without checking for them.
 */
#include "keyboard.h"

#include "application.h"
#include "commoncontrols.h"

namespace rimo::win32 {

namespace {

bool isButton(HWND control)
{
    return control && (SendMessageW(control, WM_GETDLGCODE, 0, 0)
                       & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

ControlId idOf(HWND control)
{
    return ControlId(GetDlgCtrlID(control));
}

} // namespace

KeyboardRules::KeyboardRules(Application &application)
    : m_application(application)
{
}

void KeyboardRules::setForm(HWND form, const FormLayout &layout)
{
    m_form = form;
    m_rules.emplace(layout, WhenFocusTurnsOff::LeaveWindow);
}

void KeyboardRules::attachField(HWND field)
{
    setSubclass(field, fieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void KeyboardRules::attachButton(HWND button)
{
    setSubclass(button, buttonProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

// The test runs when the rules call it, so it sees the controls as they are then. It captures this
// object and must not outlive it.
FocusRules::Usable KeyboardRules::usable() const
{
    return [this](ControlId id) {
        HWND control = GetDlgItem(m_form, id);
        return control && IsWindowVisible(control) && IsWindowEnabled(control);
    };
}

void KeyboardRules::apply(const FocusAnswer &answer)
{
    HWND control = answer.control ? GetDlgItem(m_form, *answer.control) : nullptr;
    switch (answer.action) {
    case FocusAnswer::None:
    case FocusAnswer::Consume:
        break;
    case FocusAnswer::SelectAll:
        SendMessageW(control, EM_SETSEL, 0, -1);
        break;
    case FocusAnswer::Press:
        // Sent, not posted, in the form of a real click, so the button's action has finished when
        // this returns.
        SendMessageW(m_form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                     reinterpret_cast<LPARAM>(control));
        break;
    case FocusAnswer::Focus:
        // SetFocus sends the focus messages before it returns, so focusOut() and focusIn() run
        // inside this call and the selection below comes after them.
        SetFocus(control);
        if (answer.selectAll && m_rules->isField(*answer.control))
            SendMessageW(control, EM_SETSEL, 0, -1);
        break;
    case FocusAnswer::LeaveWindow:
        m_rules->leftWindow();
        SetFocus(m_form);
        break;
    }
}

void KeyboardRules::activate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) // left, or minimised
        return;
    apply(m_rules->activated(usable()));
}

// Takes the ids the dialog manager sends for Escape and Enter. Escape is swallowed; Enter goes to
// the rules with the focused control. False leaves any other command to the caller.
bool KeyboardRules::command(WPARAM wParam)
{
    if (LOWORD(wParam) == IDCANCEL)
        return true;
    if (LOWORD(wParam) != IDOK || HIWORD(wParam) != BN_CLICKED)
        return false;
    HWND focused = GetFocus();
    if (focused && IsChild(m_form, focused))
        apply(m_rules->key(Key::Enter, idOf(focused), usable()));
    return true;
}

LRESULT KeyboardRules::defaultButton() const
{
    HWND focused = GetFocus();
    if (!focused || !IsChild(m_form, focused) || !isButton(focused))
        return 0;
    return MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
}

void KeyboardRules::setEnabled(HWND control, bool enabled)
{
    // The focus moves on while the control is still enabled, so usable() still accepts it during
    // turnedOff().
    if (!enabled && GetFocus() == control) {
        const ControlId id = idOf(control);
        apply(m_rules->turnedOff(id, usable()));
    }
    EnableWindow(control, enabled);
}

LRESULT CALLBACK KeyboardRules::fieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data)
{
    auto *rules = reinterpret_cast<KeyboardRules *>(data);
    return rules->m_application.guard([&] { return rules->fieldMessage(field, message, wParam, lParam); });
}

LRESULT CALLBACK KeyboardRules::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data)
{
    auto *rules = reinterpret_cast<KeyboardRules *>(data);
    return rules->m_application.guard([&] { return rules->buttonMessage(button, message, wParam, lParam); });
}

LRESULT KeyboardRules::fieldMessage(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ControlId id = idOf(field);
    switch (message) {
    case WM_SETFOCUS:
        // wParam is the window losing the focus. The flag is true when that is not a control of
        // this form, for instance null.
        m_rules->focusIn(id, !IsChild(m_form, reinterpret_cast<HWND>(wParam)));
        break;
    case WM_LBUTTONDOWN:
        // Asked before the default handling, which gives a clicked field the focus; afterwards the
        // answer would be true for every click.
        m_rules->pointerDown(id, GetFocus() == field);
        break;
    case WM_LBUTTONUP: {
        // The edit control finishes its selection first. Dragging over characters 2 to 5 then
        // reports true, a plain click at 3 (3 to 3) false.
        const LRESULT result = defaultSubclassProc(field, message, wParam, lParam);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        apply(m_rules->pointerUp(id, start != end));
        return result;
    }
    case WM_KEYDOWN:
        // Typing in the field; its keys are its own.
        m_rules->key(Key::Other, id, usable());
        break;
    case WM_KILLFOCUS:
        m_rules->focusOut(id);
        break;
    case WM_NCDESTROY:
        removeSubclass(field, fieldProc, 0);
        break;
    default:
        break;
    }
    return defaultSubclassProc(field, message, wParam, lParam);
}

LRESULT KeyboardRules::buttonMessage(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (message == WM_SETFOCUS)
            m_rules->focusIn(idOf(button), false);
        // Enter presses the focused button, so it alone is drawn as the
        // default one, however the focus came or went (Tab, a click, an
        // arrow key).
        const LRESULT result = defaultSubclassProc(button, message, wParam, lParam);
        SendMessageW(button, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        return result;
    }
    case WM_GETDLGCODE:
        // Without this flag the dialog manager would use the arrow keys itself and they would not
        // arrive as WM_KEYDOWN below.
        return defaultSubclassProc(button, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        Key key = Key::Other;
        switch (wParam) {
        case VK_LEFT: key = Key::Left; break;
        case VK_UP: key = Key::Up; break;
        case VK_RIGHT: key = Key::Right; break;
        case VK_DOWN: key = Key::Down; break;
        default: break;
        }
        // Keys such as Space keep their normal button behaviour; arrows stop here, whatever the
        // rules answer.
        if (key == Key::Other)
            break;
        apply(m_rules->key(key, idOf(button), usable()));
        return 0;
    }
    case WM_NCDESTROY:
        removeSubclass(button, buttonProc, 0);
        break;
    default:
        break;
    }
    return defaultSubclassProc(button, message, wParam, lParam);
}

} // namespace rimo::win32
