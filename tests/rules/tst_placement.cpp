/*
 * Checks where windows are put on a screen: a designed place kept inside the usable area, a box
 * centred over another window, and the memory of whether a window has already been placed. The
 * first two are plain calculations, tested by rows of input and expected corner. The third keeps
 * state between calls, so its rows are whole sequences of steps played on one object. The
 * declarations ahead of the test class let Qt Test carry the geometry types in its columns and
 * print a point when a comparison fails.
 */
#include "placement.h"

#include <QTest>

#include <optional>
#include <vector>

using rimo::Area;
using rimo::Point;
using rimo::Size;

namespace {

// The play window's designed place.
constexpr Point Designed{704, 223};

// One thing a front-end does with a window's place, and what it is answered.
struct PlaceStep
{
    // Selects the call that windowPlace makes on the WindowPlace under test; left is read for
    // ShowAt only.
    enum Kind { ShowAt, FirstShowing, Forget } kind;
    Point left{};                   // where the player left it, for ShowAt
    std::optional<Point> answer{};  // none for Forget, or FirstShowing's nothing
};
using PlaceSteps = std::vector<PlaceStep>;

} // namespace

// Needed for the types to travel through addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(rimo::Point)
Q_DECLARE_METATYPE(rimo::Size)
Q_DECLARE_METATYPE(rimo::Area)
Q_DECLARE_METATYPE(PlaceSteps)

namespace QTest {
// Lets QCOMPARE print both points, such as 704, 223, when they differ. The text is copied with
// qstrdup because the byte array dies on return and Qt Test releases the returned string itself.
template<>
inline char *toString(const Point &point)
{
    return qstrdup(QByteArray::number(point.x).append(", ").append(QByteArray::number(point.y)).constData());
}
} // namespace QTest

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placeWithin_data();
    void placeWithin();
    void placeOver_data();
    void placeOver();
    void windowPlace_data();
    void windowPlace();
};

// The expected corner is the designed one, pulled back to the area's far edge less the frame, and
// then no further than the area's near edge. For 1093 x 614 that is 1093 - 456 = 637 and 614 - 427
// = 187.
void TestPlacement::placeWithin_data()
{
    QTest::addColumn<Point>("designed");
    QTest::addColumn<Size>("frame");
    QTest::addColumn<Area>("area");
    QTest::addColumn<Point>("placed");

    // The play window's frame, 446 x 397 inside a typical border and title bar.
    const Point designed{704, 223};
    const Size play{456, 427};
    QTest::newRow("fits: designed place kept") << designed << play << Area{{0, 0}, {1920, 1040}} << designed;
    QTest::newRow("fits exactly") << designed << play << Area{{0, 0}, {704 + 456, 223 + 427}} << designed;
    // The right edge is at 1159, and 1159 - 456 = 703; the height has room to spare, so only x
    // changes.
    QTest::newRow("one pixel too narrow: moved left by one")
        << designed << play << Area{{0, 0}, {704 + 455, 1040}} << Point{703, 223};
    QTest::newRow("1366 x 768 at 125 %") << designed << play << Area{{0, 0}, {1093, 614}} << Point{637, 187};
    QTest::newRow("1280 x 800 at 150 %") << designed << play << Area{{0, 0}, {853, 533}} << Point{397, 106};
    QTest::newRow("panel at the top: kept below it")
        << Point{704, 10} << play << Area{{0, 32}, {1920, 1048}} << Point{704, 32};
    // 800 - 900 = -100 would put the corner outside, so the near edge has the last word and the
    // overhang goes right and below.
    QTest::newRow("larger than the area: top-left kept inside")
        << designed << Size{900, 700} << Area{{0, 0}, {800, 600}} << Point{0, 0};
    // The area runs from -1280 to 0, so x becomes 0 - 456 = -456. Negative coordinates are
    // ordinary places here.
    QTest::newRow("second monitor to the left")
        << designed << play << Area{{-1280, 0}, {1280, 1024}} << Point{-456, 223};
    // The area's right edge is 2147483000 + 647 = 2147483647, the largest int. Adding the frame's
    // 456 to the designed x would already pass it, so the sum must not be made in 32 bits.
    QTest::newRow("area far out: no overflow")
        << Point{2147483647, -2147483647 - 1} << play << Area{{2147483000, -2147483647 - 1}, {647, 600}}
        << Point{2147483647 - 456, -2147483647 - 1};
}

void TestPlacement::placeWithin()
{
    QFETCH(Point, designed);
    QFETCH(Size, frame);
    QFETCH(Area, area);
    QFETCH(Point, placed);
    QCOMPARE(rimo::placeWithin(designed, frame, area), placed);
}

