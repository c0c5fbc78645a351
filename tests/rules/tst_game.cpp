#include "game.h"
#include "integertext.h"

#include "actionboundary.h"
#include "cases.h"
#include "fakeplaywindow.h"
#include "scenarioreplay.h"
#include "scenarios.h"
#include "stdstring.h"

#include <QTest>

#include <string>

using rimo::EConvertError;
using rimo::Game;

namespace {

constexpr int IntMin = -2147483647 - 1;
constexpr int IntMax = 2147483647;

using ScenarioTexts::FirstPlayer;
using ScenarioTexts::FirstWon;
using ScenarioTexts::invalidInteger;
using ScenarioTexts::SecondPlayer;
using ScenarioTexts::SecondWon;
using ScenarioTexts::status;

// A game of 20 with at most 3 a move, after the first player took 2: the
// second player is to move with 18 left.
struct GameUnderWay
{
    Game game;
    FakePlayWindow window;
    // Leaves N at 18, P at 3 and ONE at 2, with the take field emptied by the accepted move and
    // the second player shown. Tests built on this compare against those numbers, so changing the
    // opening moves means changing them too.
    GameUnderWay()
    {
        game.start("20", "3", window);
        window.take = "2";
        game.move(window);
    }
};

// One step of a table: "start N P" (P 3 unless given; N too), or a take
// typed and Move. An error that does not convert is caught, as the action
// boundary catches it.
template<typename Window>
void play(Game &game, Window &window, const QString &step)
{
    // Words missing from a start step fall back to "3": "start 3" plays N 3 and P 3, and "start 9
    // 4" uses both numbers given.
    const QStringList words = step.split(' ');
    // Only a conversion error is swallowed, so a sequence can go on after unreadable text; any
    // other exception still reaches the test and fails it.
    try {
        if (words[0] == "start")
            game.start(words.value(1, "3").toStdString(), words.value(2, "3").toStdString(), window);
        else {
            // The whole step is typed, not its first word, so a take reaches the game exactly as
            // the table spells it.
            window.take = step.toStdString();
            game.move(window);
        }
    } catch (const EConvertError &) {
    }
}

// Returns the message of the conversion error the action throws. Other exceptions pass through.
std::string errorOf(const auto &action)
{
    try {
        action();
    } catch (const EConvertError &e) {
        return e.message();
    }
    // This text matches none of the messages the tests expect, so an action that wrongly succeeds
    // fails the comparison and says why.
    return "(no error)";
}

} // namespace

// Qt Test calls a slot ending in _data first, then the slot of the same name once per row. QFETCH
// looks a column up by its name and type, so both must agree with addColumn.
class TestGame : public QObject
{
    Q_OBJECT

private slots:
    void countersStartAtZero();
    void start_data();
    void start();
    void startRefusesBadFieldsAndChangesNothing_data();
    void startRefusesBadFieldsAndChangesNothing();
    void move_data();
    void move();
    void refusedTakeChangesOnlyOne();
    void unreadableTakeChangesNothing();
    void startDuringGameKeepsTurn();
    void startAfterFinishedGame();
    void turnAndEnd_data();
    void turnAndEnd();
    void drawnAndTold_data();
    void drawnAndTold();
    void scenario_data();
    void scenario();
};

void TestGame::countersStartAtZero()
{
    // Never started, so this pins the values a Game has before any input.
    const Game game;
    QCOMPARE(game.N, 0);
    QCOMPARE(game.P, 0);
    QCOMPARE(game.ONE, 0);
}

void TestGame::start_data()
{
    QTest::addColumn<std::string>("countText");
    QTest::addColumn<std::string>("limitText");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("p");

    QTest::newRow("blanks and tabs before") << std::string(" \t 12") << std::string("3") << 12 << 3;
    QTest::newRow("plus sign") << std::string("+12") << std::string("3") << 12 << 3;
    // A dollar sign marks base 16: "$10" is 1 * 16 + 0 = 16.
    QTest::newRow("dollar hex") << std::string("$10") << std::string("3") << 16 << 3;
    QTest::newRow("leading zeros") << std::string("000012") << std::string("3") << 12 << 3;
    // Start checks only that both texts are numbers, not that they make a playable game: N 0 with
    // P -7 is taken, and Move is still enabled.
    QTest::newRow("zero, negative and P above N accepted") << std::string("0") << std::string("-7") << 0 << -7;
    QTest::newRow("negative N, huge P") << std::string("-5") << std::string("2147483647") << -5 << IntMax;
}

