#pragma once

// How the fields and buttons of a form answer the keyboard and the mouse.

class QWidget;

namespace rimo {

// Tab and Shift+Tab cycle through the form's tab stops starting at
// `firstInTabOrder`; Enter in a field selects its whole text and presses
// nothing; entering a field by a click selects its whole text, as Tab does;
// a field keeps only the first line of what is pasted into it; Enter presses a
// focused button, and the arrow keys on a button step through the tab order.
void applyKeyboardRules(QWidget *form, QWidget *firstInTabOrder);

} // namespace rimo
