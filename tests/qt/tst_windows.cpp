/*
 * Drives the real setup and play windows with synthetic keys, clicks, accessibility actions and
 * window state changes, then checks the widgets, the game's numbers and what a screen reader is
 * given. Tests build their own Windows fixture, which holds both forms, the game and the boundary
 * that knows whether the program is ending. An action that opens a modal box returns only after
 * the box closes, so a BoxAnswerer is set up before the action and its record of the box is read
 * afterwards. Much of the expected wording comes from ScenarioTexts and the scenario table.
 */
#include "accessibility.h"
#include "applicationicon.h"
#include "form.h"
#include "messageboxes.h"
#include "errorreport.h"
#include "scenarios.h"
#include "applicationtitle.h"
#include "texts.h"
#include "widgettestmain.h"
#include "windowsfixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QWindow>
#include <QTest>

#include <optional>

namespace {
// The game's texts, as the scenario table spells them.
const QString FirstWon = QString::fromStdString(ScenarioTexts::FirstWon);
// Ends the text of an error box: what is expected there is the message, a full stop, then this.
// The refusal box of Move carries no such tail.
const QString ErrorTail = QString::fromStdString(ScenarioTexts::ErrorTail);
// Returns the message without its full stop, as the core raises it; callers that expect the box's
// text add "." and ErrorTail.
QString invalidInteger(const std::string &typed)
{
    return QString::fromStdString(ScenarioTexts::invalidInteger(typed));
}
// A control's text as the player reads it: a label's, a field's, a button's.
QString shownText(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    // A control of another kind yields words instead of an empty string, so that a row expecting
    // empty text cannot pass on it by accident.
    return QStringLiteral("(a %1, which shows no text)").arg(QString::fromUtf8(control->metaObject()->className()));
}
QString status(const std::string &count, const std::string &turnOrResult)
{
    return QString::fromStdString(ScenarioTexts::status(count, turnOrResult));
}
} // namespace

// The slots run in the order declared, with each _data slot feeding the test of the same name and
// init running before each row. A Windows object lives only as long as one run, but the
// application's icon and the environment outlast it.
class TestWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void onlySetupWindowAtStart();
    void scenario_data();
    void scenario();
    void tabCyclesThroughSetupWindow();
    void enterInFieldSelectsAndPressesNothing();
    void enterAndSpaceOnButtonPress_data();
    void enterAndSpaceOnButtonPress();
    void arrowKeysOnButtonMoveFocus_data();
    void arrowKeysOnButtonMoveFocus();
    void enteringFieldSelectsWholeText();
    void firstClickFromOtherWindowSelectsWholeText();
    void escapeDoesNothing();
    void focusStaysOnMoveAfterClick();
    void gameOverFocusesFieldOnNextActivation();
    void disabledMoveCannotBePressed();
    void refusalBox_data();
    void refusalBox();
    void automationCannotActBehindABox_data();
    void automationCannotActBehindABox();
    void errorBoxOkGoesOn();
    void errorBoxAnswers_data();
    void errorBoxAnswers();
    void otherErrorsReportedAlike_data();
    void otherErrorsReportedAlike();
    void startShowsClosedPlayWindowAsLeft();
    void countLabelGrowsToTheRight();
    void fieldsTakeLongText();
    void accessibleNames();
    void screenReaderHearsTheGame();
    void boxGivesItsWindowBack_data();
    void boxGivesItsWindowBack();
    void playWindowBelongsToSetupWindow_data();
    void playWindowBelongsToSetupWindow();
    void startRestoresMinimisedPlayWindow();
    void minimisingSetupWindowTakesPlayWindow();
    void minimisingWithBoxOpenTakesEverything();
    void playWindowFitsSmallScreen();
    void iconArrivesAfterFirstPaint();
};

void TestWindows::init()
{
    // A box left open by a failed test would block every later one.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestWindows::onlySetupWindowAtStart()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    QVERIFY(!windows.form2->isVisible());
    QCOMPARE(QApplication::focusWidget(), windows.pileField());
    // completeBaseName drops only the last suffix, so a program file named game.1.exe would be
    // titled game.1.
    QCOMPARE(rimo::applicationTitle(), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // Qt falls back to the application name when no display name is set, so equality shows that no
    // different one was given.
    QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
}

void TestWindows::scenario_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Scenario> all = scenarios();
    // The row carries just the index; scenario() asks for the table again and relies on it coming
    // out in the same order.
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name.c_str()) << int(i);
}

