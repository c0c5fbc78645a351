#include "actionboundary.h"
#include "game.h"
#include "integertext.h"
#include "errorreport.h"
#include "texts.h"

#include "fakeplaywindow.h"
#include "scenarios.h"
#include "stdstring.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using rimo::ActionBoundary;

namespace {

enum class Thrown { Nothing, ConversionError, LengthError, BadAlloc, NotAnException };

void throwIt(Thrown thrown)
{
    switch (thrown) {
    case Thrown::Nothing:
        return;
    case Thrown::ConversionError:
        throw rimo::EConvertError(std::string_view("1\0x", 3));
    case Thrown::LengthError:
        throw std::length_error("vector::_M_default_append");
    case Thrown::BadAlloc:
        throw std::bad_alloc();
    case Thrown::NotAnException:
        throw 42;
    }
}

// An error box that records what it was shown and answers as told.
struct Box
{
    bool answerOk = true;
    std::vector<std::string> shown;

    ActionBoundary::ErrorBox function()
    {
        return [this](const std::string &report) {
            shown.push_back(report);
            return answerOk;
        };
    }
};

// Run as a child process: a report that cannot be made, as when memory is gone.
constexpr std::string_view ReportFailsArgument = "--report-that-fails";

int reportThatFails()
{
    ActionBoundary boundary([](const std::string &) -> bool { throw std::bad_alloc(); });
    (void)boundary.run([] { throw std::runtime_error("out of memory"); });
    return 0; // not reached
}

} // namespace

Q_DECLARE_METATYPE(Thrown)

class TestActionBoundary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reportsWhatEscapes_data();
    void reportsWhatEscapes();
    void nothingRunsOnceEnding();
    void oneActionAtATime_data();
    void oneActionAtATime();
    void heldUntilTheBoxIsAnswered();
    void typedTextIsolatedInTheReport();
    void changesBeforeTheErrorStay();
    void reportThatCannotBeMadeEndsWithOne();
    void testFaultFailsTheActionBeforeItStarts();
};

void TestActionBoundary::init()
{
    qunsetenv("RIMO_TEST_FAULT");
}

void TestActionBoundary::reportsWhatEscapes_data()
{
    QTest::addColumn<Thrown>("thrown");
    QTest::addColumn<bool>("answerOk");
    QTest::addColumn<std::string>("report"); // empty: no box
    QTest::addColumn<bool>("goesOn");

    const std::string conversion = rimo::errorReport(ScenarioTexts::invalidInteger(std::string("1\0x", 3)), {1, 3});
    QTest::newRow("no error: no box") << Thrown::Nothing << false << std::string() << true;
    QTest::newRow("conversion error, NUL kept, OK") << Thrown::ConversionError << true << conversion << true;
    QTest::newRow("conversion error, Cancel") << Thrown::ConversionError << false << conversion << false;
    QTest::newRow("length_error by what(), OK")
        << Thrown::LengthError << true << rimo::errorReport("vector::_M_default_append") << true;
    QTest::newRow("bad_alloc by what(), Cancel")
        << Thrown::BadAlloc << false << rimo::errorReport(std::bad_alloc().what()) << false;
    QTest::newRow("not a std::exception, OK")
        << Thrown::NotAnException << true << rimo::errorReport("Unknown error") << true;
}

void TestActionBoundary::reportsWhatEscapes()
{
    QFETCH(Thrown, thrown);
    QFETCH(bool, answerOk);
    QFETCH(std::string, report);
    QFETCH(bool, goesOn);

    Box box{answerOk, {}};
    ActionBoundary boundary(box.function());
    QCOMPARE(boundary.run([thrown] { throwIt(thrown); }), goesOn);
    QCOMPARE(box.shown, report.empty() ? std::vector<std::string>() : std::vector<std::string>{report});
    QCOMPARE(boundary.ending(), !goesOn);
}

// After the player chose to end, a click still waiting in the queue runs nothing.
void TestActionBoundary::nothingRunsOnceEnding()
{
    Box box{false, {}};
    ActionBoundary boundary(box.function());
    QVERIFY(!boundary.run([] { throwIt(Thrown::ConversionError); }));
    bool ran = false;
    QVERIFY(!boundary.run([&ran] { ran = true; }));
    QVERIFY(!ran);
    QCOMPARE(box.shown.size(), std::size_t(1));
}

// A click that reaches a button while an action's box is open (a screen
// reader's, an automation client's) runs nothing: Start once ran inside
// Move's refusal box this way.
void TestActionBoundary::oneActionAtATime_data()
{
    QTest::addColumn<bool>("fromTheReport"); // asked for from inside the error box, not the action

    QTest::newRow("while the action runs") << false;
    QTest::newRow("while its error box is open") << true;
}

