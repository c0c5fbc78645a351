#include "formsupport.h"
#include "game.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWindow>

namespace {

void setApplicationIcon()
{
    QIcon icon;
    for (int size : {256, 128, 64, 48, 32, 16})
        icon.addFile(QStringLiteral(":/icons/rimo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

// Decoding the icon's six images and handing them to the window system takes
// a good part of start-up; the setup window paints first, on its first
// exposure, and the icon follows right after, before any input is handled.
class IconAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                setApplicationIcon();
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    rimo::applicationTitle();
    // Lets Wayland compositors match the windows to the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rimo_game.Rimo"));

    rimo::Game game;
    // The setup window is the main window; the play window belongs to it, so the
    // desktop shows the two as one application. The play window never keeps the
    // program running: closing the setup window ends it.
    TForm1 form1(game);
    Form1 = &form1;
    TForm2 form2(game, &form1);
    Form2 = &form2;

    form1.show();
    form1.windowHandle()->installEventFilter(new IconAfterFirstPaint(&form1));
    return application.exec();
}