// Each scenario of the game's table played on the real windows: typed and
// clicked, each box answered as the next step says; after each step the box,
// the play window, and what a screen reader finds on Move (the state in
// words, which its focus reads) as the table says.
void TestWindows::scenario()
{
    QFETCH(int, index);
    // A copy, so the steps stay valid after the table returned by scenarios() is gone.
    const Scenario played = scenarios().at(std::size_t(index));
    Windows windows;
    QVERIFY(windows.showSetup());
    for (std::size_t i = 0; i < played.steps.size(); ++i) {
        const ScenarioStep &step = played.steps[i];
        const QByteArray where = QByteArray::fromStdString(played.name + ", step " + std::to_string(i + 1));
        std::optional<BoxAnswerer> answerer;
        if (step.box) {
            // The step that raises a box does not say how it is answered; the next step's first
            // does. A box in the last step of a scenario therefore makes at() throw, and an answer
            // other than "Escape" or "OK" presses Cancel.
            const std::string answer = played.steps.at(i + 1).first;
            answerer.emplace(answer == "Escape" ? BoxAnswerer::key(Qt::Key_Escape)
                                 : BoxAnswerer::button(answer == "OK" ? QMessageBox::Ok : QMessageBox::Cancel));
        }
        const QString first = QString::fromStdString(step.first);
        // A step that is itself an answer matches neither action: the answerer already gave it
        // while the step before was running, so only the checks below remain for it.
        if (step.action == ScenarioStep::Action::Start)
            windows.start(first, QString::fromStdString(step.second));
        else if (step.action == ScenarioStep::Action::Take)
            windows.move(first);
        if (answerer) {
            QVERIFY2(answerer->box.seen, where);
            QCOMPARE(answerer->box.text, QString::fromStdString(step.box->text));
            // The number of buttons in the table decides: one means a plain OK box, anything else
            // OK with Cancel.
            QCOMPARE(answerer->box.buttons, step.box->buttons.size() == 1 ? QMessageBox::StandardButtons(QMessageBox::Ok)
                                                                           : QMessageBox::Ok | QMessageBox::Cancel);
            QCOMPARE(answerer->box.icon, step.box->icon ? QMessageBox::Critical : QMessageBox::NoIcon);
        }
        // An answer that ends the program was given inside this step; the
        // table sees the end at the answer.
        if (!answerer)
            QVERIFY2(windows.boundary.ending() == step.ended, where);
        // Once the program is ending, the state of the windows is no longer compared with the
        // table.
        if (step.ended)
            continue;
        // No play entry means the play window must be hidden, so a missing entry is a check too,
        // not a gap.
        QVERIFY2(windows.form2->isVisible() == step.play.has_value(), where);
        if (step.play) {
            // Every control the row gives, found by its name in the layout.
            for (const ScenarioControl &wanted : *step.play) {
                // The layout's control name doubles as the widget's objectName. Each optional left
                // unset in the row skips its comparison below.
                const QString name = QString::fromUtf8(rimo::controlName(wanted.id));
                const QWidget *control = windows.form2->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
                QVERIFY2(control, qPrintable(where + ": no " + name));
                if (wanted.text)
                    QVERIFY2(shownText(control) == QString::fromStdString(*wanted.text),
                             qPrintable(where + ": " + name + " shows \"" + shownText(control) + "\""));
                // isHidden tells the control's own state; isVisible would also turn false when its
                // window is not shown.
                if (wanted.shown)
                    QVERIFY2(!control->isHidden() == *wanted.shown, qPrintable(where + ": " + name + " shown"));
                if (wanted.enabled)
                    QVERIFY2(control->isEnabled() == *wanted.enabled, qPrintable(where + ": " + name + " enabled"));
            }
        }
        // An empty told leaves the description unchecked for that step.
        if (!step.told.empty())
            QCOMPARE(windows.moveButton()->accessibleDescription(), QString::fromStdString(step.told));
    }
}

void TestWindows::tabCyclesThroughSetupWindow()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    const QList<QWidget *> order = {windows.pileField(), windows.limitField(), windows.startButton()};
    // The focus starts on order[0], the pile field. Forward, i = 1, 2, 3 expects limit, Start,
    // pile, and six steps are two full rounds.
    for (int i = 1; i <= 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i % 3]);
    }
    // Counting down from 5 walks the ring backwards from the pile field: 5 % 3 = 2 is Start, 4 % 3
    // = 1 the limit, 3 % 3 = 0 the pile.
    for (int i = 5; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i % 3]);
    }
}

void TestWindows::enterInFieldSelectsAndPressesNothing()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    windows.pileField()->setText("20");
    windows.limitField()->setText("3");
    windows.limitField()->setFocus();
    // Setting the cursor clears the selection, so the selected "3" found at the end can only come
    // from the Enter keys.
    windows.limitField()->setCursorPosition(1);

    QTest::keyClick(windows.limitField(), Qt::Key_Return);
    QTest::keyClick(windows.limitField(), Qt::Key_Enter, Qt::KeypadModifier);

    QVERIFY(!windows.form2->isVisible());
    QCOMPARE(windows.game.N, 0);
    QCOMPARE(windows.limitField()->text(), QStringLiteral("3"));
    QCOMPARE(windows.limitField()->selectedText(), QStringLiteral("3"));
}

