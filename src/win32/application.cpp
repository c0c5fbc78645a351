#include "application.h"

#include "form.h"
#include "messageboxes.h"
#include "taskbarpreview.h"
#include "applicationtitle.h"
#include "errorreport.h"
#include "texts.h"
#include "utf16.h"
#include "windowobject.h"

#include <stdexcept>

namespace rimo::win32 {

namespace {

constexpr const wchar_t *ClassName = L"RimoApplication";
// Posted to the application window when it is activated: activation goes on
// to a form once the system has finished activating the window.
constexpr UINT PassActivation = WM_APP + 1;

// A form the player can see: shown and not minimised.
bool onScreen(HWND form)
{
    return form && IsWindowVisible(form) && !IsIconic(form);
}

bool minimizing(int show)
{
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE || show == SW_FORCEMINIMIZE;
}

} // namespace

std::wstring titleOfThisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return widen(rimo::applicationTitle(narrow(path), PathStyle::Windows));
}

Application::Application(HINSTANCE instance)
    : m_instance(instance)
    , m_title(titleOfThisProgram())
    , m_icon(LoadIconW(instance, L"MAINICON"))
    , m_smallIcon(static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)))
    // The message box's text stack may predate the isolates (Windows 7's
    // does) and draw them as boxes: typed text is set apart by an embedding.
    , m_boundary([this](const std::string &report) { return showErrorReport(m_window, activeForm(), m_title, report); },
                 Isolation::Embedding)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = objectWindowProc<Application>;
    windowClass.hInstance = instance;
    windowClass.hIcon = m_icon;
    windowClass.hIconSm = m_smallIcon;
    windowClass.lpszClassName = ClassName;
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("cannot register the application window class");
    // A window with a caption but no size, in the middle of the screen: the
    // task bar lists it (visible, owned by no one, not a tool window), and
    // there is nothing of it to see.
    CreateWindowExW(0, ClassName, m_title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                    GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr,
                    instance, this);
    if (!m_window)
        throw std::runtime_error("cannot create the application window");
    giveIcons(m_window);
    // Of no size, it has no picture of its own for the task bar to show.
    askForPreviews(m_window);
}

Application::~Application()
{
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    UnregisterClassW(ClassName, m_instance);
    // The large icon is the system's shared copy of the resource; the small
    // one was made to measure.
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

void Application::giveIcons(HWND window) const
{
    // Besides the class's: the shell and other programs ask a window itself.
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
}

void Application::runAction(const std::function<void()> &action)
{
    if (!m_boundary.run(action))
        end();
}

void Application::minimize()
{
    // As its minimise command would: the window system hides the windows it
    // owns first.
    SendMessageW(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void Application::end()
{
    m_boundary.end();
    // Ends a nested loop too, a message box's, should one be running.
    PostQuitMessage(0);
}

HWND Application::activeForm() const
{
    HWND active = GetActiveWindow();
    if (Form::isForm(active) && onScreen(active))
        return active;
    return onScreen(m_lastActive) ? m_lastActive : m_mainForm;
}

void Application::formMinimized(HWND form)
{
    if (GetForegroundWindow() != form && GetActiveWindow() != form)
        return;
    // The main form minimises everything; the play window hands over to it.
    if (form != m_mainForm && onScreen(m_mainForm))
        SetForegroundWindow(m_mainForm);
}

int Application::run(HWND mainForm, int show)
{
    m_mainForm = mainForm;
    ShowWindow(m_window, SW_SHOWNA);
    if (minimizing(show)) {
        // Started minimised: the application is, not the form alone.
        ShowWindow(mainForm, SW_SHOWNOACTIVATE);
        minimize();
    } else {
        ShowWindow(mainForm, show);
    }
    UpdateWindow(mainForm);

    MSG message;
    while (!m_boundary.ending() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The keyboard rules of a dialog box, for the form the message is for.
        HWND form = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (Form::isForm(form) && IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Owned windows go first: both forms, then the application window.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    m_window = nullptr;
    return 0;
}

void Application::passActivation()
{
    if (GetActiveWindow() != m_window || IsIconic(m_window))
        return;
    // Never a minimised form: typing would fill a field no one sees.
    HWND target = onScreen(m_lastActive) ? m_lastActive : m_mainForm;
    if (!target)
        return;
    // A form disabled under a message box hands on to the box.
    if (!IsWindowEnabled(target))
        if (HWND popup = GetWindow(m_window, GW_ENABLEDPOPUP))
            target = popup;
    SetForegroundWindow(target);
}

LRESULT Application::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETMINMAXINFO:
        // No smallest size of a captioned window: it stays of no size.
        reinterpret_cast<MINMAXINFO *>(lParam)->ptMinTrackSize = {0, 0};
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            PostMessageW(m_window, PassActivation, 0, 0);
        return 0;
    case PassActivation:
        passActivation();
        return 0;
    case WM_DWMSENDICONICTHUMBNAIL:
        sendThumbnail(m_window, activeForm(), HIWORD(lParam), LOWORD(lParam));
        return 0;
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
        sendLivePreview(m_window, activeForm());
        return 0;
    case WM_CLOSE:
        // The Close of the task-bar button's menu.
        end();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

} // namespace rimo::win32