void TestGame::start()
{
    QFETCH(std::string, countText);
    QFETCH(std::string, limitText);
    QFETCH(int, n);
    QFETCH(int, p);

    Game game;
    FakePlayWindow window;
    game.start(countText, limitText, window);
    QCOMPARE(game.N, n);
    QCOMPARE(game.P, p);
    QCOMPARE(game.ONE, 0);
    // The label shows the number, not the typed text: "$10" is drawn as "16" and "000012" as "12".
    QCOMPARE(window.count, rimo::IntToStr(n));
    QCOMPARE(window.result, std::string());
    QVERIFY(window.moveEnabled);
    QVERIFY(window.shown);
    // In a new Game the first player begins; only moves change that, as startDuringGameKeepsTurn
    // shows.
    QVERIFY(window.first);
    QVERIFY(!window.second);
}

void TestGame::startRefusesBadFieldsAndChangesNothing_data()
{
    QTest::addColumn<std::string>("countText");
    QTest::addColumn<std::string>("limitText");
    QTest::addColumn<std::string>("message");

    // With both texts empty the two messages would be equal; the next two rows tell the fields
    // apart.
    QTest::newRow("both empty: the first field is reported")
        << std::string() << std::string() << invalidInteger("");
    // A blank after the digits is refused, although blanks before them are accepted.
    QTest::newRow("first bad, second good")
        << std::string("12 ") << std::string("3") << invalidInteger("12 ");
    // Regression: the count used to be taken although the limit was refused.
    QTest::newRow("first good, second bad")
        << std::string("12") << std::string("три") << invalidInteger("три");
}

void TestGame::startRefusesBadFieldsAndChangesNothing()
{
    QFETCH(std::string, countText);
    QFETCH(std::string, limitText);
    QFETCH(std::string, message);

    // A game under way, so that a change to any counter or control would show.
    GameUnderWay fixture;
    Game &game = fixture.game;
    FakePlayWindow &window = fixture.window;
    // The fixture's move emptied the field; text in it makes an unwanted clearing visible. It must
    // be set before the snapshot below.
    window.take = "x";
    const Game before = game;
    const FakePlayWindow windowBefore = window;

    QCOMPARE(errorOf([&] { game.start(countText, limitText, window); }), message);
    QCOMPARE(game.N, before.N);
    QCOMPARE(game.P, before.P);
    QCOMPARE(game.ONE, before.ONE);
    QVERIFY(window == windowBefore);
}

void TestGame::move_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("p");
    QTest::addColumn<bool>("firstToMove");
    QTest::addColumn<std::string>("take");
    QTest::addColumn<int>("nAfter");
    QTest::addColumn<std::string>("message"); // empty when the take is accepted
    QTest::addColumn<std::string>("result");

    for (const MoveCase &c : moveCases())
        QTest::newRow(c.name) << c.n << c.p << c.firstToMove << c.take << c.nAfter << c.message << c.result;
}