void TestWindows::enterAndSpaceOnButtonPress_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestWindows::enterAndSpaceOnButtonPress()
{
    QFETCH(int, key);
    // Qt reports the keypad's Enter with KeypadModifier, so the event is sent the way a real
    // keyboard gives it.
    const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;

    Windows windows;
    QVERIFY(windows.showSetup());
    windows.pileField()->setText("20");
    windows.limitField()->setText("3");
    QTest::keyClick(windows.pileField(), Qt::Key_Tab);
    QTest::keyClick(windows.limitField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), windows.startButton());
    QTest::keyClick(windows.startButton(), Qt::Key(key), modifiers);
    QVERIFY(windows.form2->isVisible());
    QCOMPARE(windows.game.N, 20);

    // Focus set in a window that is not active does not reach QApplication::focusWidget, so the
    // play window must be active before Move is given it.
    QVERIFY(windows.waitActive(windows.form2));
    windows.moveButton()->setFocus(Qt::TabFocusReason);
    windows.takeField()->setText("2");
    QTest::keyClick(windows.moveButton(), Qt::Key(key), modifiers);
    QCOMPARE(windows.count(), QStringLiteral("18"));
}

// Edit2 stands just before Start in the tab order and Edit1 after it by wrapping, so the arrows on
// a button walk the same ring as Tab and Backtab.
void TestWindows::arrowKeysOnButtonMoveFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Up: previous") << int(Qt::Key_Up) << "Edit2";
    QTest::newRow("Left: previous") << int(Qt::Key_Left) << "Edit2";
    QTest::newRow("Down: next, wrapping") << int(Qt::Key_Down) << "Edit1";
    QTest::newRow("Right: next, wrapping") << int(Qt::Key_Right) << "Edit1";
}

void TestWindows::arrowKeysOnButtonMoveFocus()
{
    QFETCH(int, key);
    QFETCH(QString, focused);

    Windows windows;
    QVERIFY(windows.showSetup());
    windows.startButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(windows.startButton(), Qt::Key(key));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // An arrow key must move the focus without pressing Start, which would have shown the play
    // window.
    QVERIFY(!windows.form2->isVisible());
}

void TestWindows::enteringFieldSelectsWholeText()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    windows.pileField()->setText("20");
    windows.limitField()->setText("345");

    QTest::keyClick(windows.pileField(), Qt::Key_Tab);
    // Arriving by Tab selects the text, so typing at once replaces 345.
    QCOMPARE(windows.limitField()->selectedText(), QStringLiteral("345"));

    // The first click into a field that did not have the focus selects it all...
    QTest::mouseClick(windows.pileField(), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(QApplication::focusWidget(), windows.pileField());
    QCOMPARE(windows.pileField()->selectedText(), QStringLiteral("20"));
    // ...a second click places the cursor as usual.
    QTest::mouseClick(windows.pileField(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!windows.pileField()->hasSelectedText());
}

// A click into the field of the other window activates that window, which
// gives the field the focus back before the click arrives: it is still the
// first click since the field gained the focus.
void TestWindows::firstClickFromOtherWindowSelectsWholeText()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.takeField()->setText("123");
    windows.takeField()->setFocus(Qt::OtherFocusReason);
    // Focus alone may have selected the text; clearing it means the selection seen after the click
    // is the click's doing.
    windows.takeField()->deselect();
    QVERIFY(Windows::activate(windows.form1.get()));
    QVERIFY(Windows::activate(windows.form2));
    QCOMPARE(QApplication::focusWidget(), windows.takeField());
    QTest::mouseClick(windows.takeField(), Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(windows.takeField()->selectedText(), QStringLiteral("123"));
    QTest::mouseClick(windows.takeField(), Qt::LeftButton, {}, QPoint(5, 10));
    QVERIFY(!windows.takeField()->hasSelectedText());
}

void TestWindows::escapeDoesNothing()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.takeField()->setText("2");
    // A QDialog closes on Escape by default; the key is sent to a field of each form, and both
    // must stay up with the typed text and the count untouched.
    QTest::keyClick(windows.takeField(), Qt::Key_Escape);
    QTest::keyClick(windows.pileField(), Qt::Key_Escape);
    QVERIFY(windows.form1->isVisible());
    QVERIFY(windows.form2->isVisible());
    QCOMPARE(windows.takeField()->text(), QStringLiteral("2"));
    QCOMPARE(windows.count(), QStringLiteral("20"));
}

void TestWindows::focusStaysOnMoveAfterClick()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.move("2");
    QCOMPARE(QApplication::focusWidget(), windows.moveButton());

    // Enter now runs Move again on the emptied field, which is no number.
    BoxAnswerer answer(BoxAnswerer::key(Qt::Key_Return));
    QTest::keyClick(windows.moveButton(), Qt::Key_Return);
    QVERIFY(answer.box.seen);
    QCOMPARE(answer.box.text, invalidInteger("") + "." + ErrorTail);
    QCOMPARE(windows.count(), QStringLiteral("18"));
}

