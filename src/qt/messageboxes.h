#pragma once

// The two message boxes.

#include <string>

class QString;
class QWidget;

namespace rimo {

// A modal message with one OK button and no icon.
void showMessage(QWidget *parent, const QString &text);

// The error box over the active window, showing an error report (errorReport's
// text); true when the player chose OK. Made for ActionBoundary.
bool showErrorReport(const std::string &report);

} // namespace rimo
