/*
 * Checks the conversions between text and 32-bit integers in both directions, and the message
 * carried by a refused conversion. Each test takes its rows from the _data function of the same
 * name, which Qt Test runs first; the conversion rows come from a shared list of cases, the others
 * are written out here. Values and texts are compared whole, so blanks, NULs and very long input
 * have to survive into the error message.
 */
#include "integertext.h"

#include "cases.h"
#include "stdstring.h"

#include <QTest>

#include <string>

using rimo::EConvertError;
using rimo::IntToStr;
using rimo::StrToInt;


class TestIntegerText : public QObject
{
    Q_OBJECT

private slots:
    void strToInt_data();
    void strToInt();
    void errorMessage_data();
    void errorMessage();
    void intToStr_data();
    void intToStr();
};

void TestIntegerText::strToInt_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");

    for (const ConversionCase &c : conversionCases())
        QTest::newRow(c.name) << c.text << c.accepted << c.value;
}

// The value column counts only for accepted texts; for a refused one the exception type alone is
// checked, and its message is left to errorMessage.
void TestIntegerText::strToInt()
{
    QFETCH(std::string, text);
    QFETCH(bool, accepted);
    QFETCH(int, value);

    if (accepted) {
        QCOMPARE(StrToInt(text), value);
    } else {
        QVERIFY_THROWS_EXCEPTION(EConvertError, StrToInt(text));
    }
}

void TestIntegerText::errorMessage_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("message");

    QTest::newRow("empty") << std::string() << ScenarioTexts::invalidInteger("");
    QTest::newRow("kept exactly as typed") << std::string(" 12 ") << ScenarioTexts::invalidInteger(" 12 ");
    QTest::newRow("Cyrillic") << std::string("п'ять") << ScenarioTexts::invalidInteger("п'ять");
    // Found by fuzzing: what() stops at the first NUL, the message must not.
    const std::string withNul("-21\0" "47483648", 12);
    // The text is 3 + 1 + 8 = 12 bytes, and the length is passed because a plain literal would end
    // at the NUL. The literal is split after \0 since the digits 4 and 7 would otherwise join the
    // octal escape.
    QTest::newRow("NUL inside, whole text kept") << withNul << ScenarioTexts::invalidInteger(withNul);
    const std::string longText = std::string(300, '1');
    QTest::newRow("too long, whole text") << longText << ScenarioTexts::invalidInteger(longText);
}

void TestIntegerText::errorMessage()
{
    QFETCH(std::string, text);
    QFETCH(std::string, message);

    try {
        StrToInt(text);
        // Reached only if the text was accepted; without it such a row would pass with nothing
        // compared.
        QFAIL("no error raised");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestIntegerText::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<std::string>("text");

    QTest::newRow("zero") << 0 << std::string("0");
    QTest::newRow("positive") << 1234567 << std::string("1234567");
    QTest::newRow("negative") << -6 << std::string("-6");
    QTest::newRow("max") << 2147483647 << std::string("2147483647");
    // Written as a subtraction because 2147483648 does not fit an int: its literal has a wider
    // type, and the row's value must have the column's exact type.
    QTest::newRow("min") << (-2147483647 - 1) << std::string("-2147483648");
}

void TestIntegerText::intToStr()
{
    QFETCH(int, value);
    QFETCH(std::string, text);

    QCOMPARE(IntToStr(value), text);
    // The round trip shows that the text written for a value is also read back as that value, at
    // both ends of the range too.
    QCOMPARE(StrToInt(IntToStr(value)), value);
}

QTEST_GUILESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
