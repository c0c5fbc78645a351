/*
 * Gives a window a name or role of the program's own for screen readers, and tells them when a
 * label's text changes. Annotating a window subclasses it with namedProc, which carries a
 * heap-allocated NamedControl until the window is destroyed. When a client asks for the window's
 * client object, answerForClient wraps the system's object in a new NamedAccessible and hands that
 * over; if this fails, the default answer stands. Live regions take a separate path:
 * makeLiveRegion marks the label, then announce sets its text and raises the events. Functions of
 * the accessibility DLLs are looked up at run time, so a system without them loses only that part.
 */
#include "accessibility.h"

#include "application.h"
#include "commoncontrols.h"
#include "systemlibrary.h"
#include "utf16.h"

#include <initguid.h> // the property and class ids below, defined here
#include <oleacc.h>
#include <ole2.h>
#include <servprov.h>
#include <uiautomationcore.h>

#include <atomic>
#include <string>

namespace rimo::win32 {

namespace {

// UI Automation's LiveSetting property, which the headers lack, and the
// event of a live region (Windows 8 on; the headers, set for 7, hide it).
constexpr GUID LiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr DWORD LiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED

// The result is a counted reference that the caller must release, or null where the object lacks
// the interface.
template<typename Interface>
Interface *ask(IUnknown *object)
{
    Interface *answer = nullptr;
    if (FAILED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void **>(&answer))))
        return nullptr;
    return answer;
}

