// Random whole games against a model of the rules: seeded sequences of Start
// and Move with valid, invalid, boundary and huge texts, checked step by step.
// A failure names its seed; RIMO_MODEL_SEED=<seed> replays just that one.

#include "game.h"
#include "integertext.h"

#include "fakeplaywindow.h"
#include "referenceint.h"
#include "scenarios.h"
#include "stdstring.h"

#include <QTest>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Without a replay seed a full run makes 3000 x 40 = 120000 steps, each checked before the next
// one is drawn.
constexpr int Games = 3000;
constexpr int StepsPerGame = 40;

// Source of every choice in one game. All draws come from one generator, so the order of the calls
// is part of what a seed means: a draw added, removed or moved turns all later steps into a
// different game. The C++ standard fixes the numbers mt19937 gives but not how the distribution
// maps them, so a seed may play differently under another standard library.
class Texts
{
public:
    explicit Texts(std::uint32_t seed)
        : m_random(seed)
    {
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    std::string text()
    {
        // Twelve equal chances: four go to small numbers from -5 to 34, which let a game move on
        // and end, and one goes to each other kind of text.
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return std::to_string(pick(40) - 5); // ordinary play
        case 4: {
            static const char *const edges[] = {"2147483647", "-2147483648", "2147483648", "-2147483649",
                                                "$FFFFFFFF", "-$80000000", "0x7FFFFFFF", "%1", "&777",
                                                "-2147483647", "1", "0", "-1", "2"};
            return edges[pick(std::size(edges))];
        }
        case 5: {
            static const char *const bad[] = {"", " ", "+", "-", "$", "0x", "12 ", "1a", "два", "\t", "--1", "%2"};
            return bad[pick(std::size(bad))];
        }
        case 6:
            // The whole text is 201 to 320 characters long here and 251 to 260 in the next case,
            // so a small number arrives behind many blanks or many zeros.
            return std::string(static_cast<std::size_t>(200 + pick(120)), ' ') + "3"; // around the length limit
        case 7:
            return std::string(static_cast<std::size_t>(250 + pick(10)), '0') + std::to_string(pick(9));
        case 8:
            return " \t" + std::to_string(pick(10));
        case 9: {
            std::string noise;
            // Runs once more than the number drawn, so the noise is one to six bytes, NUL and
            // broken UTF-8 among them.
            for (int i = pick(6); i >= 0; --i)
                noise += static_cast<char>(pick(256));
            return noise;
        }
        case 10:
            // The draw is 0 to 4294967295; the subtraction is done in 64 bits and gives
            // -2147483648 to 2147483647.
            return std::to_string(static_cast<std::int64_t>(m_random()) - 2147483648LL); // any 32-bit value
        default:
            return "-" + std::to_string(pick(3));
        }
    }

private:
    std::mt19937 m_random;
};

// What the rules promise, worked out separately from the real Game.
struct Model
{
    std::int32_t N = 0;
    std::int32_t P = 0;
    std::int32_t ONE = 0;
    bool started = false;
    bool over = false;
    FakePlayWindow window;

    // Takes both texts or neither. ONE, the typed take and the turn indicators stay as they are,
    // so a new game opens with the player whose turn it was; after a finished game that is the
    // winner.
    void start(const std::string &countText, const std::string &limitText)
    {
        const auto count = reference::strToInt(countText);
        const auto limit = reference::strToInt(limitText);
        if (!count || !limit)
            return; // refused: nothing changes
        // N is not checked for range: a start at 1 or below still enables Move, and only an
        // accepted move ends the game.
        N = *count;
        P = *limit;
        started = true;
        over = false;
        window.count = rimo::IntToStr(N);
        window.moveEnabled = true;
        window.result.clear();
        window.shown = true;
        tell(rimo::Telling::WithTheWindow);
    }

    // Reads the take from the window. With N 10 and P 3, a take of 4 sets ONE to 4 and adds a
    // message, nothing more; a take of 3 leaves N at 7, clears the text and passes the turn. Zero
    // and negative takes are accepted, and a negative one raises N.
    void move()
    {
        const auto take = reference::strToInt(window.take);
        if (!take)
            return;
        ONE = *take;
        if (ONE > P) {
            window.messages.push_back(ScenarioTexts::takeLimit(rimo::IntToStr(P)));
            return;
        }
        // Worked out in 64 bits because the difference can leave the 32-bit range: N 2147483647
        // with a take of -1 gives 2147483648, which is refused with N and the typed text kept.
        const std::int64_t left = std::int64_t{N} - ONE;
        if (left < INT32_MIN || left > INT32_MAX) {
            window.messages.push_back(ScenarioTexts::ImpossibleMove);
            return;
        }
        N = static_cast<std::int32_t>(left);
        window.count = rimo::IntToStr(N);
        window.take.clear();
        if (N <= 1) {
            // The indicators are not switched on a win, so window.first still tells who made the
            // last move.
            over = true;
            window.moveEnabled = false;
            window.result = window.first ? ScenarioTexts::FirstWon : ScenarioTexts::SecondWon;
        } else {
            window.first = !window.first;
            window.second = !window.second;
        }
        // Comes last because tell reads the turn and the result just set: after an ordinary move
        // it names the player who is next.
        tell(rimo::Telling::AtOnce);
    }