void TestActionBoundary::oneActionAtATime()
{
    QFETCH(bool, fromTheReport);

    int nestedRuns = 0;
    bool nestedResult = false;
    ActionBoundary *outer = nullptr;
    const auto nested = [&] { nestedResult = outer->run([&] { ++nestedRuns; }); };
    ActionBoundary boundary([&](const std::string &) {
        if (fromTheReport)
            nested();
        return true;
    });
    outer = &boundary;
    QVERIFY(boundary.run([&] {
        QVERIFY(boundary.busy());
        if (!fromTheReport)
            nested();
        else
            throw std::runtime_error("fails");
    }));
    QCOMPARE(nestedRuns, 0);
    QVERIFY(nestedResult); // dropped, and the program goes on
    QVERIFY(!boundary.busy());
    // Dropped, not queued: the next action runs, and only it.
    QVERIFY(boundary.run([&] { ++nestedRuns; }));
    QCOMPARE(nestedRuns, 1);
}

// A page's box cannot wait: the action returns as it opens, and is held
// until the box is answered.
void TestActionBoundary::heldUntilTheBoxIsAnswered()
{
    Box box{true, {}};
    ActionBoundary boundary(box.function());
    QVERIFY(boundary.run([&] { boundary.hold(); }));
    QVERIFY(boundary.busy());
    bool ran = false;
    QVERIFY(boundary.run([&ran] { ran = true; }));
    QVERIFY(!ran);
    boundary.release();
    QVERIFY(!boundary.busy());
    QVERIFY(boundary.run([&ran] { ran = true; }));
    QVERIFY(ran);
    // Ended during an action (the window system's close, say): it says so.
    QVERIFY(!boundary.run([&] { boundary.end(); }));
    QVERIFY(boundary.ending());
    QVERIFY(box.shown.empty());
}

void TestActionBoundary::typedTextIsolatedInTheReport()
{
    Box box{true, {}};
    ActionBoundary boundary(box.function());
    QVERIFY(boundary.run([] { rimo::StrToInt("\u202E12"); }));
    QCOMPARE(box.shown, std::vector<std::string>{
        rimo::errorReport(ScenarioTexts::invalidInteger("\u202E12"), {1, std::string_view("\u202E12").size()})});
    QVERIFY(box.shown.front().starts_with(ScenarioTexts::invalidInteger("\u2068\u202E12\u2069") + "."));

    // A front-end whose box draws isolates as boxes asks for an embedding.
    Box older{true, {}};
    ActionBoundary embedding(older.function(), rimo::Isolation::Embedding);
    QVERIFY(embedding.run([] { rimo::StrToInt("\u202E12"); }));
    QCOMPARE(older.shown.size(), std::size_t(1));
    QVERIFY(older.shown.front().starts_with(ScenarioTexts::invalidInteger("\u200E\u202A\u202E12\u202C\u202C\u200E") + "."));
}

// The action ends where it failed; what it changed before stays.
void TestActionBoundary::changesBeforeTheErrorStay()
{
    Box box{true, {}};
    ActionBoundary boundary(box.function());
    rimo::Game game;
    FakePlayWindow window;
    QVERIFY(boundary.run([&] { game.start("20", "3", window); }));
    window.take = "2";
    QVERIFY(boundary.run([&] { game.move(window); }));
    window.take = "два";
    QVERIFY(boundary.run([&] { game.move(window); }));
    QCOMPARE(box.shown, std::vector<std::string>{rimo::errorReport(ScenarioTexts::invalidInteger("два"), {1, 6})});
    QCOMPARE(game.N, 18);
    QCOMPARE(window.take, std::string("два"));
    window.take = "1";
    QVERIFY(boundary.run([&] { game.move(window); }));
    QCOMPARE(game.N, 17);
}

void TestActionBoundary::reportThatCannotBeMadeEndsWithOne()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(ReportFailsArgument)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
}

void TestActionBoundary::testFaultFailsTheActionBeforeItStarts()
{
    qputenv("RIMO_TEST_FAULT", "injected fault");
    Box box{true, {}};
    ActionBoundary boundary(box.function());
    bool ran = false;
    QVERIFY(boundary.run([&ran] { ran = true; }));
#ifdef RIMO_TEST_HOOKS
    QVERIFY(!ran);
    QCOMPARE(box.shown, std::vector<std::string>{rimo::errorReport("injected fault")});
#else
    // Built without the hooks, as the packaged game is: nothing in its
    // environment can make an action fail.
    QVERIFY(ran);
    QVERIFY(box.shown.empty());
#endif
}

int main(int argc, char *argv[])
{
    if (argc == 2 && argv[1] == ReportFailsArgument)
        return reportThatFails();
    QCoreApplication application(argc, argv);
    TestActionBoundary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_actionboundary.moc"
