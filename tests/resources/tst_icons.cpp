// The checked-in icons are what the generator draws today.
//
// Compared by their decoded pixels, not their bytes: Qt's raster engine picks
// its blending code by the processor's vector extensions, so anti-aliased edges
// may come out one level apart from one processor to the next. A changed
// drawing moves whole edges and fails the comparison; the tests below show that
// moving the drawing by a single pixel does.

#include "iconfiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace rimo::test;

class TestIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void upToDate_data();
    void upToDate();
    void icoHoldsEverySizeInOrder();
    void toleratesOneLevel();
    void onePixelMoveFails_data();
    void onePixelMoveFails();

private:
    QTemporaryDir m_generated;
};

namespace {

const QDir committed(QStringLiteral(RIMO_ICONS_DIR));
constexpr int Sizes[] = {256, 128, 64, 48, 32, 16};

QString pngName(int size)
{
    return QStringLiteral("rimo-%1.png").arg(size);
}

QImage loadPng(const QDir &dir, int size)
{
    return QImage(dir.filePath(pngName(size)), "png");
}

QString describe(const Difference &difference)
{
    return QStringLiteral("%1 pixels differ, by up to %2 levels; %3 by more than %4")
        .arg(difference.pixels)
        .arg(difference.largest)
        .arg(difference.beyondTolerance)
        .arg(ChannelTolerance);
}

// The image moved by (dx, dy), the uncovered edge left transparent.
QImage moved(const QImage &image, int dx, int dy)
{
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.rect().contains(x - dx, y - dy))
                result.setPixel(x, y, source.pixel(x - dx, y - dy));
    return result;
}

} // namespace

void TestIcons::initTestCase()
{
    QVERIFY(m_generated.isValid());
    QProcess generator;
    generator.start(QStringLiteral(RIMO_ICONGEN), {m_generated.path()});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generator.exitCode(), 0);
}

void TestIcons::upToDate_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fromIco");
    for (int size : Sizes) {
        QTest::addRow("rimo-%d.png", size) << size << false;
        QTest::addRow("rimo.ico, %d px", size) << size << true;
    }
}

void TestIcons::upToDate()
{
    QFETCH(int, size);
    QFETCH(bool, fromIco);
    QImage drawn;
    QImage checkedIn;
    if (fromIco) {
        const IcoFile generatedIco = readIco(QDir(m_generated.path()).filePath(QStringLiteral("rimo.ico")));
        const IcoFile committedIco = readIco(committed.filePath(QStringLiteral("rimo.ico")));
        QVERIFY2(generatedIco.error.isEmpty(), qPrintable(generatedIco.error));
        QVERIFY2(committedIco.error.isEmpty(), qPrintable(committedIco.error));
        drawn = generatedIco.imageOfSize(size);
        checkedIn = committedIco.imageOfSize(size);
    } else {
        drawn = loadPng(QDir(m_generated.path()), size);
        checkedIn = loadPng(committed, size);
    }
    QVERIFY(!drawn.isNull());
    QVERIFY(!checkedIn.isNull());
    const Difference difference = compare(drawn, checkedIn);
    QVERIFY2(difference.sameSize, "the sizes differ");
    QVERIFY2(difference.withinTolerance(),
             qPrintable(describe(difference) + QStringLiteral("; run: rimo-icongen resources/icons")));
}

// The group Windows reads: every size once, largest first, the largest as PNG.
void TestIcons::icoHoldsEverySizeInOrder()
{
    const IcoFile ico = readIco(committed.filePath(QStringLiteral("rimo.ico")));
    QVERIFY2(ico.error.isEmpty(), qPrintable(ico.error));
    QCOMPARE(ico.entries.size(), std::size(Sizes));
    for (std::size_t i = 0; i < ico.entries.size(); ++i) {
        QCOMPARE(ico.entries[i].image.width(), Sizes[i]);
        QCOMPARE(ico.entries[i].image.height(), Sizes[i]);
        QCOMPARE(ico.entries[i].png, Sizes[i] == 256);
    }
}

// What differs from one processor to the next: single levels here and there.
void TestIcons::toleratesOneLevel()
{
    const QImage image = loadPng(committed, 64).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage nudged = image;
    int changed = 0;
    for (int y = 0; y < nudged.height(); ++y) {
        for (int x = 0; x < nudged.width(); ++x) {
            const QRgb pixel = nudged.pixel(x, y);
            const int alpha = qAlpha(pixel);
            // One level down on every channel that can go down and stay premultiplied.
            if (alpha > 0 && qRed(pixel) > 0) {
                nudged.setPixel(x, y, qRgba(qRed(pixel) - 1, qGreen(pixel), qBlue(pixel), alpha));
                ++changed;
            }
        }
    }
    QVERIFY(changed > 1000);
    const Difference difference = compare(nudged, image);
    QCOMPARE(difference.largest, 1);
    QVERIFY2(difference.withinTolerance(), qPrintable(describe(difference)));
}

void TestIcons::onePixelMoveFails_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    for (int size : Sizes) {
        QTest::addRow("%d px, one right", size) << size << 1 << 0;
        QTest::addRow("%d px, one down", size) << size << 0 << 1;
    }
}

void TestIcons::onePixelMoveFails()
{
    QFETCH(int, size);
    QFETCH(int, dx);
    QFETCH(int, dy);
    const QImage image = loadPng(committed, size);
    QVERIFY(!image.isNull());
    const Difference difference = compare(moved(image, dx, dy), image);
    QVERIFY2(!difference.withinTolerance(), qPrintable(describe(difference)));
}

QTEST_GUILESS_MAIN(TestIcons)
#include "tst_icons.moc"
