#include "keyboard.h"

#include "application.h"
#include "commoncontrols.h"

namespace rimo::win32 {

namespace {

LRESULT dialogCode(HWND control)
{
    return SendMessageW(control, WM_GETDLGCODE, 0, 0);
}

bool isField(HWND control)
{
    return control && (dialogCode(control) & DLGC_HASSETSEL);
}

bool isButton(HWND control)
{
    return control && (dialogCode(control) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

} // namespace

KeyboardRules::KeyboardRules(Application &application)
    : m_application(application)
{
}

void KeyboardRules::attachField(HWND field)
{
    setSubclass(field, fieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void KeyboardRules::attachButton(HWND button)
{
    setSubclass(button, buttonProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void KeyboardRules::focus(HWND control, bool selectAll)
{
    SetFocus(control);
    if (selectAll && isField(control))
        SendMessageW(control, EM_SETSEL, 0, -1);
}

void KeyboardRules::activate(WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused && IsChild(m_form, focused))
            m_lastFocus = focused;
        return;
    }
    if (HIWORD(wParam)) // minimised
        return;
    HWND target = m_lastFocus;
    if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(m_form, nullptr, FALSE); // the first tab stop
    if (target)
        focus(target, false);
}

bool KeyboardRules::command(WPARAM wParam)
{
    if (LOWORD(wParam) == IDCANCEL)
        return true;
    if (LOWORD(wParam) != IDOK || HIWORD(wParam) != BN_CLICKED)
        return false;
    HWND focused = GetFocus();
    if (!focused || !IsChild(m_form, focused))
        return true;
    if (isField(focused))
        SendMessageW(focused, EM_SETSEL, 0, -1);
    else if (isButton(focused) && IsWindowEnabled(focused))
        SendMessageW(m_form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focused), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focused));
    return true;
}

LRESULT KeyboardRules::defaultButton() const
{
    HWND focused = GetFocus();
    if (!focused || !IsChild(m_form, focused) || !isButton(focused))
        return 0;
    return MAKELRESULT(GetDlgCtrlID(focused), DC_HASDEFID);
}

void KeyboardRules::dropFocus()
{
    m_lastFocus = nullptr;
    SetFocus(m_form);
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
    // The first click into a field selects its whole text on release, unless
    // the player dragged a selection of his own: a click into a field without
    // the focus, or the first click after the field got the focus from outside
    // the form (activating the form gives the focus back before the click
    // arrives). A click into the focused field only places the cursor.
    switch (message) {
    case WM_SETFOCUS:
        if (!IsChild(m_form, reinterpret_cast<HWND>(wParam)))
            m_clickSelects = field;
        break;
    case WM_LBUTTONDOWN:
        m_selectOnRelease = GetFocus() != field || m_clickSelects == field ? field : nullptr;
        m_clickSelects = nullptr;
        break;
    case WM_LBUTTONUP: {
        const LRESULT result = defaultSubclassProc(field, message, wParam, lParam);
        if (m_selectOnRelease == field) {
            m_selectOnRelease = nullptr;
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            if (start == end)
                SendMessageW(field, EM_SETSEL, 0, -1);
        }
        return result;
    }
    case WM_KEYDOWN:
        m_clickSelects = nullptr;
        break;
    case WM_KILLFOCUS:
        if (m_selectOnRelease == field)
            m_selectOnRelease = nullptr;
        if (m_clickSelects == field)
            m_clickSelects = nullptr;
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
        // Enter presses the focused button, so it alone is drawn as the
        // default one, however the focus came or went (Tab, a click, an
        // arrow key).
        const LRESULT result = defaultSubclassProc(button, message, wParam, lParam);
        SendMessageW(button, BM_SETSTYLE, message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        return result;
    }
    case WM_GETDLGCODE:
        return defaultSubclassProc(button, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_UP || wParam == VK_RIGHT || wParam == VK_DOWN) {
            const bool previous = wParam == VK_LEFT || wParam == VK_UP;
            if (HWND target = GetNextDlgTabItem(m_form, button, previous))
                focus(target, true);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        removeSubclass(button, buttonProc, 0);
        break;
    default:
        break;
    }
    return defaultSubclassProc(button, message, wParam, lParam);
}

} // namespace rimo::win32
