#include "accessibility.h"
#include "layouts.h"
#include "texts.h"
#include "widgettestmain.h"
#include "windowsfixture.h"

#include <QFontInfo>
#include <QPalette>
#include <QTest>

namespace {

// The layouts' texts are the core's, byte for byte.
QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QColor colourOf(const rimo::Colour &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QStringList rulesLines()
{
    QStringList lines;
    for (std::string_view line : rimo::RulesLines)
        lines << q(line);
    return lines;
}

// Labels size themselves to their text; with the metric twins of the
// designed faces they come out within a few pixels of the designed size.
constexpr int LabelSizeSlack = 8;

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void creationOrderAndStacking();
    void rulesTextIsSevenExactLines();
    void designedFacesResolveToThemselvesOrTheirTwins();
    void sameImageUnderDarkPalette_data();
    void sameImageUnderDarkPalette();
};

void TestLayout::windows_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("fontFamily");
    QTest::addColumn<int>("pixelSize");

    int number = 0;
    for (const rimo::FormLayout *layout : {&rimo::TFORM1, &rimo::TFORM2}) {
        ++number;
        QTest::newRow(layout->className.data())
            << number << q(layout->caption) << QSize(layout->clientWidth, layout->clientHeight)
            << colourOf(layout->background) << q(layout->font.face) << layout->font.height;
    }
}

void TestLayout::windows()
{
    QFETCH(int, form);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(QColor, background);
    QFETCH(QString, fontFamily);
    QFETCH(int, pixelSize);

    Windows windows;
    QWidget *window = form == 1 ? static_cast<QWidget *>(windows.form1.get()) : windows.form2;
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
    window->show();
    QCOMPARE(window->windowTitle(), caption);
    QCOMPARE(window->size(), clientSize);
    QCOMPARE(window->palette().color(QPalette::Window), background);
    QCOMPARE(window->font().family(), fontFamily);
    QCOMPARE(window->font().pixelSize(), pixelSize);
    QVERIFY(!window->font().bold());
    // The application's icon shows; the windows have none of their own.
    QVERIFY(!window->testAttribute(Qt::WA_SetWindowIcon));
}

void TestLayout::controls_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour"); // invalid: the default text colour
    QTest::addColumn<bool>("visible");

    // Every control of the core's table, as the table says.
    int number = 0;
    for (const rimo::FormLayout *layout : {&rimo::TFORM1, &rimo::TFORM2}) {
        ++number;
        for (const rimo::ControlLayout &control : layout->controls) {
            const QString name = q(rimo::controlName(control.id));
            const rimo::FontLayout &font = control.font.face.empty() ? layout->font : control.font;
            const char *kind = control.kind == rimo::ControlKind::Button ? "QPushButton"
                : control.kind == rimo::ControlKind::Edit                ? "QLineEdit"
                                                                         : "QLabel";
            const QString text = control.lines.empty()
                ? q(control.text)
                : q(rimo::joinLines(control.lines, "\n"));
            QTest::newRow(qPrintable(q(layout->className) + QLatin1Char(' ') + name))
                << number << name << QString::fromLatin1(kind)
                << QRect(control.rect.left, control.rect.top, control.rect.width, control.rect.height) << text
                << q(font.face) << font.height << font.bold << font.italic
                << (control.colour ? colourOf(*control.colour) : QColor()) << control.visible;
        }
    }
}

void TestLayout::controls()
{
    QFETCH(int, form);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, designed);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, colour);
    QFETCH(bool, visible);

    Windows windows;
    QWidget *window = form == 1 ? static_cast<QWidget *>(windows.form1.get()) : windows.form2;
    window->show(); // labels fit their text from the first showing on
    auto *widget = window->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(widget);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(widget->pos(), designed.topLeft());
    QCOMPARE(widget->isHidden(), !visible);

    const QFont font = widget->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);

    QPalette::ColorRole role = QPalette::WindowText;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->wordWrap());
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(qAbs(label->width() - designed.width()) <= LabelSizeSlack
                     && qAbs(label->height() - designed.height()) <= LabelSizeSlack,
                 qPrintable(QStringLiteral("%1 is %2x%3").arg(name).arg(label->width()).arg(label->height())));
    } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        role = QPalette::Text;
        QCOMPARE(field->size(), designed.size());
        QCOMPARE(field->text(), text);
        QCOMPARE(field->maxLength(), std::numeric_limits<int>::max());
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QVERIFY(!field->isReadOnly());
        QVERIFY(field->alignment() & Qt::AlignLeft);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        role = QPalette::ButtonText;
        QCOMPARE(button->size(), designed.size());
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(button->isEnabled());
    }
    // Whatever the desktop's palette, a control with no colour of its own draws black.
    const QColor expected = colour.isValid() ? colour : QColor(Qt::black);
    QCOMPARE(widget->palette().color(QPalette::Active, role), expected);
}