void TestWindows::gameOverFocusesFieldOnNextActivation()
{
    Windows windows;
    QVERIFY(windows.playing("3", "5"));
    windows.takeField()->setText("2");
    windows.moveButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(windows.moveButton(), Qt::Key_Space);
    // 3 minus 2 leaves 1, which ends the game and disables Move while it holds the focus. No other
    // control of the play window takes it over at that point.
    QVERIFY(!windows.moveButton()->isEnabled());
    QCOMPARE(windows.form2->focusWidget(), nullptr);

    // Leaving and returning makes a fresh activation, the moment at which the take field gets the
    // focus.
    makeActive(windows.form1.get());
    QVERIFY(QTest::qWaitForWindowActive(windows.form1.get()));
    makeActive(windows.form2);
    QVERIFY(windows.waitActive(windows.form2));
    QCOMPARE(QApplication::focusWidget(), windows.takeField());
}

void TestWindows::disabledMoveCannotBePressed()
{
    Windows windows;
    QVERIFY(windows.playing("2", "5"));
    windows.move("1");
    QVERIFY(!windows.moveButton()->isEnabled());
    QCOMPARE(windows.game.N, 1);

    // With a valid 1 waiting in the field, a press that got through would empty the field and
    // change N, so the checks below would notice.
    windows.takeField()->setText("1");
    QTest::mouseClick(windows.moveButton(), Qt::LeftButton);
    QTest::keyClick(windows.moveButton(), Qt::Key_Return);
    QTest::keyClick(windows.moveButton(), Qt::Key_Space);
    QCOMPARE(windows.game.N, 1);
    QCOMPARE(windows.game.ONE, 1);
    QCOMPARE(windows.takeField()->text(), QStringLiteral("1"));
}

void TestWindows::refusalBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK button") << "ok";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
}

void TestWindows::refusalBox()
{
    QFETCH(QString, how);
    // A name other than these three, here "close", falls through to closing the box by its window.
    BoxAnswerer::Answer answer = how == "ok" ? BoxAnswerer::button(QMessageBox::Ok)
        : how == "enter"                     ? BoxAnswerer::key(Qt::Key_Return)
        : how == "escape"                    ? BoxAnswerer::key(Qt::Key_Escape)
                                             : BoxAnswerer::closeIt();

    Windows windows;
    QVERIFY(windows.playing("20", "3"));

    bool startWorkedWhileOpen = false;
    // Runs while the box is up. The pile field is set to 7 by code, which modality does not stop,
    // so a Start that got through would show as N == 7.
    BoxAnswerer refusal(answer, [&] {
        // Neither window takes input while the box is up.
        windows.pileField()->setText("7");
        windows.clickThroughWindow(windows.startButton());
        startWorkedWhileOpen = windows.game.N == 7;
    });
    windows.move("4");

    QVERIFY(refusal.box.seen);
    QCOMPARE(refusal.box.title, rimo::applicationTitle());
    QCOMPARE(refusal.box.text, QString::fromStdString(ScenarioTexts::takeLimit("3")));
    QCOMPARE(refusal.box.icon, QMessageBox::NoIcon);
    QCOMPARE(refusal.box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(refusal.box.modality, Qt::ApplicationModal);
    QVERIFY(!startWorkedWhileOpen);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(windows.takeField()->text(), QStringLiteral("4"));
    QCOMPARE(windows.count(), QStringLiteral("20"));
    QVERIFY(windows.firstToMove());
    // A refused take is still stored in ONE; the count, the turn and the typed text stay.
    QCOMPARE(windows.game.ONE, 4);

    // The same click works once the box is gone.
    windows.clickThroughWindow(windows.startButton());
    // The 7 written while the box was open is still in the pile field, so the repeated click
    // starts that game.
    QCOMPARE(windows.game.N, 7);
}

void TestWindows::automationCannotActBehindABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Move's refusal box") << "refusal";
    QTest::newRow("the error box") << "error";
}

