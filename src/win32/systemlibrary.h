#pragma once

// Functions of Windows' own DLLs that are not among its KnownDLLs, loaded
// from the system folder only. Windows looks for a DLL named without a path
// in the program's folder first: a copy planted beside rimo.exe (in a
// Downloads folder, say) would run inside the game. The program imports
// statically only from KnownDLLs, which Windows always takes from the system
// folder, and from the common controls, which its manifest takes from the
// system's side-by-side store; everything else comes through here.

#include <windows.h>

namespace rimo::win32 {

// From now on, DLLs that the program or the system load for it by name come
// from the system folder only (where Windows has that setting: 8, and 7 with
// its update KB2533623).
void loadLibrariesFromSystemOnly();

// The address of `function` in the system's `dll`, or null where that
// Windows lacks either. The DLL stays loaded; callers keep the address.
FARPROC systemFunction(const wchar_t *dll, const char *function);

template<typename Function>
Function systemFunction(const wchar_t *dll, const char *function)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(systemFunction(dll, function)));
}

} // namespace rimo::win32
