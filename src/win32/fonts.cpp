#include "fonts.h"

#include "dpi.h"
#include "utf16.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace rimo::win32 {

namespace {

using rimo::ControlLayout;
using rimo::FontLayout;
using rimo::FormLayout;

constexpr std::string_view Narrow = "Arial Narrow";

// Faces to try, in order, for a face a layout names: the face itself, then
// its metric twin.
std::span<const std::wstring_view> candidatesFor(std::string_view face)
{
    static constexpr std::wstring_view Arial[] = {L"Arial", L"Liberation Sans"};
    static constexpr std::wstring_view ArialNarrow[] = {L"Arial Narrow", L"Liberation Sans Narrow"};
    if (face == Narrow)
        return ArialNarrow;
    if (face == "Arial")
        return Arial;
    return {};
}

int CALLBACK faceFound(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM found)
{
    *reinterpret_cast<bool *>(found) = true;
    return 0;
}

bool installed(std::wstring_view face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring firstInstalled(std::string_view face)
{
    for (std::wstring_view candidate : candidatesFor(face))
        if (installed(candidate))
            return std::wstring(candidate);
    return {};
}

// Measures texts in one font on the screen.
class Measure
{
public:
    explicit Measure(HFONT font)
        : m_dc(GetDC(nullptr))
        , m_previous(SelectObject(m_dc, font))
    {
    }
    ~Measure()
    {
        SelectObject(m_dc, m_previous);
        ReleaseDC(nullptr, m_dc);
    }
    Measure(const Measure &) = delete;
    Measure &operator=(const Measure &) = delete;

    int width(std::string_view text) const
    {
        const std::wstring wide = widen(text);
        SIZE size{};
        GetTextExtentPoint32W(m_dc, wide.c_str(), int(wide.size()), &size);
        return size.cx;
    }
    int averageCharWidth() const
    {
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_dc, &metrics);
        return metrics.tmAveCharWidth;
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

} // namespace

LayoutFonts::LayoutFonts(const FormLayout &layout)
    : m_layout(layout)
    , m_dpi(DesignDpi)
{
}

LayoutFonts::Retired LayoutFonts::setDpi(UINT dpi)
{
    m_dpi = dpi;
    m_faces.clear();
    return std::exchange(m_fonts, {});
}

// A font by character height, at this DPI: a negative height asks for the
// character height, without internal leading. A width of 0 is the face's
// natural one.
GdiObject LayoutFonts::create(const FontLayout &font, const std::wstring &face, int width) const
{
    return GdiObject(CreateFontW(-scaled(font.height, m_dpi), width, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                                 font.italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DRAFT_QUALITY, VARIABLE_PITCH | FF_DONTCARE, face.c_str()));
}

const LayoutFonts::Face &LayoutFonts::faceFor(std::string_view designed)
{
    for (const Face &face : m_faces)
        if (face.designed == designed)
            return face;
    // Asking the system which faces it has takes time: once per face.
    Face face{designed, firstInstalled(designed)};
    if (face.name.empty() && designed == Narrow && !(face.name = firstInstalled("Arial")).empty()) {
        // How much narrower than Arial the labels were designed: the least
        // share of its natural width that each label's text needs.
        for (const ControlLayout &control : m_layout.controls) {
            if (control.kind != rimo::ControlKind::Label || control.font.face != Narrow || control.text.empty())
                continue;
            const GdiObject natural = create(control.font, face.name, 0);
            const int width = Measure(static_cast<HFONT>(natural.get())).width(control.text);
            if (width > 0)
                face.narrowing = std::min(face.narrowing, double(scaled(control.rect.width, m_dpi)) / width);
        }
    }
    if (face.name.empty())
        face.name = widen(designed);
    m_faces.push_back(std::move(face));
    return m_faces.back();
}

GdiObject LayoutFonts::make(const FontLayout &font, const Face &face)
{
    if (face.narrowing >= 1.0)
        return create(font, face.name, 0);
    // The narrowed font's average character width; then narrower still, a
    // pixel at a time, while one of its labels comes out wider than designed
    // (glyph widths round separately).
    int width = 0;
    {
        const GdiObject natural = create(font, face.name, 0);
        width = std::max(1, int(std::floor(Measure(static_cast<HFONT>(natural.get())).averageCharWidth()
                                           * face.narrowing)));
    }
    for (;;) {
        GdiObject narrowed = create(font, face.name, width);
        bool fits = true;
        {
            const Measure measure(static_cast<HFONT>(narrowed.get()));
            for (const ControlLayout &control : m_layout.controls)
                if (control.kind == rimo::ControlKind::Label && control.font == font && !control.text.empty()
                    && measure.width(control.text) > scaled(control.rect.width, m_dpi))
                    fits = false;
        }
        if (fits || width == 1)
            return narrowed;
        --width;
    }
}

HFONT LayoutFonts::fontFor(const ControlLayout &control)
{
    const FontLayout &font = control.font.face.empty() ? m_layout.font : control.font;
    for (const Font &made : m_fonts)
        if (made.layout == font)
            return static_cast<HFONT>(made.object.get());
    const Face &face = faceFor(font.face);
    m_fonts.push_back({font, make(font, face)});
    return static_cast<HFONT>(m_fonts.back().object.get());
}

} // namespace rimo::win32