// A screen reader's or an automation client's press reaches a button of a
// window that the box blocks (it runs no event filter of the box's): Start
// once ran inside Move's refusal box this way.
void TestWindows::automationCannotActBehindABox()
{
    QFETCH(QString, box);
    Windows windows;
    QVERIFY(windows.playing("20", "3"));

    int shown = 0;
    BoxAnswerer answer(BoxAnswerer::button(QMessageBox::Ok), [&] {
        windows.pileField()->setText("7");
        bool clicked = false;
        QObject::connect(windows.startButton(), &QPushButton::clicked, [&clicked] { clicked = true; });
        // pressAction goes to the button through its accessible interface, with no mouse or key
        // event for the box's modality to hold back.
        QAccessibleInterface *start = QAccessible::queryAccessibleInterface(windows.startButton());
        QVERIFY(start && start->actionInterface());
        // The click may follow doAction only from the event loop, hence the waiting check after
        // it.
        start->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The button is clicked, and Start is asked for, while the box is open.
        QTRY_VERIFY(clicked);
        // Nothing ran: no second box over this one, and the game as it was.
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Counts visible message boxes among the top-level windows; the open one makes 1, and any
        // further box would raise it.
        shown = int(std::count_if(tops.begin(), tops.end(),
                                  [](QWidget *w) { return qobject_cast<QMessageBox *>(w) && w->isVisible(); }));
    });
    // 4 is a number above the limit and opens the refusal; "x" is no number and opens the error
    // box.
    windows.move(box == "refusal" ? "4" : "x");

    QVERIFY(answer.box.seen);
    QCOMPARE(shown, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(windows.game.N, 20);
    QCOMPARE(windows.count(), QStringLiteral("20"));
    // The box kept working: its OK closed it, and the game goes on.
    windows.move("2");
    QCOMPARE(windows.count(), QStringLiteral("18"));
}

void TestWindows::errorBoxOkGoesOn()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.move("2");

    bool moveWorkedWhileOpen = false;
    // Return presses the default button, OK. Before that, a take of 1 is tried behind the box; had
    // it run, N would be 17 and not 18.
    BoxAnswerer error(BoxAnswerer::key(Qt::Key_Return), [&] {
        windows.takeField()->setText("1");
        windows.clickThroughWindow(windows.moveButton());
        moveWorkedWhileOpen = windows.game.N != 18;
    });
    // Markup in the typed text must reach the box as typed, tags and all, and not turn into bold
    // type.
    windows.move("<b>2</b>");

    QVERIFY(error.box.seen);
    QCOMPARE(error.box.title, rimo::applicationTitle());
    QCOMPARE(error.box.text, invalidInteger("<b>2</b>") + "." + ErrorTail);
    QCOMPARE(error.box.icon, QMessageBox::Critical);
    QCOMPARE(error.box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(error.box.defaultButton, QMessageBox::Ok);
    QCOMPARE(error.box.modality, Qt::ApplicationModal);
    QVERIFY(!moveWorkedWhileOpen);

    // The game goes on from where it was.
    QCOMPARE(windows.game.N, 18);
    // ONE keeps the 2 of the last good take: a text that is no number is stopped before anything
    // is stored, unlike a take above the limit.
    QCOMPARE(windows.game.ONE, 2);
    QVERIFY(windows.secondToMove());
    windows.move("3");
    QCOMPARE(windows.count(), QStringLiteral("15"));
    QVERIFY(windows.firstToMove());
}

void TestWindows::errorBoxAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    // goOn follows the button each way of answering amounts to: Enter is OK, the default, while
    // Escape and the close button count as Cancel.
    const QString plain = invalidInteger("x");
    QTest::newRow("OK") << "ok" << true << plain << plain + ".";
    QTest::newRow("Enter") << "enter" << true << plain << plain + ".";
    QTest::newRow("Cancel") << "cancel" << false << plain << plain + ".";
    QTest::newRow("Escape") << "escape" << false << plain << plain + ".";
    QTest::newRow("close button") << "close" << false << plain << plain + ".";
}

void TestWindows::errorBoxAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, goOn);
    QFETCH(QString, message);
    QFETCH(QString, shown);

    BoxAnswerer::Answer answer = how == "ok" ? BoxAnswerer::button(QMessageBox::Ok)
        : how == "cancel"                    ? BoxAnswerer::button(QMessageBox::Cancel)
        : how == "enter"                     ? BoxAnswerer::key(Qt::Key_Return)
        : how == "escape"                    ? BoxAnswerer::key(Qt::Key_Escape)
                                             : BoxAnswerer::closeIt();
    Windows windows;
    QVERIFY(windows.showSetup());
    BoxAnswerer error(answer);
    // Called directly, with no game action behind it, so the return value itself is tested: true
    // to go on, false to end.
    QCOMPARE(rimo::showErrorReport(rimo::errorReport(message.toStdString())), goOn);
    QVERIFY(error.box.seen);
    QCOMPARE(error.box.text, shown + ErrorTail);
}

void TestWindows::otherErrorsReportedAlike_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK goes on") << true;
    QTest::newRow("Cancel ends, and nothing runs after") << false;
}

