/*
 * Drives FocusRules with key, pointer, focus and activation events and compares each FocusAnswer
 * it returns, with no real window involved. A test builds the rules for one layout, tells them
 * through a callback from Controls which controls are usable, and then calls them in the order the
 * events would happen. That order matters, because the rules remember the focused tab stop and a
 * pending first click between calls. The table-driven tests build new rules for each row, so
 * nothing remembered carries over from one row to the next.
 */
#include "focusrules.h"
#include "layouts.h"

#include <QTest>

#include <set>

using rimo::Button1;
using rimo::ControlId;
using rimo::Edit1;
using rimo::Edit2;
using rimo::FocusAnswer;
using rimo::FocusRules;
using rimo::Key;
using rimo::WhenFocusTurnsOff;

// Registers the type with Qt's meta-type system, through which QTest data columns and QFETCH store
// a value and fetch it back by type.
Q_DECLARE_METATYPE(FocusAnswer)

namespace {

// A window's controls, each usable unless listed as off.
struct Controls
{
    // Empty means that every control is usable.
    std::set<ControlId> off;
    FocusRules::Usable usable() const
    {
        // The lambda holds the address of this object, not a copy of the set. A callback therefore
        // sees later changes to off, and it must not outlive the Controls it came from.
        return [this](ControlId id) { return !off.contains(id); };
    }
};

// Expected answers after a key step pass true, so that the field's text is selected; those after
// an activation pass false and leave the selection alone.
FocusAnswer focus(ControlId id, bool selectAll)
{
    return {FocusAnswer::Focus, id, selectAll};
}

} // namespace

class TestFocusRules : public QObject
{
    Q_OBJECT

private slots:
    void tabStopsFollowTheLayout();
    void keys_data();
    void keys();
    void firstClickSelects_data();
    void firstClickSelects();
    void activationGivesFocusBack();
    void focusedButtonTurnedOff();
};

void TestFocusRules::tabStopsFollowTheLayout()
{
    const FocusRules setup(rimo::TFORM1, WhenFocusTurnsOff::LeaveWindow);
    // Comparing vectors checks the order as well as the members. The wrapping and stepping rows in
    // keys_data rely on this order.
    QCOMPARE(setup.tabStops(), (std::vector<ControlId>{Edit1, Edit2, Button1}));
    QVERIFY(setup.isField(Edit2));
    QVERIFY(!setup.isField(Button1));
    const FocusRules play(rimo::TFORM2, WhenFocusTurnsOff::LeaveWindow);
    QCOMPARE(play.tabStops(), (std::vector<ControlId>{Edit1, Button1}));
}

void TestFocusRules::keys_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<ControlId>("focused");
    QTest::addColumn<QList<ControlId>>("off");
    QTest::addColumn<FocusAnswer>("answer");

    const QList<ControlId> none;
    // A default-constructed answer stands for a key the rules leave alone, as opposed to Consume,
    // where the key is used up without effect.
    const FocusAnswer passes;
    QTest::newRow("Enter in a field selects") << Key::Enter << Edit2 << none << FocusAnswer{FocusAnswer::SelectAll, Edit2};
    QTest::newRow("Enter on a button presses") << Key::Enter << Button1 << none << FocusAnswer{FocusAnswer::Press, Button1};
    // The button is off, so it must not be pressed, yet Enter is still consumed and not passed on.
    QTest::newRow("Enter on a button turned off") << Key::Enter << Button1 << QList{Button1}
                                                  << FocusAnswer{FocusAnswer::Consume};
    QTest::newRow("Escape does nothing") << Key::Escape << Edit1 << none << FocusAnswer{FocusAnswer::Consume};
    QTest::newRow("arrows move the cursor in a field") << Key::Right << Edit1 << none << passes;
    // The stops are Edit1, Edit2, Button1, so one step on from the last comes round to the first.
    QTest::newRow("Down on the button wraps to the first field") << Key::Down << Button1 << none << focus(Edit1, true);
    QTest::newRow("Up on the button steps back") << Key::Up << Button1 << none << focus(Edit2, true);
    // One step back from Button1 would be Edit2; as that is off, the search goes on to Edit1.
    QTest::newRow("Left skips a field turned off") << Key::Left << Button1 << QList{Edit2} << focus(Edit1, true);
    QTest::newRow("Tab steps on") << Key::Tab << Edit1 << none << focus(Edit2, true);
    QTest::newRow("Shift+Tab wraps back") << Key::BackTab << Edit1 << none << focus(Button1, true);
    // The focused field is off too, so a full round finds nothing. The search has to end there and
    // consume the key.
    QTest::newRow("Tab with nothing usable stays") << Key::Tab << Edit1 << QList{Edit1, Edit2, Button1}
                                                   << FocusAnswer{FocusAnswer::Consume};
    QTest::newRow("other keys pass") << Key::Other << Button1 << none << passes;
    // A label is no tab stop and gives no position to step from, so Tab starts at the front of the
    // order and Shift+Tab at its end.
    QTest::newRow("Tab from no control: the first") << Key::Tab << rimo::Label1 << none << focus(Edit1, true);
    QTest::newRow("Shift+Tab from no control: the last") << Key::BackTab << rimo::Label1 << none
                                                         << focus(Button1, true);
}

