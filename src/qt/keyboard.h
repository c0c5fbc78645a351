#pragma once

// How the fields and buttons of a form answer the keyboard and the mouse: the
// shared focus rules, fed from Qt's events.

class QWidget;

namespace rimo {

struct FormLayout;

// Tab and Shift+Tab cycle through the form's tab stops in the layout's order;
// the fields and buttons follow the focus rules; a field keeps only the first
// line of what is pasted into it. Returns the first tab stop.
QWidget *applyKeyboardRules(QWidget *form, const FormLayout &layout);

// Turns a control of a form on or off; turned off while focused, it hands the
// focus on as the focus rules say.
void setControlEnabled(QWidget *control, bool enabled);

} // namespace rimo
