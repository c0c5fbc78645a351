#pragma once

// The two message boxes, and the edge between Qt's event loop and the game's
// actions.

#include <functional>
#include <string>

class QString;
class QWidget;

namespace rimo {

class ActionBoundary;

// A modal message with one OK button and no icon.
void showMessage(QWidget *parent, const QString &text);

// The error box over the active window, showing an error report (errorReport's
// text); true when the player chose OK. Made for ActionBoundary.
bool showErrorReport(const std::string &report);

// Runs a window's action through the boundary; when the player chose to end
// the program, the event loop ends with exit code 0 as soon as control is back
// in it.
void runAction(ActionBoundary &boundary, const std::function<void()> &action);

} // namespace rimo