void TestGame::move()
{
    QFETCH(int, n);
    QFETCH(int, p);
    QFETCH(bool, firstToMove);
    QFETCH(std::string, take);
    QFETCH(int, nAfter);
    QFETCH(std::string, message);
    QFETCH(std::string, result);

    Game game;
    FakePlayWindow window;
    game.start(rimo::IntToStr(n), rimo::IntToStr(p), window);
    // A game can only hand the turn to the second player through a move. The pass works only if 0
    // is within the limit, hence p >= 0, and does not end the game, hence n > 1: from 1, a take of
    // 0 would leave 1, which is an end.
    if (!firstToMove) {
        // The first player passes the turn with a take of nothing.
        QVERIFY(n > 1 && p >= 0);
        window.take = "0";
        game.move(window);
        QVERIFY(!window.first);
    }
    window.take = take;

    game.move(window);

    // Checked before the refusal branch because ONE takes the number in both cases, even when N
    // stays as it was. The row's take must therefore be readable, or this conversion throws.
    QCOMPARE(game.ONE, rimo::StrToInt(take));
    QCOMPARE(game.N, nAfter);
    QCOMPARE(window.count, rimo::IntToStr(nAfter));
    const bool refused = !message.empty();
    if (refused) {
        QCOMPARE(window.messages, std::vector<std::string>{message});
        QCOMPARE(window.take, take);
        QCOMPARE(window.first, firstToMove);
        QVERIFY(window.moveEnabled);
        // A refused take keeps the text and the turn, so the checks for an accepted one below do
        // not apply.
        return;
    }
    QVERIFY(window.messages.empty());
    QCOMPARE(window.take, std::string());
    QCOMPARE(window.result, result);
    const bool over = !result.empty();
    QCOMPARE(window.moveEnabled, !over);
    // The winning move does not pass the turn: from 3, a take of 2 by the first player leaves 1
    // and the first player stays shown as the winner.
    const bool firstNext = over ? firstToMove : !firstToMove;
    QCOMPARE(window.first, firstNext);
    QCOMPARE(window.second, !firstNext);
}

void TestGame::refusedTakeChangesOnlyOne()
{
    GameUnderWay fixture;
    Game &game = fixture.game;
    FakePlayWindow &window = fixture.window;
    window.take = "5";
    // Copied after the take is typed and before the move, so the message added below is the single
    // difference allowed: 5 is above the limit of 3.
    FakePlayWindow expected = window;

    game.move(window);

    QCOMPARE(game.ONE, 5);
    QCOMPARE(game.N, 18);
    QCOMPARE(game.P, 3);
    expected.messages.push_back(ScenarioTexts::takeLimit("3"));
    QVERIFY(window == expected);
}

void TestGame::unreadableTakeChangesNothing()
{
    GameUnderWay fixture;
    Game &game = fixture.game;
    FakePlayWindow &window = fixture.window;
    QCOMPARE(game.ONE, 2);
    window.take = "два";
    const FakePlayWindow expected = window;

    QCOMPARE(errorOf([&] { game.move(window); }), invalidInteger("два"));
    // Conversion fails before ONE is assigned, so it keeps the fixture's 2. A readable but refused
    // take does overwrite it, as refusedTakeChangesOnlyOne checks.
    QCOMPARE(game.ONE, 2);
    QCOMPARE(game.N, 18);
    QVERIFY(window == expected);

    // The field emptied by an accepted move is reported as such.
    window.take.clear();
    QCOMPARE(errorOf([&] { game.move(window); }), invalidInteger(""));
}

void TestGame::startDuringGameKeepsTurn()
{
    GameUnderWay fixture;
    Game &game = fixture.game;
    FakePlayWindow &window = fixture.window;
    QVERIFY(window.second);
    window.take = "typed";

    game.start("9", "4", window);

    QCOMPARE(game.N, 9);
    QCOMPARE(game.P, 4);
    // Start writes N and P but leaves ONE with the last take.
    QCOMPARE(game.ONE, 2);
    QCOMPARE(window.count, std::string("9"));
    QCOMPARE(window.result, std::string());
    QVERIFY(window.moveEnabled);
    // The second player was to move and still is; the field keeps its text.
    QVERIFY(!window.first);
    QVERIFY(window.second);
    QCOMPARE(window.take, std::string("typed"));
}

void TestGame::startAfterFinishedGame()
{
    Game game;
    FakePlayWindow window;
    game.start("5", "3", window);
    window.take = "1";
    game.move(window); // first: 4 left
    window.take = "3";
    game.move(window); // second: 1 left, wins
    QVERIFY(!window.moveEnabled);
    // The game ends once 1 or fewer are left: 5 - 1 = 4, then 4 - 3 = 1 on the second player's
    // move.
    QCOMPARE(window.result, SecondWon);

    game.start("7", "2", window);

    QVERIFY(window.moveEnabled);
    QCOMPARE(window.result, std::string());
    QCOMPARE(window.count, std::string("7"));
    // The last mover of the old game moves first in the new one.
    QVERIFY(!window.first);
    QVERIFY(window.second);
    // An ordinary move after the restart passes the turn again, 7 - 2 = 5, so the kept turn is not
    // stuck.
    window.take = "2";
    game.move(window);
    QCOMPARE(game.N, 5);
    QVERIFY(window.first);
}

