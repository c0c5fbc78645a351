// The floor for the setup window itself: a plain Qt Widgets program that draws
// the same window by hand, in as few calls as Qt allows: the same caption, size
// and background, the same texts in the same faces, sizes, weights, slants and
// colours, the same fields and button. No layout file, no style sheet, no icon,
// no rules.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Гра Рімо"));
    window.resize(460, 394);
    QPalette background = window.palette();
    background.setColor(QPalette::Window, QColor(192, 220, 192));
    window.setPalette(background);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    window.setFont(font);
    QFont bold = font;
    bold.setBold(true);
    QFont boldItalic = bold;
    boldItalic.setItalic(true);

    QLabel rules(QStringLiteral("                 Гра Рімо . \n"
                                "У початковий момент в купці є N предметів. \n"
                                "Два гравці по черзі забирають з цієї купки\n"
                                "     предмети (від 1 до P включно). \n"
                                "Переможцем вважають того, хто\n"
                                "             примусить суперника \n"
                                "               зробити останній хід. "),
                 &window);
    rules.setFont(boldItalic);
    QPalette green = rules.palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    rules.setPalette(green);
    rules.move(24, 16);
    QLabel pile(QStringLiteral("Кількість предметів"), &window);
    pile.setFont(bold);
    pile.move(56, 191);
    QLabel limit(QStringLiteral("По скільки брати"), &window);
    limit.setFont(bold);
    limit.move(64, 232);
    QLineEdit pileField(&window);
    pileField.setGeometry(248, 184, 66, 26);
    QLineEdit limitField(&window);
    limitField.setGeometry(248, 226, 66, 26);
    QPushButton start(QStringLiteral("Розпочати гру"), &window);
    start.setGeometry(136, 296, 187, 49);

    window.show();
    return application.exec();
}
