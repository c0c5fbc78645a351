#pragma once

// How far two colours stand apart, as WCAG measures it.

#include "layouts.h"

namespace rimo::web::pagegen {

// WCAG's relative luminance, and the contrast of two colours (1 to 21).
double luminance(const rimo::Colour &c);
double contrast(const rimo::Colour &a, const rimo::Colour &b);

// A text colour darkened (on a light ground) until it stands out `ratio`:1
// from its ground, its hue kept.
rimo::Colour strengthened(rimo::Colour text, const rimo::Colour &ground, double ratio);

} // namespace rimo::web::pagegen
