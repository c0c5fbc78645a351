// Hostile text typed or pasted into each field of the real windows: every one
// is refused with its exact message or read as the rules say, and the game
// goes on afterwards.

#include "referenceint.h"
#include "scenarios.h"
#include "errorreport.h"
#include "texts.h"
#include "widgettestmain.h"
#include "windowsfixture.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// The data table carries these as plain int, so hostileText compares the fetched number with the
// names to choose the line edit, the button that reads it and the member of Game that must take
// the value.
enum Field { Pile, Limit, Take };
const QString ErrorTail = QString::fromStdString(ScenarioTexts::ErrorTail);

QString withNul()
{
    QString text = QStringLiteral("12");
    // The NUL goes in as a QChar between the digits, giving three characters, '1', NUL, '2'; code
    // that stopped at a terminator would see only "1" and accept it.
    text.insert(1, QChar(0));
    return text;
}

QString loneSurrogates()
{
    // U+D800 opens a surrogate pair and U+DC00 closes one, but the "12" between them leaves both
    // without a partner, so toStdString has no UTF-8 form for either half.
    return QString(QChar(0xD800)) + QStringLiteral("12") + QChar(0xDC00);
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot ending in _data fills the rows for
// its namesake, which then runs once for each row. init runs before each of them.
class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hostileText_data();
    void hostileText();
    void megabyteBoxShowsStartAndEnd();
    void longMessageWrapsInsideTheBox_data();
    void longMessageWrapsInsideTheBox();
    void pastingKeepsTheFirstLine_data();
    void pastingKeepsTheFirstLine();
};

void TestHostile::init()
{
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestHostile::hostileText_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("text");

    // Adjacent literals keep an escape from swallowing the digit after it: "\x01" "1" is two
    // characters, while "\x011" would be read as a single hex escape.
    const QList<QPair<const char *, QString>> texts = {
        {"NUL inside", withNul()},
        {"control characters", QStringLiteral("\x01" "1\x7f" "2\x1b")},
        {"tab before digits", QStringLiteral("\t7")},
        {"newline inside", QStringLiteral("1\n2")},
        {"right-to-left mark", QStringLiteral("\u200F12")},
        {"right-to-left override after", QStringLiteral("12\u202E")},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662")},
        {"lone surrogates", loneSurrogates()},
        {"megabyte of digits", QString(1 << 20, QLatin1Char('7'))},
    };
    const QList<QPair<const char *, int>> fields = {{"pile", Pile}, {"limit", Limit}, {"take", Take}};
    for (const auto &[fieldName, field] : fields) {
        for (const auto &[textName, text] : texts) {
            QTest::addRow("%s, %s, pasted", fieldName, textName) << field << true << text;
            // Typing costs one key event for each character, so the megabyte row, 1,048,576 of
            // them, is only pasted. Nine texts pasted and eight typed into three fields make 51
            // rows.
            if (text.size() < 1000)
                QTest::addRow("%s, %s, typed", fieldName, textName) << field << false << text;
        }
    }
}

