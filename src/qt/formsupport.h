#pragma once

// What the setup window and the play window have in common: the keyboard and
// mouse rules of their fields and buttons, labels that size themselves to
// their text, the application title, and the two message boxes.

#include <functional>
#include <string>

class QLabel;
class QString;
class QWidget;

namespace rimo {

// The application title of this program, from its executable's path. Computed
// once, on the first call; start-up makes that call.
const QString &applicationTitle();

// Wires a freshly set-up form: the tab order starts at `firstInTabOrder`,
// fields and buttons answer the keyboard as the game expects and lie above
// the labels, and labels fit their text from the form's first showing on.
void prepareForm(QWidget *form, QWidget *firstInTabOrder);

// Sets a label's text and resizes it to the text, keeping its top-left.
void setLabelText(QLabel *label, const QString &text);

// A modal message with one OK button and no icon.
void showMessage(QWidget *parent, const QString &text);

// The error report for a failed action. Returns true when the player chose OK
// and the game goes on; any other answer means the program should end.
bool reportError(QWidget *parent, const std::string &message);

// Marks a window, before it is mapped, as one the task bar does not list: it
// belongs to another window's entry. Only X11 has such a mark; elsewhere the
// window system follows the window's transient parent.
void keepOffTaskBar(QWidget *window);

// Gives the application its icon right after `mainWindow` first paints:
// decoding the six images would otherwise delay the first paint. Call it
// before the window is shown.
void setApplicationIconAfterFirstPaint(QWidget *mainWindow);

// Gives a window created later the application icon. On X11 each window holds
// its own copy; elsewhere the application's icon is every window's already.
void giveIcon(QWidget *window);

// Runs a window's action, the one place where a conversion error is caught: it
// is reported and, unless the player chose OK, the program ends with exit
// code 0 as soon as control is back in the event loop.
void runAction(QWidget *window, const std::function<void()> &action);

} // namespace rimo
