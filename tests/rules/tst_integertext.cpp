#include "integertext.h"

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

namespace {

std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

void TestIntegerText::strToInt_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");

    const auto ok = [](const char *name, const std::string &text, int value) {
        QTest::newRow(name) << text << true << value;
    };
    const auto bad = [](const char *name, const std::string &text) {
        QTest::newRow(name) << text << false << 0;
    };

    ok("plain", "12", 12);
    ok("zero", "0", 0);
    ok("minus zero", "-0", 0);
    ok("plus sign", "+12", 12);
    ok("minus sign", "-12", -12);
    ok("leading spaces", "   12", 12);
    ok("leading tabs and spaces", "\t \t12", 12);
    ok("leading zeros skipped", "000012", 12);
    ok("leading zero is not octal", "08", 8);
    ok("many leading zeros do not count against the range", "-" + repeat("0", 200) + "2147483648", -2147483647 - 1);

    ok("decimal max", "2147483647", 2147483647);
    ok("decimal min", "-2147483648", -2147483647 - 1);
    bad("decimal max + 1", "2147483648");
    bad("decimal min - 1", "-2147483649");
    bad("decimal far out of range", "99999999999999999999");

    ok("dollar hex", "$10", 16);
    ok("x hex", "x1f", 31);
    ok("X hex", "XfF", 255);
    ok("0x hex", "0x10", 16);
    ok("0X hex", "0XAb", 171);
    ok("binary", "%101", 5);
    ok("octal", "&17", 15);
    ok("minus dollar", "-$10", -16);
    ok("blanks, plus, hex", " \t+$a", 10);
    ok("hex leading zeros", "$000000000000FF", 255);

    ok("hex 7FFFFFFF", "$7FFFFFFF", 2147483647);
    ok("hex 80000000 is the lowest int", "$80000000", -2147483647 - 1);
    ok("hex FFFFFFFF is -1", "$FFFFFFFF", -1);
    ok("minus hex FFFFFFFF is 1", "-$FFFFFFFF", 1);
    ok("minus hex 80000000 wraps to itself", "-$80000000", -2147483647 - 1);
    ok("0x max", "0xFFFFFFFF", -1);
    bad("hex above 32 bits", "$100000000");
    bad("0x above 32 bits", "0x100000000");
    ok("binary 32 ones", "%" + repeat("1", 32), -1);
    bad("binary 33 bits", "%1" + repeat("0", 32));
    ok("octal max", "&37777777777", -1);
    bad("octal above 32 bits", "&40000000000");

    bad("empty", "");
    bad("blanks only", " \t ");
    bad("lone plus", "+");
    bad("lone minus", "-");
    bad("two signs", "+-1");
    bad("blank after sign", "- 1");
    bad("dollar without digits", "$");
    bad("0x without digits", "0x");
    bad("sign and mark without digits", "-%");
    bad("mark before sign", "$-1");
    bad("two marks", "$$1");
    bad("trailing blank", "12 ");
    bad("trailing letter", "12a");
    bad("hex digit in decimal", "1F");
    bad("digit 2 in binary", "%102");
    bad("digit 8 in octal", "&8");
    bad("non-breaking space before digits", "\xC2\xA0" "12");
    bad("newline before digits", "\n12");
    bad("NUL inside", std::string("1\0" "2", 3));
    bad("Cyrillic", "дванадцять");
    bad("fullwidth digit", "\xEF\xBC\x91");

    const std::string blanks254 = repeat(" ", 254);
    ok("255 bytes: blanks then a number", blanks254 + "7", 7);
    bad("256 bytes: blanks then a number", blanks254 + " 7");
    ok("255 bytes of leading zeros", repeat("0", 254) + "9", 9);
    bad("256 bytes of leading zeros", repeat("0", 255) + "9");
    // 127 two-byte letters make 254 bytes; the byte count decides, not the letters.
    bad("256 bytes of Cyrillic", repeat("ж", 128));
    bad("255 bytes ending in Cyrillic", repeat(" ", 253) + "ж");
}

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

    QTest::newRow("empty") << std::string() << std::string("\"\" is an invalid integer");
    QTest::newRow("kept exactly as typed") << std::string(" 12 ") << std::string("\" 12 \" is an invalid integer");
    QTest::newRow("Cyrillic") << std::string("п'ять") << std::string("\"п'ять\" is an invalid integer");
    // Found by fuzzing: what() stops at the first NUL, the message must not.
    const std::string withNul("-21\0" "47483648", 12);
    QTest::newRow("NUL inside, whole text kept") << withNul << "\"" + withNul + "\" is an invalid integer";
    const std::string longText = std::string(300, '1');
    QTest::newRow("too long, whole text") << longText << "\"" + longText + "\" is an invalid integer";
}

void TestIntegerText::errorMessage()
{
    QFETCH(std::string, text);
    QFETCH(std::string, message);

    try {
        StrToInt(text);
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
    QTest::newRow("min") << (-2147483647 - 1) << std::string("-2147483648");
}

void TestIntegerText::intToStr()
{
    QFETCH(int, value);
    QFETCH(std::string, text);

    QCOMPARE(IntToStr(value), text);
    QCOMPARE(StrToInt(IntToStr(value)), value);
}

QTEST_GUILESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