void TestHostile::hostileText()
{
    QFETCH(int, field);
    QFETCH(bool, pasted);
    QFETCH(QString, text);

    Windows windows;
    QVERIFY(windows.showSetup());
    windows.pileField()->setText("20");
    windows.limitField()->setText("3");
    if (field == Take) {
        QTest::mouseClick(windows.startButton(), Qt::LeftButton);
        QVERIFY(windows.waitActive(windows.form2));
    }
    QLineEdit *target = field == Pile ? windows.pileField() : field == Limit ? windows.limitField() : windows.takeField();
    QPushButton *button = field == Take ? windows.moveButton() : windows.startButton();

    target->setFocus(Qt::TabFocusReason);
    // What follows replaces the selection; without it the hostile text would join the old one, as
    // in "20" followed by "\t7".
    target->selectAll();
    if (pasted) {
        if (!Windows::toClipboard(text))
            QSKIP("no clipboard here (Wayland without a seat)");
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    } else {
        // Sending the character as the event's text with Key_unknown lets through characters that
        // no key code stands for, such as U+202E.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // The field holds what Qt let in; the rules decide on that, byte for byte.
    const std::string typed = target->text().toStdString();
    // The expectation comes from what the field holds, not from the row: "1\n2" pasted over the
    // selection leaves "1", so that row is judged as the number 1.
    const std::optional<std::int32_t> expected = reference::strToInt(typed);
    const rimo::Game before = windows.game;

    // The answerer must exist before the click: a modal box holds the click until it is closed, so
    // nothing after the click could answer it.
    BoxAnswerer answer(BoxAnswerer::key(Qt::Key_Return));
    QTest::mouseClick(button, Qt::LeftButton);

    if (expected) {
        QVERIFY(!answer.box.seen || field == Take); // a take may be refused for being above P
        // ONE is compared even when a box refused the take, because the number is stored all the
        // same: 12 against a limit of 3 is refused and still leaves ONE at 12.
        if (field == Pile)
            QCOMPARE(windows.game.N, *expected);
        else if (field == Limit)
            QCOMPARE(windows.game.P, *expected);
        else
            QCOMPARE(windows.game.ONE, *expected);
    } else {
        QVERIFY(answer.box.seen);
        const QString message = QString::fromStdString(ScenarioTexts::invalidInteger(typed)) + ".";
        // A short message is compared whole; a long one reaches the box with its middle cut out,
        // so for the megabyte row only the ending can be checked.
        if (message.size() < 600) {
            // The pair {1, typed.size()} marks the typed part inside the message: offset 1 steps
            // over the opening quotation mark, and the length counts UTF-8 bytes, not QChars.
            QCOMPARE(answer.box.text, message + ErrorTail);
            // The typed text isolated from the sentence: a right-to-left
            // override in it cannot reverse the program's own words.
            const std::string report = rimo::errorReport(ScenarioTexts::invalidInteger(typed), {1, typed.size()});
            // Zero-width spaces only offer places to break a line and are no part of the report's
            // wording, so they are taken out first.
            QCOMPARE(QString(answer.box.shown).remove(QChar(0x200B)), QString::fromStdString(report));
        } else
            QVERIFY(answer.box.text.endsWith(QString::fromStdString(ScenarioTexts::InvalidAfter) + "." + ErrorTail));
        QCOMPARE(windows.game.N, before.N);
        QCOMPARE(windows.game.P, before.P);
        QCOMPARE(windows.game.ONE, before.ONE);
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // The game goes on.
    windows.start("20", "3");
    QVERIFY(windows.waitActive(windows.form2));
    const int left = windows.game.N;
    windows.move("2");
    QCOMPARE(windows.game.N, left - 2);
    QCOMPARE(windows.count(), QString::number(left - 2));
}

void TestHostile::megabyteBoxShowsStartAndEnd()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    const QString huge = QStringLiteral("1") + QString(1 << 20, QLatin1Char('0')) + QStringLiteral("9");
    windows.pileField()->setText(huge);
    windows.limitField()->setText("3");

    QSize boxSize;
    BoxAnswerer answer(BoxAnswerer::key(Qt::Key_Return),
                       [&] {
                           QWidget *dialog = QApplication::activeModalWidget();
                           // A failed QVERIFY leaves only the lambda, though the test still counts
                           // as failed. The size is read after exposure, when the layout has
                           // settled.
                           QVERIFY(QTest::qWaitForWindowExposed(dialog));
                           boxSize = dialog->size();
                       });
    QTest::mouseClick(windows.startButton(), Qt::LeftButton);

    QVERIFY(answer.box.seen);
    QVERIFY(answer.box.text.startsWith(QStringLiteral("\"10000")));
    QVERIFY(answer.box.text.contains("0009" + QString::fromStdString(ScenarioTexts::InvalidAfter) + "." + ErrorTail));
    QVERIFY(answer.box.text.size() < 2000);
    // The box fits on the screen.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    QVERIFY2(boxSize.height() <= screen.height(), qPrintable(QStringLiteral("%1 high").arg(boxSize.height())));
    // The field keeps every character.
    QCOMPARE(windows.pileField()->text(), huge);
}

void TestHostile::longMessageWrapsInsideTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("300 digits then Z") << QString(300, QLatin1Char('1')) + QStringLiteral("Z");
    QTest::newRow("254 zeros then 12") << QString(254, QLatin1Char('0')) + QStringLiteral("12");
    QTest::newRow("long Cyrillic word") << QString(200, QChar(0x0436));
    // One emoji is two QChars and four UTF-8 bytes, so this row is 300 QChars long while the range
    // given to errorReport spans 600 bytes.
    QTest::newRow("long run of emoji") << QString::fromUtf8("\U0001F600").repeated(150);
    QTest::newRow("megabyte, shortened") << QString(1 << 20, QLatin1Char('5')) + QStringLiteral("x");
}

