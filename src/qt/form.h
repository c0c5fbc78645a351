#pragma once

// What every form does beyond its layout: its designed look, the keyboard
// rules, fields and buttons above the labels, labels sized to their text.

class QLabel;
class QString;
class QWidget;

namespace rimo {

struct FormLayout;

// Wires a freshly set-up form: its designed look, the keyboard rules with the
// layout's tab order, fields and buttons above the labels, and labels that fit
// their text from the form's first showing on.
void prepareForm(QWidget *form, const FormLayout &layout);

// Sets a label's text and resizes it to the text, keeping its top-left.
void setLabelText(QLabel *label, const QString &text);

} // namespace rimo
