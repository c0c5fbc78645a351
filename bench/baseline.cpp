// The toolkit's floor for start-up: a bare Qt Widgets program with one window
// of the setup window's size holding one label.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(460, 394);
    QLabel label(QStringLiteral("Гра Рімо"), &window);
    label.move(24, 16);
    window.show();
    return application.exec();
}
