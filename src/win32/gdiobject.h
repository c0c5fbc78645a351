#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace rimo::win32 {

// A GDI object (a font, a brush), deleted with its holder.
struct GdiDeleter
{
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiDeleter>;

} // namespace rimo::win32