    // What a screen reader is told of the state.
    void tell(rimo::Telling how)
    {
        const std::string &turn = window.first ? ScenarioTexts::FirstPlayer : ScenarioTexts::SecondPlayer;
        window.told.push_back({ScenarioTexts::status(rimo::IntToStr(N), over ? window.result : turn), how});
    }
};

} // namespace

class TestGameModel : public QObject
{
    Q_OBJECT

private slots:
    void randomGamesFollowTheModel();

private:
    bool play(std::uint32_t seed, QString &why);
};

// Runs the real game and the model side by side, each on its own window, and compares them after
// each step. Returns false at the first difference, with why filled in.
bool TestGameModel::play(std::uint32_t seed, QString &why)
{
    Texts texts(seed);
    rimo::Game game;
    FakePlayWindow window;
    Model model;

    for (int step = 0; step < StepsPerGame; ++step) {
        const auto fail = [&](const QString &what) {
            // The free text goes in last: each arg() fills the lowest mark left, so a typed %1
            // inside it is not taken for a place to fill.
            why = QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what);
            return false;
        };
        std::string action;
        bool threw = false;
        // Move is only reachable through an enabled button, and only once the play window shows.
        if (!window.shown || !window.moveEnabled || texts.pick(4) == 0) {
            // Drawn in two statements so that the count comes first; as arguments of one call
            // their order would be left to the compiler.
            const std::string countText = texts.text();
            const std::string limitText = texts.text();
            action = "Start(" + countText + ", " + limitText + ")";
            model.start(countText, limitText);
            try {
                game.start(countText, limitText, window);
            } catch (const rimo::EConvertError &error) {
                threw = true;
                // With both texts bad the message has to name the count: Start(1a, +) must
                // complain of 1a.
                const bool countBad = !reference::strToInt(countText);
                const std::string &bad = countBad ? countText : limitText;
                if (error.message() != ScenarioTexts::invalidInteger(bad))
                    return fail(QString::fromStdString(action + ": wrong message " + error.message()));
            }
            if (threw != (!reference::strToInt(countText) || !reference::strToInt(limitText)))
                return fail(QString::fromStdString(action + ": refusal differs"));
        } else {
            const std::string take = texts.text();
            window.take = take;
            // Each move reads the text from its own window, so both must hold it before either
            // runs.
            model.window.take = take;
            action = "Move(" + take + ")";
            model.move();
            try {
                game.move(window);
            } catch (const rimo::EConvertError &) {
                threw = true;
            }
            if (threw != !reference::strToInt(take))
                return fail(QString::fromStdString(action + ": refusal differs"));
        }

        const QString where = QString::fromStdString(action);
        // ONE is compared as well, so a take refused for being over the limit must still have been
        // stored.
        if (game.N != model.N || game.P != model.P || game.ONE != model.ONE)
            return fail(where + QStringLiteral(": counters %1 %2 %3, expected %4 %5 %6")
                                    .arg(game.N).arg(game.P).arg(game.ONE).arg(model.N).arg(model.P).arg(model.ONE));
        if (!(window == model.window))
            return fail(where + QStringLiteral(": the window differs from the model"));
        // From here on the checks state rules of their own instead of comparing windows, so they
        // can also catch a mistake the model shares with the game. Two of them wait for the first
        // accepted Start, since the model has no game before it.
        if (model.started && window.count != rimo::IntToStr(game.N))
            return fail(where + QStringLiteral(": the count shown is not N"));
        if (window.first == window.second)
            return fail(where + QStringLiteral(": not exactly one indicator shows"));
        if (model.started && window.moveEnabled == model.over)
            return fail(where + QStringLiteral(": Move enabled does not match the game being over"));
    }
    return true;
}

void TestGameModel::randomGamesFollowTheModel()
{
    const QByteArray replay = qgetenv("RIMO_MODEL_SEED");
    // With the variable unset or empty, seeds 1 to 3000 are played; otherwise first and last are
    // the same seed.
    const std::uint32_t first = replay.isEmpty() ? 1 : replay.toUInt();
    const std::uint32_t last = replay.isEmpty() ? Games : first;
    for (std::uint32_t seed = first; seed <= last; ++seed) {
        QString why;
        // QVERIFY2 leaves the function on failure, so the run stops at the first failing seed.
        // arg() applies to the literal alone, which leaves any percent marks in why as they are.
        QVERIFY2(play(seed, why), qPrintable(why + QStringLiteral(" (replay with RIMO_MODEL_SEED=%1)").arg(seed)));
    }
}

QTEST_GUILESS_MAIN(TestGameModel)
#include "tst_gamemodel.moc"