// Any error escaping an action, not only a conversion error, reaches the error
// box (the test build fails every action on request); Qt would terminate on an
// exception leaving a slot.
void TestWindows::otherErrorsReportedAlike()
{
#ifndef RIMO_TEST_HOOKS
    QSKIP("built without the tests' hooks, as the packaged game is");
#endif
    QFETCH(bool, ok);
    Windows windows;
    QVERIFY(windows.playing("20", "3"));

    // The value becomes the error's message, which the box is expected to show with a full stop
    // and the tail.
    qputenv("RIMO_TEST_FAULT", "vector::_M_default_append");
    BoxAnswerer error(ok ? BoxAnswerer::button(QMessageBox::Ok) : BoxAnswerer::button(QMessageBox::Cancel));
    windows.move("2");
    // Cleared before the first check, since a failing check returns at once and would leave later
    // tests with actions that fail.
    qunsetenv("RIMO_TEST_FAULT");

    QVERIFY(error.box.seen);
    QCOMPARE(error.box.title, rimo::applicationTitle());
    QCOMPARE(error.box.text, QStringLiteral("vector::_M_default_append.") + ErrorTail);
    QCOMPARE(error.box.icon, QMessageBox::Critical);
    QCOMPARE(error.box.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // The action never ran.
    QCOMPARE(windows.game.N, 20);
    // A take that ran would have emptied the field; the 2 still there serves the second click
    // below.
    QCOMPARE(windows.takeField()->text(), QStringLiteral("2"));
    QCOMPARE(windows.boundary.ending(), !ok);

    QTest::mouseClick(windows.moveButton(), Qt::LeftButton);
    // After OK the same click takes 2 and leaves 18; after Cancel the boundary is ending and the
    // click changes nothing, leaving 20.
    QCOMPARE(windows.game.N, ok ? 18 : 20);
}

void TestWindows::startShowsClosedPlayWindowAsLeft()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    windows.start("20", "3");
    QVERIFY(QTest::qWaitForWindowExposed(windows.form2));
    windows.move("2");
    windows.takeField()->setText("typed");
    windows.form2->setGeometry(QRect(QPoint(300, 250), QSize(500, 420)));
    // Read back and not assumed, as a window manager may adjust the geometry asked for.
    const QRect geometry = windows.form2->geometry();

    QVERIFY(windows.form2->close());
    QVERIFY(!windows.form2->isVisible());
    QVERIFY(windows.form1->isVisible());

    windows.start("9", "4");
    QVERIFY(windows.form2->isVisible());
    QCOMPARE(windows.form2->geometry(), geometry);
    QCOMPARE(windows.count(), QStringLiteral("9"));
    QCOMPARE(windows.takeField()->text(), QStringLiteral("typed"));
    // Start does not reset whose turn it is: the take of 2 passed it to the second player, and the
    // new game opens with that player.
    QVERIFY(windows.secondToMove());
    QVERIFY(!windows.firstToMove());
}

void TestWindows::countLabelGrowsToTheRight()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    QLabel *count = windows.label(windows.form2, "Label5");
    windows.start("7", "3");
    const QRect small = count->geometry();
    // Eleven characters against one: the label must widen to its new sizeHint while its top left
    // corner stays put.
    windows.start("-2147483647", "3");
    const QRect large = count->geometry();
    QCOMPARE(large.topLeft(), small.topLeft());
    QVERIFY(large.width() > small.width());
    QCOMPARE(large.size(), count->sizeHint());
    // Wide enough now to run into "предметів", and drawn over it.
    QVERIFY(large.right() > windows.label(windows.form2, "Label2")->x());
}

void TestWindows::fieldsTakeLongText()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    // QLineEdit stops at 32767 characters unless maxLength is raised, and setText would cut the
    // rest.
    const QString longText(100000, QLatin1Char('7'));
    windows.pileField()->setText(longText);
    QCOMPARE(windows.pileField()->text().size(), longText.size());
}

void TestWindows::accessibleNames()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    const auto name = [](QWidget *widget) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget without an accessible interface counts as nameless here, so the loop below
        // reports it instead of crashing.
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // A screen reader names each setup field by its label.
    QCOMPARE(name(windows.pileField()), QStringLiteral("Кількість предметів"));
    QCOMPARE(name(windows.limitField()), QStringLiteral("По скільки брати"));
    QCOMPARE(name(windows.startButton()), QStringLiteral("Розпочати гру"));
    for (QWidget *form : {static_cast<QWidget *>(windows.form1.get()), static_cast<QWidget *>(windows.form2)}) {
        for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Windows among the children and the Announcer are not controls of the form, so
            // neither is asked for a name.
            if (control->isWindow() || qobject_cast<rimo::Announcer *>(control))
                continue;
            QVERIFY2(!name(control).trimmed().isEmpty(), qPrintable(control->objectName()));
        }
    }
}

