#pragma once

// The fonts of one window's layout. Where a face the layout names is not
// installed, its metric twin takes its place. Arial Narrow, which a stock
// Windows lacks (office suites bring it), is replaced by Arial narrowed until
// every label of the layout is again as wide as designed.

#include "gdiobject.h"
#include "layouts.h"

#include <string>
#include <string_view>
#include <vector>

namespace rimo::win32 {

class LayoutFonts
{
public:
    struct Font
    {
        rimo::FontLayout layout;
        GdiObject object;
    };

    explicit LayoutFonts(const rimo::FormLayout &layout);

    // The fonts a window's controls may still hold: they go when this does,
    // after the controls have been given new ones.
    using Retired = std::vector<Font>;

    // Fonts from now on at `dpi`: heights and the widths they are narrowed
    // to scale with it. Hands over the fonts made so far.
    [[nodiscard]] Retired setDpi(UINT dpi);

    // The control's font, or the window's when it has none of its own; each
    // made once, when first asked for.
    HFONT fontFor(const rimo::ControlLayout &control);

private:
    // What stands in for a face the layout names.
    struct Face
    {
        std::string_view designed;
        std::wstring name;
        double narrowing = 1.0; // the share of its natural width the face is drawn at
    };

    const Face &faceFor(std::string_view designed);
    GdiObject make(const rimo::FontLayout &font, const Face &face);
    GdiObject create(const rimo::FontLayout &font, const std::wstring &face, int width) const;

    const rimo::FormLayout &m_layout;
    UINT m_dpi;
    std::vector<Face> m_faces;
    std::vector<Font> m_fonts;
};

} // namespace rimo::win32