void TestGame::turnAndEnd_data()
{
    // Each step: "start N P" or a take.
    QTest::addColumn<QStringList>("steps");
    // For a finished game this names the winner, since the turn stays with the last mover.
    QTest::addColumn<bool>("firstMoves");
    QTest::addColumn<bool>("over");
    QTest::addColumn<std::string>("status");

    QTest::newRow("a new game") << QStringList{"start 20 3"} << true << false
                                << status("20", FirstPlayer);
    QTest::newRow("a move passes the turn") << QStringList{"start 20 3", "2"} << false << false
                                            << status("18", SecondPlayer);
    // 4 is above the limit of 3, so neither the 18 nor the turn changes.
    QTest::newRow("a refused take keeps it") << QStringList{"start 20 3", "2", "4"} << false << false
                                             << status("18", SecondPlayer);
    QTest::newRow("the first player wins") << QStringList{"start 3", "2"} << true << true
                                           << status("1", FirstWon);
    QTest::newRow("the second player wins") << QStringList{"start 4 3", "1", "3"} << false << true
                                            << status("0", SecondWon);
    // If the move were still taken, -5 would raise the count from 1 to 6 and pass the turn; the
    // status staying at 1 shows it was ignored.
    QTest::newRow("a game over takes no move") << QStringList{"start 3 3", "2", "-5"} << true << true
                                               << status("1", FirstWon);
    QTest::newRow("start keeps the turn") << QStringList{"start 20 3", "2", "start 9 4"} << false << false
                                          << status("9", SecondPlayer);
    // 4 - 1 - 3 = 0 makes the second player the winner, who then opens the game of 7.
    QTest::newRow("start after a win: the winner moves") << QStringList{"start 4 3", "1", "3", "start 7 2"}
                                                         << false << false
                                                         << status("7", SecondPlayer);
    // The unreadable count throws before anything is changed, so the old result stands.
    QTest::newRow("a start refused keeps the end") << QStringList{"start 3 3", "2", "start x 3"} << true << true
                                                   << status("1", FirstWon);
}

// The turn and the end are the core's alone: no window is read to know them.
void TestGame::turnAndEnd()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, firstMoves);
    QFETCH(bool, over);
    // Inside this slot the name hides the status() function used to build the rows.
    QFETCH(std::string, status);

    // Supplies the take and discards everything the game draws or says. As the clearing of the
    // field is discarded too, play() has to set take before each move, which it does.
    struct : rimo::PlayWindow
    {
        std::string take;
        std::string takeText() const override { return take; }
        void setControlText(rimo::ControlId, std::string_view) override {}
        void setControlShown(rimo::ControlId, bool) override {}
        void setControlEnabled(rimo::ControlId, bool) override {}
        void tell(std::string_view, rimo::Telling) override {}
        void show() override {}
        void showMessage(const std::string &) override {}
    } window;
    Game game;
    for (const QString &step : steps)
        play(game, window, step);
    QCOMPARE(game.firstMoves(), firstMoves);
    QCOMPARE(game.over(), over);
    QCOMPARE(game.state().moveEnabled(), !over);
    // The winner is derived from firstMoves(), which ties the result text to the turn instead of
    // trusting a separate column.
    QCOMPARE(std::string(game.state().resultText()), over ? (firstMoves ? FirstWon : SecondWon) : std::string());
    QCOMPARE(rimo::playStatus(game.state()), status);
}