void TestHostile::longMessageWrapsInsideTheBox()
{
    QFETCH(QString, text);

    Windows windows;
    QVERIFY(windows.showSetup());
    windows.pileField()->setText(text);

    QRect box;
    QRect inner;
    QRect label;
    QRect needed;
    BoxAnswerer answer(BoxAnswerer::key(Qt::Key_Return), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *messageLabel = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(messageLabel);
        // Read once the box is on the screen and laid out; the label is
        // measured in the box's own coordinates, which a compositor that
        // places the box late cannot move.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        box = dialog->frameGeometry();
        inner = dialog->rect();
        label = QRect(messageLabel->mapTo(dialog, QPoint(0, 0)), messageLabel->size());
        // Measures the text wrapped at the label's own width in a rectangle far taller than it
        // needs; a result wider than the label means some run found no place to break.
        needed = QFontMetrics(messageLabel->font())
                     .boundingRect(QRect(0, 0, messageLabel->width(), 1 << 20), Qt::TextWordWrap, messageLabel->text());
    });
    QTest::mouseClick(windows.startButton(), Qt::LeftButton);
    QVERIFY(answer.box.seen);

    // The whole report, as the core words it, with every character inside the
    // label, the label inside the box and the box on the screen.
    const std::string typed = text.toStdString();
    QCOMPARE(QString(answer.box.shown).remove(QChar(0x200B)),
             QString::fromStdString(rimo::errorReport(ScenarioTexts::invalidInteger(typed), {1, typed.size()})));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(box.width() <= screen.width(), qPrintable(QStringLiteral("box %1 wide").arg(box.width())));
    QVERIFY2(inner.contains(label), qPrintable(QStringLiteral("label %1,%2 %3x%4").arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())));
    QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(),
             qPrintable(QStringLiteral("text needs %1x%2, label is %3x%4")
                            .arg(needed.width()).arg(needed.height()).arg(label.width()).arg(label.height())));
}

void TestHostile::pastingKeepsTheFirstLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");

    QTest::newRow("line copied from a terminal") << "" << 0 << "2\n" << "2";
    QTest::newRow("Windows line end") << "" << 0 << "12\r\n" << "12";
    QTest::newRow("old Mac line end") << "" << 0 << "12\r" << "12";
    QTest::newRow("two lines") << "" << 0 << "12\n34" << "12";
    // The paste goes in at cursor 1 and ends at its first line break: "a" + "2" + "b".
    QTest::newRow("into the middle, the rest kept") << "ab" << 1 << "2\n3\n4" << "a2b";
    QTest::newRow("starting with a line break: nothing") << "7" << 1 << "\n5" << "7";
    QTest::newRow("no line break: all of it") << "" << 0 << "1 2\t3" << "1 2\t3";
}

void TestHostile::pastingKeepsTheFirstLine()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, after);

    Windows windows;
    QVERIFY(windows.showSetup());
    QLineEdit *field = windows.pileField();
    field->setText(before);
    // Set after setText, which moves the cursor to the end.
    field->setCursorPosition(cursor);
    if (!Windows::toClipboard(pasted))
        QSKIP("no clipboard here (Wayland without a seat)");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), after);

    // Typing goes on as usual after the paste.
    QTest::keyClicks(field, QStringLiteral("9"));
    // Counting leaves open where the cursor stands; no row holds a 9, so exactly one must turn up.
    QCOMPARE(field->text().count(QLatin1Char('9')), after.count(QLatin1Char('9')) + 1);
}

RIMO_WIDGET_TEST_MAIN(TestHostile)
#include "tst_hostile.moc"