void TestFocusRules::keys()
{
    QFETCH(Key, key);
    QFETCH(ControlId, focused);
    QFETCH(QList<ControlId>, off);
    QFETCH(FocusAnswer, answer);

    // key() is told the focused control as an argument, so no focusIn() has to come first.
    FocusRules rules(rimo::TFORM1, WhenFocusTurnsOff::LeaveWindow);
    const Controls controls{{off.begin(), off.end()}};
    QVERIFY(rules.key(key, focused, controls.usable()) == answer);
}

void TestFocusRules::firstClickSelects_data()
{
    // Events: "in" focus from this window, "in-outside" focus from outside,
    // "down" and "down-focused" the pointer on a field without or with the
    // focus, "up" and "up-selected" its release without or with a selection
    // of the player's, "key", "out".
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("selects");

    // The press comes before the focus change it causes, hence "down" ahead of "in".
    QTest::newRow("a click into a field without the focus") << QStringList{"down", "in", "up"} << true;
    QTest::newRow("a drag keeps its own selection") << QStringList{"down", "in", "up-selected"} << false;
    // Focus that came from within the window leaves no selection pending, unlike "in-outside" in
    // the next row.
    QTest::newRow("a click into the focused field places the cursor")
        << QStringList{"in", "down-focused", "up"} << false;
    QTest::newRow("the first click after the window was activated")
        << QStringList{"in-outside", "down-focused", "up"} << true;
    // The first release uses up the pending selection. The row checks the second release, which
    // must leave the cursor where the player put it.
    QTest::newRow("only the first click") << QStringList{"in-outside", "down-focused", "up", "down-focused", "up"}
                                          << false;
    QTest::newRow("typing first") << QStringList{"in-outside", "key", "down-focused", "up"} << false;
    QTest::newRow("the focus gone before the release") << QStringList{"down", "in", "out", "up"} << false;
}

void TestFocusRules::firstClickSelects()
{
    QFETCH(QStringList, events);
    QFETCH(bool, selects);

    FocusRules rules(rimo::TFORM2, WhenFocusTurnsOff::LeaveWindow);
    const Controls controls;
    // Each release overwrites this, so only the answer to the last one in a row is checked.
    FocusAnswer last;
    for (const QString &event : events) {
        if (event == "in" || event == "in-outside")
            rules.focusIn(Edit1, event == "in-outside");
        else if (event == "out")
            rules.focusOut(Edit1);
        else if (event.startsWith("down"))
            rules.pointerDown(Edit1, event == "down-focused");
        else if (event.startsWith("up"))
            last = rules.pointerUp(Edit1, event == "up-selected");
        else if (event == "key")
            rules.key(Key::Other, Edit1, controls.usable());
    }
    QCOMPARE(last == (FocusAnswer{FocusAnswer::SelectAll, Edit1}), selects);
    // Being different from SelectAll is not enough: a Focus or Press answer would be wrong here
    // too.
    if (!selects)
        QCOMPARE(last.action, FocusAnswer::None);
}

void TestFocusRules::activationGivesFocusBack()
{
    FocusRules rules(rimo::TFORM1, WhenFocusTurnsOff::LeaveWindow);
    Controls controls;
    // Nothing has had the focus yet, so the first tab stop gets it.
    QVERIFY(rules.activated(controls.usable()) == focus(Edit1, false));
    rules.focusIn(Edit2, false);
    rules.focusIn(rimo::Label1, false); // no tab stop: not remembered
    QVERIFY(rules.activated(controls.usable()) == focus(Edit2, false));
    controls.off = {Edit1, Edit2};
    // The remembered Edit2 is off and so is Edit1, which leaves Button1 as the first usable stop.
    QVERIFY(rules.activated(controls.usable()) == focus(Button1, false));
    rules.leftWindow();
    controls.off.clear();
    // With all controls usable again, a remembered Edit2 would have been the answer. Edit1 shows
    // that leftWindow() made the rules forget it.
    QVERIFY(rules.activated(controls.usable()) == focus(Edit1, false));
}

void TestFocusRules::focusedButtonTurnedOff()
{
    // The button is off from the start, so the callback already reports it unusable when
    // turnedOff() asks for a new place for the focus.
    Controls controls{{Button1}};
    FocusRules desktop(rimo::TFORM2, WhenFocusTurnsOff::LeaveWindow);
    desktop.focusIn(Button1, false);
    QVERIFY(desktop.turnedOff(Button1, controls.usable()) == FocusAnswer{FocusAnswer::LeaveWindow});
    // Activated again, the window focuses its first usable tab stop.
    QVERIFY(desktop.activated(controls.usable()) == focus(Edit1, false));

    // The events and the layout are the same as above; only the mode differs, and it alone decides
    // between leaving the window and moving to Edit1.
    FocusRules page(rimo::TFORM2, WhenFocusTurnsOff::FirstTabStop);
    page.focusIn(Button1, false);
    QVERIFY(page.turnedOff(Button1, controls.usable()) == focus(Edit1, false));
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(TestFocusRules)
#include "tst_focusrules.moc"