// Centring adds half the difference in size to the window's corner, and the result is then kept
// within the area as in placeWithin. For the first row x is 704 + (456 - 300) / 2 = 782 and y is
// 223 + 277 / 2 = 361, the half pixel dropped.
void TestPlacement::placeOver_data()
{
    QTest::addColumn<Area>("over");
    QTest::addColumn<Size>("frame");
    QTest::addColumn<Area>("area");
    QTest::addColumn<Point>("placed");

    // A box of 300 x 150 over the play window at its designed place.
    const Area play{{704, 223}, {456, 427}};
    const Size box{300, 150};
    const Area screen{{0, 0}, {1920, 1040}};
    QTest::newRow("centred over the window") << play << box << screen << Point{782, 361};
    QTest::newRow("odd difference: the extra pixel right and below")
        << Area{{0, 0}, {301, 151}} << box << screen << Point{0, 0};
    // The difference is negative here: 500 + (200 - 300) / 2 = 450 and 300 + (100 - 150) / 2 =
    // 275, so the box sticks out evenly on all sides.
    QTest::newRow("box wider than the window: centred all the same")
        << Area{{500, 300}, {200, 100}} << box << screen << Point{450, 275};
    // Centred, x would be 1800 + 78 = 1878; the last x at which the box fits is 1920 - 300 = 1620.
    QTest::newRow("window at the right edge: the box kept on the screen")
        << Area{{1800, 223}, {456, 427}} << box << screen << Point{1620, 361};
    QTest::newRow("window above the top: the box below the top")
        << Area{{704, -400}, {456, 427}} << box << screen << Point{782, 0};
    QTest::newRow("box larger than the screen: top-left kept on it")
        << play << Size{2500, 1200} << screen << Point{0, 0};
    // The centred x, 2147483637 + 850, is beyond the largest int before it is limited to
    // 2147483647 - 300.
    QTest::newRow("far out: no overflow")
        << Area{{2147483637, 0}, {2000, 427}} << box << Area{{2147483000, 0}, {647, 1040}}
        << Point{2147483647 - 300, 138};
}

void TestPlacement::placeOver()
{
    QFETCH(Area, over);
    QFETCH(Size, frame);
    QFETCH(Area, area);
    QFETCH(Point, placed);
    QCOMPARE(rimo::placeOver(over, frame, area), placed);
}

// Each row is one object's history, and a step's answer depends on the steps before it. The first
// question after creation or forget is answered with the designed place; later ones give back the
// place passed in, or nothing when asked through firstShowing.
void TestPlacement::windowPlace_data()
{
    QTest::addColumn<PlaceSteps>("steps");

    const Point left{100, 50};
    const Point leftAgain{900, 400};
    using Step = PlaceStep;
    QTest::newRow("first showing: the designed place, not where the window is")
        << PlaceSteps{{Step::ShowAt, left, Designed}};
    QTest::newRow("later showings: where the player left it each time")
        << PlaceSteps{{Step::ShowAt, left, Designed}, {Step::ShowAt, left, left}, {Step::ShowAt, leftAgain, leftAgain}};
    QTest::newRow("kept by the window system: designed once, then nothing to move to")
        << PlaceSteps{{Step::FirstShowing, {}, Designed}, {Step::FirstShowing, {}, std::nullopt},
                      {Step::FirstShowing, {}, std::nullopt}};
    QTest::newRow("either question places the window")
        << PlaceSteps{{Step::FirstShowing, {}, Designed}, {Step::ShowAt, left, left}};
    // The place left before forgetting must not come back: the next showing ignores leftAgain
    // once, and the one after that uses it.
    QTest::newRow("forgotten: the designed place again, then where it is left")
        << PlaceSteps{{Step::ShowAt, left, Designed}, {Step::ShowAt, left, left}, {Step::Forget},
                      {Step::ShowAt, leftAgain, Designed}, {Step::ShowAt, leftAgain, leftAgain}};
    QTest::newRow("forgotten before it ever showed: still its first showing")
        << PlaceSteps{{Step::Forget}, {Step::FirstShowing, {}, Designed}, {Step::FirstShowing, {}, std::nullopt}};
}

// One WindowPlace serves the whole row, so the steps must run in order, and a failure stops the
// row before later steps build on a wrong state.
void TestPlacement::windowPlace()
{
    QFETCH(PlaceSteps, steps);
    const auto text = [](const std::optional<Point> &point) {
        return point ? QByteArray::number(point->x) + ", " + QByteArray::number(point->y) : QByteArray("nothing");
    };
    rimo::WindowPlace place;
    QVERIFY(!place.placed());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const PlaceStep &step = steps[i];
        // Stays empty for Forget, which answers nothing, and so matches the empty answer such a
        // step carries.
        std::optional<Point> answer;
        if (step.kind == PlaceStep::ShowAt)
            answer = place.showAt(Designed, step.left);
        else if (step.kind == PlaceStep::FirstShowing)
            answer = place.firstShowing(Designed);
        else
            place.forget();
        const QByteArray at = "step " + QByteArray::number(qsizetype(i)) + ": " + text(answer) + ", not "
            + text(step.answer);
        QVERIFY2(answer == step.answer, at.constData());
        // Placed by every question, and no more once forgotten.
        QVERIFY2(place.placed() == (step.kind != PlaceStep::Forget), at.constData());
    }
}

QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
