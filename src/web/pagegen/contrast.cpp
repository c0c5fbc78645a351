/*
 * Linearised channels are weighed into a luminance, two luminances make a ratio, and a text colour
 * is darkened and measured again until that ratio is met.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rimo::web::pagegen {

double luminance(const rimo::Colour &c)
{
    const auto linear = [](std::uint8_t value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

double contrast(const rimo::Colour &a, const rimo::Colour &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    // The lighter colour goes on top, so argument order doesn't matter: white and black give 1.05
    // / 0.05 = 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

rimo::Colour strengthened(rimo::Colour text, const rimo::Colour &ground, double ratio)
{
    // Shares compound, as each pass scales the already darkened colour: 200 stays 200, then 196,
    // then 188.
    for (double share = 1.0; contrast(text, ground) < ratio && share > 0; share -= 0.02) {
        const auto darker = [share](std::uint8_t value) { return std::uint8_t(std::lround(value * share)); };
        text = {darker(text.red), darker(text.green), darker(text.blue)};
    }
    return text;
}

} // namespace rimo::web::pagegen