void TestGame::drawnAndTold_data()
{
    // The steps before (as in turnAndEnd), the last step, and every call the
    // last step made on the window: what each front-end draws and says.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("calls");

    const QString refusal = QString::fromStdString(ScenarioTexts::takeLimit("3"));
    const QString impossible = QString::fromStdString(ScenarioTexts::ImpossibleMove);
    // Builds the recorded call that carries the status line; the prefix tells "say ", spoken at
    // once after a move, from "describe ", given before the window is shown.
    const auto said = [](const char *how, const std::string &count, const std::string &turnOrResult) {
        return QString::fromStdString(how + status(count, turnOrResult));
    };
    // The order of calls is part of the expectation: the description has to be in place before
    // "show window".
    QTest::newRow("Start: drawn, read with the window as it opens")
        << QStringList{} << "start 20 3"
        << QStringList{"text Label5 20", "text Label6 ", "show Label3", "hide Label4", "enable Button1",
                       said("describe ", "20", FirstPlayer), "show window"};
    QTest::newRow("a move: the field emptied, the turn passed, said at once")
        << QStringList{"start 20 3"} << "2"
        << QStringList{"text Label5 18", "text Label6 ", "hide Label3", "show Label4", "text Edit1 ",
                       "enable Button1", said("say ", "18", SecondPlayer)};
    // The second player's label stays shown because the winner keeps the turn.
    QTest::newRow("the winning move: the result said, Move off")
        << QStringList{"start 4 3", "1"} << "3"
        << QStringList{"text Label5 0", "text Label6 " + QString::fromStdString(SecondWon), "hide Label3",
                       "show Label4", "text Edit1 ", "disable Button1",
                       said("say ", "0", SecondWon)};
    QTest::newRow("a take above the limit: its box, nothing drawn or told")
        << QStringList{"start 20 3"} << "4" << QStringList{"box " + refusal};
    // The take of 3 is within the limit, so the range is what refuses it: -2147483647 - 3 would be
    // below the smallest int, -2147483648.
    QTest::newRow("a take out of range: its box alone")
        << QStringList{"start -2147483647 3"} << "3" << QStringList{"box " + impossible};
    QTest::newRow("no number: nothing at all (the error box is the boundary's)")
        << QStringList{"start 20 3"} << "два" << QStringList{};
    QTest::newRow("a bad Start: nothing at all") << QStringList{"start 20 3", "2"} << "start 9 x" << QStringList{};
    // A take of 1 would be within the limit of 3, so only the finished game explains the silence.
    QTest::newRow("Move after the end: nothing at all") << QStringList{"start 3 3", "2"} << "1" << QStringList{};
    // No "text Edit1 " call appears here, unlike after an accepted move: start leaves the typed
    // take alone.
    QTest::newRow("Start during a game: the field kept, read with the window")
        << QStringList{"start 20 3", "2"} << "start 9 4"
        << QStringList{"text Label5 9", "text Label6 ", "hide Label3", "show Label4", "enable Button1",
                       said("describe ", "9", SecondPlayer), "show window"};
}

void TestGame::drawnAndTold()
{
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QStringList, calls);

    Game game;
    FakePlayWindow window;
    for (const QString &earlier : before)
        play(game, window, earlier);
    // Drops what the earlier steps recorded, so that only the last step's calls are compared.
    window.calls.clear();
    play(game, window, step);

    QStringList made;
    for (const std::string &call : window.calls)
        made << QString::fromStdString(call);
    QCOMPARE(made, calls);
}

void TestGame::scenario_data()
{
    // Rows carry an index, and scenario() builds the list again to look it up, so scenarios() must
    // return the same order on every call.
    QTest::addColumn<int>("index");
    const std::vector<Scenario> all = scenarios();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name.c_str()) << int(i);
}

// Each scenario played through the core as the front-ends play it
// (scenarioreplay.h): every control the row gives, the box, what a screen
// reader is told, the end.
void TestGame::scenario()
{
    QFETCH(int, index);
    std::string faults;
    // Faults are gathered, one to a line, before the single check below, so a failing scenario
    // reports them all at once.
    for (const std::string &fault : replayThroughCore(scenarios().at(std::size_t(index))))
        faults += "\n" + fault;
    QVERIFY2(faults.empty(), faults.c_str());
}

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
