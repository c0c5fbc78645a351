#include "systemlibrary.h"

#include <string>

namespace rimo::win32 {

namespace {

HMODULE kernel32()
{
    return GetModuleHandleW(L"kernel32.dll");
}

HMODULE loadFromSystem(const wchar_t *dll)
{
    if (HMODULE module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // Windows 7 without KB2533623 does not know the flag: name the file by
    // its full path in the system folder instead, and let the DLL's own
    // dependencies be looked for beside it first.
    if (GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), UINT(path.size()));
    if (length == 0 || length >= path.size())
        return nullptr;
    path.resize(length);
    path.append(L"\\").append(dll);
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace

void loadLibrariesFromSystemOnly()
{
    using SetDefaultDllDirectories = BOOL(WINAPI *)(DWORD);
    if (const auto set = reinterpret_cast<SetDefaultDllDirectories>(
            reinterpret_cast<void (*)()>(GetProcAddress(kernel32(), "SetDefaultDllDirectories"))))
        set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

FARPROC systemFunction(const wchar_t *dll, const char *function)
{
    // Never freed: the DLL stays for the program's life, as a static
    // import's would.
    HMODULE module = loadFromSystem(dll);
    return module ? GetProcAddress(module, function) : nullptr;
}

} // namespace rimo::win32
