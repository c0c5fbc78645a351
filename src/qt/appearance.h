#pragma once

// The colours and fonts the forms were designed with, whatever the desktop's
// theme.

class QWidget;

namespace rimo {

// Gives a form its designed palette (its background as the layout gives it,
// black text, white fields, light button faces, a readable selection) under
// the colours its controls have of their own, and its layout's fonts when it is
// first polished.
void applyDesignedLook(QWidget *form);

} // namespace rimo