// The system's accessible object for a window, with another name or role.
// Everything else is asked of the system's object, and it answers for every
// interface the system's object answers for: a screen reader's UI Automation
// bridge learns from IServiceProvider that this is a system edit control,
// whose text and value it then reads itself.
class NamedAccessible final : public IAccessible, public IOleWindow, public IEnumVARIANT, public IServiceProvider
{
public:
    // The annotation is copied, since a client may hold this object after the window and its
    // NamedControl are gone. The optional interfaces are asked for once, here, and stay null where
    // the system's object has none.
    NamedAccessible(IAccessible *standard, const Annotation &annotation)
        : m_standard(standard)
        , m_window(ask<IOleWindow>(standard))
        , m_children(ask<IEnumVARIANT>(standard))
        , m_services(ask<IServiceProvider>(standard))
        , m_name(annotation.name)
        , m_role(annotation.role)
    {
        // A reference of its own, because answerForClient releases the one it got from the system.
        // The destructor gives this one back.
        m_standard->AddRef();
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // IUnknown must come back as the same pointer on every query, so it always goes through
        // the IAccessible base; with four COM bases a direct cast to IUnknown would be ambiguous.
        // The other three interfaces are given out only when the system's object has them, which
        // is why their forwarding methods use the pointers without a null test.
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) || IsEqualIID(iid, __uuidof(IAccessible)))
            *object = static_cast<IAccessible *>(this);
        else if (IsEqualIID(iid, __uuidof(IOleWindow)) && m_window)
            *object = static_cast<IOleWindow *>(this);
        else if (IsEqualIID(iid, __uuidof(IEnumVARIANT)) && m_children)
            *object = static_cast<IEnumVARIANT *>(this);
        else if (IsEqualIID(iid, __uuidof(IServiceProvider)) && m_services)
            *object = static_cast<IServiceProvider *>(this);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member no longer exists after the delete. As
        // the decrement is atomic, just one caller can see zero.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override { return m_standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override
    {
        return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters,
                                     VARIANT *result, EXCEPINFO *exception, UINT *argument) override
    {
        return m_standard->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        // Only the control itself gets the new name. With a name set, child 0 (CHILDID_SELF) is
        // answered here, while child 2, or any child when the name is empty, is answered by the
        // system's object.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || m_name.empty())
            return m_standard->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = SysAllocStringLen(m_name.data(), UINT(m_name.size()));
        // The string belongs to the caller, who frees it; null can only mean that the allocation
        // failed.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override
    {
        return m_standard->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return m_standard->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        // The same test as for the name, with 0 standing for no role of our own.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !m_role)
            return m_standard->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        // Initialised rather than cleared: an out parameter may hold garbage on entry, and
        // clearing would try to free it.
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = m_role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override { return m_standard->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override
    {
        return m_standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    // The name is fixed at construction, so a client's attempt to change it is refused instead of
    // being passed to the system's object, whose name this one may hide.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

    // IOleWindow: the control's window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND *window) override { return m_window->GetWindow(window); }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override
    {
        return m_window->ContextSensitiveHelp(enter);
    }

    // IEnumVARIANT: the control's children, as the system's object lists them.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT *children, ULONG *fetched) override
    {
        return m_children->Next(count, children, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return m_children->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return m_children->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT **copy) override { return m_children->Clone(copy); }

    // IServiceProvider: the system object's services, but for IAccessible
    // itself, which is this object with its name.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void **object) override
    {
        // Going through QueryInterface counts the reference on this object. Passed on instead, the
        // request would lead the client to the system's object, without the name and role.
        if (IsEqualGUID(service, __uuidof(IAccessible)))
            return QueryInterface(iid, object);
        return m_services->QueryService(service, iid, object);
    }

private:
    // Private, so that the object can be destroyed only by its last Release, never by a direct
    // delete or on the stack.
    ~NamedAccessible()
    {
        // The three optional interfaces may be null; m_standard may not, as answerForClient checks
        // it before constructing.
        if (m_services)
            m_services->Release();
        if (m_children)
            m_children->Release();
        if (m_window)
            m_window->Release();
        m_standard->Release();
    }

    IAccessible *m_standard;
    IOleWindow *m_window;
    IEnumVARIANT *m_children;
    IServiceProvider *m_services;
    std::wstring m_name;
    LONG m_role;
    std::atomic<ULONG> m_references{1};
};

// The subclass's data, one for each annotated window and deleted by namedProc. The application is
// held by reference and so has to outlive the window.
struct NamedControl
{
    Application &application;
    Annotation annotation;
};

// Returns 0 whenever no object can be offered, which namedProc takes as a sign to fall back on the
// default answer.
LRESULT answerForClient(HWND control, WPARAM wParam, const Annotation &annotation)
{
    // Active Accessibility's DLL is no KnownDLL: from the system folder only.
    using CreateStandard = HRESULT(WINAPI *)(HWND, LONG, REFIID, void **);
    using Answer = LRESULT(WINAPI *)(REFIID, WPARAM, LPUNKNOWN);
    // Looked up on the first request and kept, a null result included, so a missing function is
    // not searched for again.
    static const auto createStandard = systemFunction<CreateStandard>(L"oleacc.dll", "CreateStdAccessibleObject");
    static const auto answer = systemFunction<Answer>(L"oleacc.dll", "LresultFromObject");
    if (!createStandard || !answer)
        return 0;
    IAccessible *standard = nullptr;
    if (FAILED(createStandard(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&standard)))
        || !standard)
        return 0;
    // The wrapper starts with one reference, held here, and adds its own to the system's object,
    // so ours can go at once. LresultFromObject takes what it needs for the client; if it fails,
    // the Release below destroys the wrapper and the system's object with it.
    auto *named = new NamedAccessible(standard, annotation);
    standard->Release();
    const LRESULT result = answer(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(named));
    named->Release();
    return result;
}

LRESULT CALLBACK namedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto *named = reinterpret_cast<NamedControl *>(data);
    // The last message a window gets. The subclass is removed before its data is deleted, and the
    // data is not touched after that.
    if (message == WM_NCDESTROY) {
        removeSubclass(control, namedProc, 0);
        delete named;
        return defaultSubclassProc(control, message, wParam, lParam);
    }
    // Only the low 32 bits carry the object id. OBJID_CLIENT is -4, which in 64 bits may arrive as
    // 0x00000000FFFFFFFC or sign-extended; the cast makes both compare equal.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // Building the answer allocates and may throw, and an exception must not pass into the
        // window system.
        return named->application.guard([&]() -> LRESULT {
            // A reference to the object is positive; an error, negative.
            if (const LRESULT answer = answerForClient(control, wParam, named->annotation); answer > 0)
                return answer;
            return defaultSubclassProc(control, message, wParam, lParam);
        });
    }
    return defaultSubclassProc(control, message, wParam, lParam);
}

// The caller releases the result. It is null where the service cannot be created, for instance
// when COM is not initialised on this thread.
IAccPropServices *propertyServices()
{
    IAccPropServices *services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&services))))
        return nullptr;
    return services;
}