void TestLayout::creationOrderAndStacking()
{
    Windows windows;
    // The controls of the layout: not what the play window says to a screen
    // reader through, which draws nothing.
    const auto names = [](QWidget *form) {
        QStringList list;
        for (QObject *child : form->children())
            if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow()
                && !qobject_cast<rimo::Announcer *>(child))
                list << child->objectName();
        return list;
    };
    // Children are listed bottom to top: the labels in creation order, then the
    // fields and buttons, which always lie above the labels. The forms are
    // made as Qt Designer makes them, control by control in the order of
    // their names.
    const auto designed = [](const rimo::FormLayout &layout) {
        QStringList labels, others;
        for (const rimo::ControlLayout &control : layout.controls) {
            const std::string_view name = rimo::controlName(control.id);
            (control.kind == rimo::ControlKind::Label ? labels : others)
                << QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
        labels.sort();
        others.sort();
        return labels + others;
    };
    QCOMPARE(names(windows.form1.get()), designed(rimo::TFORM1));
    QCOMPARE(names(windows.form2), designed(rimo::TFORM2));
}

void TestLayout::rulesTextIsSevenExactLines()
{
    Windows windows;
    const QString text = windows.label(windows.form1.get(), "Label1")->text();
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    QCOMPARE(text.split(QLatin1Char('\n')), rulesLines());
    QCOMPARE(text.count(QLatin1Char('\n')), 6);
}

// Arial where it is installed, else its metric twin; never a face of other
// widths, which would push the labels out of place.
void TestLayout::designedFacesResolveToThemselvesOrTheirTwins()
{
    Windows windows;
    windows.form1->ensurePolished();
    windows.form2->ensurePolished();
    const QString setupFace = QFontInfo(windows.startButton()->font()).family();
    const QString playFace = QFontInfo(windows.moveButton()->font()).family();
    QVERIFY2(setupFace == QStringLiteral("Arial") || setupFace == QStringLiteral("Liberation Sans"),
             qPrintable(setupFace));
    QVERIFY2(playFace == QStringLiteral("Arial Narrow") || playFace == QStringLiteral("Liberation Sans Narrow"),
             qPrintable(playFace));
}

namespace {

// A dark desktop theme, as a platform theme hands it to the application.
QPalette darkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(36, 36, 36));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, QColor(238, 238, 236));
        palette.setColor(group, QPalette::Text, QColor(238, 238, 236));
        palette.setColor(group, QPalette::ButtonText, QColor(238, 238, 236));
        palette.setColor(group, QPalette::Base, QColor(45, 45, 45));
        palette.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        palette.setColor(group, QPalette::HighlightedText, QColor(255, 255, 255));
        palette.setColor(group, QPalette::PlaceholderText, QColor(150, 150, 150));
    }
    return palette;
}

enum class Scene { Setup, Playing, Over };

// A window as a player sees it in the middle of things: texts typed, one of
// them selected, the caret in a field; for the play window a game under way
// or over (Move disabled).
QImage drawn(Windows &windows, Scene scene)
{
    if (!windows.showSetup())
        return {};
    windows.pileField()->setText(QStringLiteral("20"));
    windows.limitField()->setText(scene == Scene::Over ? QStringLiteral("19") : QStringLiteral("3"));
    if (scene == Scene::Setup) {
        windows.limitField()->setFocus(Qt::TabFocusReason);
        windows.limitField()->setSelection(0, 1);
        return windows.form1->grab().toImage();
    }
    QTest::mouseClick(windows.startButton(), Qt::LeftButton);
    if (!Windows::waitActive(windows.form2))
        return {};
    windows.move(scene == Scene::Over ? QStringLiteral("19") : QStringLiteral("2"));
    windows.takeField()->setFocus(Qt::TabFocusReason);
    windows.takeField()->setText(QStringLiteral("13"));
    windows.takeField()->setSelection(1, 1);
    return windows.form2->grab().toImage();
}

} // namespace

void TestLayout::sameImageUnderDarkPalette_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::newRow("setup window") << Scene::Setup;
    QTest::newRow("play window, game under way") << Scene::Playing;
    QTest::newRow("play window, game over") << Scene::Over;
}

// The layouts fix the backgrounds, so nothing in the windows may follow the
// desktop's palette: a dark theme would put light text on them.
void TestLayout::sameImageUnderDarkPalette()
{
    QFETCH(Scene, scene);
    QApplication::setCursorFlashTime(0); // a caret that does not blink
    const QPalette light = QApplication::palette();

    QImage onLight;
    QImage switchedToDark;
    {
        Windows windows;
        onLight = drawn(windows, scene);
        QApplication::setPalette(darkPalette());
        QCoreApplication::processEvents();
        QWidget *window = scene == Scene::Setup ? static_cast<QWidget *>(windows.form1.get()) : windows.form2;
        switchedToDark = window->grab().toImage();
    }
    QImage startedDark;
    {
        Windows windows;
        startedDark = drawn(windows, scene);
    }
    QApplication::setPalette(light);

    QVERIFY(!onLight.isNull());
    QCOMPARE(switchedToDark, onLight);
    QCOMPARE(startedDark, onLight);
}

RIMO_WIDGET_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