// What a screen reader is given: the forms as dialogs (it reads their texts
// as they open), a field's text whole, and the count and whose turn it is
// after every action, said aloud and kept with the play window's controls.
void TestWindows::screenReaderHearsTheGame()
{
    Windows windows;
    QVERIFY(windows.showSetup());
    const auto accessible = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); };
    QCOMPARE(accessible(windows.form1.get())->role(), QAccessible::Dialog);
    QCOMPARE(accessible(windows.form2)->role(), QAccessible::Dialog);
    // A label that names a field is read with it, not again with the window.
    const auto labelled = accessible(windows.pileField())->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->text(QAccessible::Name), QStringLiteral("Кількість предметів"));

    // "20" is one run of text: Qt 6.4's own answer, a run of no length, has
    // a screen reader read "2".
    windows.typeInto(windows.pileField(), QStringLiteral("20"));
    QAccessibleTextInterface *text = accessible(windows.pileField())->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 2), QStringLiteral("20"));
    for (int offset : {0, 1}) {
        // Start from -1, a value no right answer has, so an interface that leaves the outputs
        // alone cannot pass. Both offsets must give the run 0 to 2, its end exclusive.
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(QPair(start, end), QPair(0, 2));
    }
    windows.pileField()->selectAll();
    int start = -1;
    int end = -1;
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(QPair(start, end), QPair(0, 2));

    const auto heard = [&] { return windows.moveButton()->accessibleDescription(); };
    // The state is a notification of the window's status bar: spoken whole,
    // its one label, never on the screen, flashed on a braille display.
    auto *announcer = windows.form2->findChild<rimo::Announcer *>();
    QVERIFY(announcer);
    QCOMPARE(accessible(announcer)->role(), QAccessible::StatusBar);
    QCOMPARE(accessible(announcer)->childCount(), 1);
    QAccessibleInterface *notification = accessible(announcer)->child(0);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QVERIFY(notification->text(QAccessible::Name).isEmpty());
    auto *notificationWidget = static_cast<QWidget *>(notification->object());
    // Gives back what is being announced: empty while nothing is shown, and words that match no
    // state if the message is not a plain label free of relations, which makes the comparison fail
    // with a reason.
    const auto said = [&] {
        if (!notificationWidget->isVisible() || notification->childCount() != 1)
            return QString();
        QAccessibleInterface *message = notification->child(0);
        if (message->role() != QAccessible::StaticText || !message->relations().isEmpty())
            return QStringLiteral("(not a label of its own)");
        return message->text(QAccessible::Name);
    };

    // After Start, once the keyboard is in the window: the field, read first,
    // is described only once it has been left, so the state is heard once.
    QVERIFY(windows.playing("20", "20"));
    QCOMPARE(heard(), status("20", ScenarioTexts::FirstPlayer));
    windows.takeField()->setFocus(Qt::OtherFocusReason);
    // The announcement follows the window's activation through the event loop, so this one is
    // waited for; those after a move are compared at once.
    QTRY_COMPARE(said(), heard());
    QVERIFY(windows.takeField()->accessibleDescription().isEmpty());
    windows.moveButton()->setFocus(Qt::TabFocusReason);
    QCOMPARE(windows.takeField()->accessibleDescription(), heard());

    // With a limit of 20 both takes are allowed: 20 - 3 = 17 passes the turn to the second player,
    // and 17 - 16 = 1 ends the game in that player's favour.
    const struct {
        const char *take;
        QString state;
    } moves[] = {
        {"3", status("17", ScenarioTexts::SecondPlayer)},
        {"16", status("1", ScenarioTexts::SecondWon)},
    };
    for (const auto &move : moves) {
        windows.move(move.take);
        QCOMPARE(heard(), move.state);
        QCOMPARE(windows.takeField()->accessibleDescription(), heard());
        QCOMPARE(said(), heard());
        // Widgets of no size draw nothing, yet the notification must stay visible to Qt for said()
        // to find the message.
        QCOMPARE(notificationWidget->size(), QSize(0, 0));
        QCOMPARE(announcer->size(), QSize(0, 0));
    }
}

// When a box closes, its window is active again with the focus where it
// was, whatever the window manager would pick: the refusal gives the play
// window back, the error box the window the action ran in.
void TestWindows::boxGivesItsWindowBack_data()
{
    QTest::addColumn<QString>("take");
    QTest::addColumn<QString>("text");
    QTest::newRow("refusal") << "4" << QString::fromStdString(ScenarioTexts::takeLimit("3"));
    QTest::newRow("error") << "x" << invalidInteger("x") + "." + ErrorTail;
}

void TestWindows::boxGivesItsWindowBack()
{
    QFETCH(QString, take);
    QFETCH(QString, text);
    if (Windows::onWayland())
        QSKIP("Wayland gives activation to no client that asks for it");
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.typeInto(windows.takeField(), take);
    // Move holds the focus when the box opens, so it is the control that must have it again
    // afterwards.
    windows.moveButton()->setFocus(Qt::TabFocusReason);
    // While the box is up the setup window is made the active one, as a
    // window manager may make it.
    BoxAnswerer box(BoxAnswerer::button(QMessageBox::Ok), [&] { makeActive(windows.form1.get()); });
    QTest::keyClick(windows.moveButton(), Qt::Key_Space);
    QVERIFY(box.box.seen);
    QCOMPARE(box.box.text, text);
    // Activation comes from the window system some time after the box has closed, hence the retry;
    // the focus is then read at once.
    QTRY_COMPARE(QApplication::activeWindow(), windows.form2);
    QCOMPARE(QApplication::focusWidget(), windows.moveButton());

    // Closed while active, the play window hands activation to the setup
    // window.
    windows.form2->close();
    QTRY_COMPARE(QApplication::activeWindow(), windows.form1.get());
}

void TestWindows::playWindowBelongsToSetupWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Start") << "start";
    QTest::newRow("QWidget::show") << "show";
    QTest::newRow("setVisible") << "setVisible";
}