LRESULT CALLBACK liveRegionProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    if (message == WM_NCDESTROY) {
        removeSubclass(control, liveRegionProc, 0);
        // The annotation lives in a service of its own: it goes with the control.
        if (IAccPropServices *services = propertyServices()) {
            MSAAPROPID properties[] = {LiveSettingProperty};
            // Done while the handle is still valid, since the annotation is keyed by it and
            // Windows may later give the same handle value to another window.
            services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties, 1);
            services->Release();
        }
    }
    return defaultSubclassProc(control, message, wParam, lParam);
}

} // namespace

// A window's name and role are its own answer to WM_GETOBJECT on every
// Windows: the system's object with them. Dynamic Annotation
// (IAccPropServices) is the platform's other way, but Wine answers E_NOTIMPL
// there, so no test could run it; what ships is what the tests run.
void annotateForScreenReaders(Application &application, HWND window, const Annotation &annotation)
{
    // Once the subclass is set, namedProc owns this. If setting it fails, it is deleted here and
    // the window keeps the system's name and role.
    auto *named = new NamedControl{application, annotation};
    if (!setSubclass(window, namedProc, 0, reinterpret_cast<DWORD_PTR>(named)))
        delete named;
}

void nameForScreenReaders(Application &application, HWND control, std::string_view name)
{
    // Role 0 leaves the control's role to the system.
    annotateForScreenReaders(application, control, {widen(name), 0});
}

// Without the service this does nothing, and announce works on the label all the same. The
// subclass is added only after the property was set, because clearing that property is its one
// task.
void makeLiveRegion(HWND label)
{
    IAccPropServices *services = propertyServices();
    if (!services)
        return;
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = 1; // Polite: said once the screen reader is free
    // The one property only Dynamic Annotation gives a standard control;
    // without it (Wine), the region still raises its event when it changes.
    if (SUCCEEDED(services->SetHwndProp(label, OBJID_CLIENT, CHILDID_SELF, LiveSettingProperty, polite)))
        setSubclass(label, liveRegionProc, 0, 0);
    services->Release();
}

void announce(HWND liveRegion, std::string_view text)
{
    const std::wstring wide = widen(text);
    // The text goes in before the event, as a screen reader answers the event by reading the
    // label.
    SetWindowTextW(liveRegion, wide.c_str());
    NotifyWinEvent(LiveRegionChanged, liveRegion, OBJID_CLIENT, CHILDID_SELF);

    // UI Automation's notification, where Windows has it (10, 1709 on).
    using HostProvider = HRESULT(WINAPI *)(HWND, IRawElementProviderSimple **);
    using RaiseNotification = HRESULT(WINAPI *)(IRawElementProviderSimple *, int, int, BSTR, BSTR);
    static const auto hostProvider = systemFunction<HostProvider>(L"uiautomationcore.dll", "UiaHostProviderFromHwnd");
    static const auto raiseNotification
        = systemFunction<RaiseNotification>(L"uiautomationcore.dll", "UiaRaiseNotificationEvent");
    // Both functions are needed. Where either is missing, the event already raised is the whole
    // announcement.
    if (!hostProvider || !raiseNotification)
        return;
    IRawElementProviderSimple *provider = nullptr;
    if (FAILED(hostProvider(liveRegion, &provider)) || !provider)
        return;
    constexpr int ActionCompleted = 2; // NotificationKind_ActionCompleted
    constexpr int MostRecent = 3;      // NotificationProcessing_MostRecent
    // The strings stay ours: they are freed below whether or not the notification was raised.
    // SysFreeString accepts null, so one failed allocation needs no path of its own.
    BSTR display = SysAllocStringLen(wide.data(), UINT(wide.size()));
    // The same id each time marks the announcements as one kind, so that under MostRecent a newer
    // status can replace one still waiting to be read.
    BSTR activity = SysAllocString(L"rimo.status");
    if (display && activity)
        raiseNotification(provider, ActionCompleted, MostRecent, display, activity);
    SysFreeString(activity);
    SysFreeString(display);
    provider->Release();
}

} // namespace rimo::win32
