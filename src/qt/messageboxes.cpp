#include "messageboxes.h"

#include "applicationicon.h"
#include "application.h"
#include "linebreaks.h"
#include "errorreport.h"
#include "texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace rimo {

namespace {

// Both boxes are modal for the whole application and show their text as typed,
// a long run without a space broken for display.
QMessageBox::StandardButton runBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape)
{
    const QString shown = QString::fromStdString(breakableForDisplay(text.toStdString()));
    // When the box goes, the window it belongs to is active again, with the
    // focus where it was: a window manager may activate another one (openbox
    // activates the main window), and the player's next keys would go there.
    // It is asked for as the box is answered, before the box goes, so that
    // the window manager has no window to choose, and a screen reader does
    // not read the other window on the way back.
    const QPointer<QWidget> window = parent ? parent->window() : nullptr;
    const QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
    const auto activateWindow = [window] {
        if (window && window->isVisible() && !window->isMinimized())
            window->activateWindow();
    };
    QMessageBox box(icon, applicationTitle(), shown, buttons, parent);
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, activateWindow);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(escape);
    giveIcon(&box);
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    activateWindow();
    if (window && window->isVisible() && !window->isMinimized()) {
        if (focus && focus->isEnabled() && focus->window() == window)
            focus->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

} // namespace

void showMessage(QWidget *parent, const QString &text)
{
    runBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool showErrorReport(const std::string &report)
{
    return runBox(QApplication::activeWindow(), QMessageBox::Critical, QString::fromStdString(report),
                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        == QMessageBox::Ok;
}

} // namespace rimo