void TestWindows::playWindowBelongsToSetupWindow()
{
    // QWidget::show ends in the virtual setVisible, so the three ways differ in their entry but
    // must all leave the play window tied to its owner.
    QFETCH(QString, how);
    Windows windows;
    QVERIFY(windows.showSetup());
    if (how == "start")
        windows.start("20", "3");
    else if (how == "show")
        static_cast<QWidget *>(windows.form2)->show();
    else
        windows.form2->setVisible(true);
    QVERIFY(windows.form2->isVisible());
    // The native window exists only once the widget has been created on the screen; before that
    // windowHandle can be null, and the next line dereferences it.
    QVERIFY(windows.form2->windowHandle());
    QCOMPARE(windows.form2->windowHandle()->transientParent(), windows.form1->windowHandle());
}

void TestWindows::startRestoresMinimisedPlayWindow()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));
    windows.form2->showMinimized();
    QTRY_VERIFY(windows.form2->isMinimized());

    QVERIFY(windows.activate(windows.form1.get()));
    windows.start("9", "4");
    QVERIFY(!windows.form2->isMinimized());
    QVERIFY(windows.form2->isVisible());
    QVERIFY(windows.waitActive(windows.form2));
    QCOMPARE(windows.count(), QStringLiteral("9"));
}

void TestWindows::minimisingSetupWindowTakesPlayWindow()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));

    windows.form1->showMinimized();
    // State changes come back through the event loop, so the test waits for this one before
    // undoing it.
    QTRY_VERIFY(windows.form2->isMinimized());
    windows.form1->showNormal();
    QTRY_VERIFY(!windows.form2->isMinimized());
    QVERIFY(windows.form2->isVisible());

    // Minimised on its own, it stays so when the setup window comes back.
    windows.form2->showMinimized();
    QTRY_VERIFY(windows.form2->isMinimized());
    QVERIFY(!windows.form1->isMinimized());
    windows.form1->showMinimized();
    QTRY_VERIFY(windows.form1->isMinimized());
    windows.form1->showNormal();
    QTRY_VERIFY(!windows.form1->isMinimized());
    QVERIFY(windows.form2->isMinimized());

    // A closed play window stays closed.
    windows.form2->showNormal();
    windows.form2->close();
    windows.form1->showMinimized();
    windows.form1->showNormal();
    QTRY_VERIFY(!windows.form1->isMinimized());
    QVERIFY(!windows.form2->isVisible());
}

void TestWindows::minimisingWithBoxOpenTakesEverything()
{
    Windows windows;
    QVERIFY(windows.playing("20", "3"));

    bool playMinimised = false;
    BoxAnswerer refusal(BoxAnswerer::key(Qt::Key_Return), [&] {
        windows.form1->showMinimized();
        // The result is kept and checked after the box has closed, so that the setup window is
        // restored even when the wait runs out.
        playMinimised = QTest::qWaitFor([&] { return windows.form2->isMinimized(); });
        windows.form1->showNormal();
    });
    windows.move("4");
    QVERIFY(refusal.box.seen);
    QVERIFY(playMinimised);
    QTRY_VERIFY(!windows.form2->isMinimized());
}

void TestWindows::playWindowFitsSmallScreen()
{
    if (Windows::onWayland())
        QSKIP("Wayland clients neither place their windows nor learn where they are");
    Windows windows;
    QVERIFY(windows.showSetup());
    const QRect area = windows.form1->screen()->availableGeometry();
    // 704,223 is the designed corner. The test has something to show only where a window of this
    // size, frame included, would stick out of the usable area.
    if (area.contains(QRect(QPoint(704, 223), windows.form2->frameGeometry().size())))
        QSKIP("the screen is large enough for the designed place; the end-to-end test covers that");
    windows.start("20", "3");
    QVERIFY(QTest::qWaitForWindowExposed(windows.form2));
    // If the usable area ran from 0 and were 1024 wide, and the frame 400, the left edge would
    // move from 704 to 1024 - 400 = 624.
    QVERIFY2(area.contains(windows.form2->frameGeometry()),
             qPrintable(QStringLiteral("frame at %1,%2").arg(windows.form2->x()).arg(windows.form2->y())));
    // Moved the least: it touches the right edge, and stays at the designed top.
    QCOMPARE(windows.form2->frameGeometry().right(), area.right());
    QCOMPARE(windows.form2->frameGeometry().top(), 223);

    // Where the player leaves it, Start shows it again.
    windows.form2->move(10, 20);
    windows.form2->close();
    windows.start("20", "3");
    QCOMPARE(windows.form2->pos(), QPoint(10, 20));
}

void TestWindows::iconArrivesAfterFirstPaint()
{
    // Emptied first, so that the icon found later must come from the call below and not from an
    // earlier one.
    QApplication::setWindowIcon(QIcon());
    Windows windows;
    rimo::setApplicationIconAfterFirstPaint(windows.form1.get());
    QVERIFY(windows.showSetup());
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QList<int> sizes;
    for (const QSize &size : QApplication::windowIcon().availableSizes())
        sizes << size.width();
    // Order counts as well as content: the list must run from the largest size to the smallest.
    QCOMPARE(sizes, QList<int>({256, 128, 64, 48, 32, 16}));
}

RIMO_WIDGET_TEST_MAIN(TestWindows)
#include "tst_windows.moc"
