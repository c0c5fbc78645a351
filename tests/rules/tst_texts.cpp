/*
 * Checks the texts shown to the player: the title taken from a program's path, the error report
 * with its shortening and its marks around typed text, the line breaks offered inside long runs,
 * and the rules. Most tests compare one call's result with a row's expected string, built from the
 * same constants the code under test uses, so a changed limit moves both. Character boundaries are
 * also checked against Unicode's published cases, read from a data file. Strings are UTF-8
 * throughout, so lengths in bytes and in characters differ and the rows keep them apart.
 */
#include "graphemebreak.h"
#include "errorreport.h"
#include "linebreaks.h"
#include "applicationtitle.h"
#include "texts.h"

#include "scenarios.h"
#include "stdstring.h"

#include <QFile>
#include <QTest>

#include <string>
#include <vector>

using rimo::PathStyle;

// Makes the enumerations usable as test columns; it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(rimo::PathStyle)
Q_DECLARE_METATYPE(rimo::Isolation)

namespace {

using ScenarioTexts::invalidInteger;
const std::string &Tail = ScenarioTexts::ErrorTail;
// One character to the reader, three bytes in UTF-8.
const std::string Ellipsis = "\u2026";

// Repeats a whole piece, which may be several bytes or several code points, so times counts pieces
// and not bytes. Zero times gives an empty string.
std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void errorReport_data();
    void errorReport();
    void typedTextIsolated_data();
    void typedTextIsolated();
    void typedTextEmbeddedWhenShortened();
    void breakableForDisplay_data();
    void breakableForDisplay();
    void clustersAsUnicodeTestsThem();
    void rulesText();
};

void TestTexts::applicationTitle_data()
{
    QTest::addColumn<std::string>("path");
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<std::string>("title");

    // Turns the literals into std::string, since the type streamed into a row must be exactly the
    // column's type.
    const auto row = [](const char *name, const char *path, PathStyle style, const char *title) {
        QTest::newRow(name) << std::string(path) << style << std::string(title);
    };
    row("Windows full path", "C:\\Games\\Rimo\\rimo.exe", PathStyle::Windows, "rimo");
    row("several dots: only the last extension goes", "C:\\Games\\gra.rimo.v2.exe", PathStyle::Windows, "gra.rimo.v2");
    row("no extension", "/usr/games/rimo", PathStyle::Posix, "rimo");
    row("no folder, no extension", "rimo", PathStyle::Posix, "rimo");
    // The folder has to be cut off before the extension is looked for; otherwise the last dot
    // would be the one in rimo.d.
    row("dot in a folder, none in the name", "/opt/rimo.d/rimo", PathStyle::Posix, "rimo");
    row("dot in a Windows folder, none in the name", "C:\\rimo.d\\rimo", PathStyle::Windows, "rimo");
    row("forward slashes on Windows", "C:/Games/rimo.exe", PathStyle::Windows, "rimo");
    // The same character separates folders in one style and belongs to the name in another, so the
    // style decides, not the look of the path.
    row("backslash is part of a Posix name", "/tmp/a\\b.bin", PathStyle::Posix, "a\\b");
    // No slash at all: the colon after the drive letter has to end the folder part.
    row("drive-relative Windows path", "D:rimo.exe", PathStyle::Windows, "rimo");
    row("UNC path", "\\\\server\\share\\Гра.exe", PathStyle::Windows, "Гра");
    row("Cyrillic name", "/home/гравець/Гра Рімо.bin", PathStyle::Posix, "Гра Рімо");
    // The only dot is the first character, so cutting from the last dot leaves nothing, and an
    // empty title is the expected answer.
    row("name that is all extension", "/usr/games/.rimo", PathStyle::Posix, "");
    row("trailing dot", "/usr/games/rimo.", PathStyle::Posix, "rimo");
    row("empty path", "", PathStyle::Posix, "");
    row("script address", "https://example.org/games/rimo.js", PathStyle::Url, "rimo");
    row("script address with query and fragment", "http://127.0.0.1:8080/rimo.js?v=2#top", PathStyle::Url, "rimo");
    // The query holds a slash and a dot of its own. It must be cut first: taking the name after
    // the last slash of the whole address would give b.
    row("question mark in a query only", "file:///home/g/site/rimo.js?a/b.c", PathStyle::Url, "rimo");
    row("backslash is no separator in a URL", "http://h/a\\b.js", PathStyle::Url, "a\\b");
    // Ten escaped bytes make four characters: three Cyrillic letters of two bytes and an emoji of
    // four. The bytes have to be put together before they are read as UTF-8.
    row("a URL's letters beyond ASCII, as the page gives them", "http://h/%D0%B3%D1%80%D0%B0%F0%9F%98%80.js",
        PathStyle::Url, "гра😀");
    // Here %25 becomes a percent sign, while %zz and the %4 before the dot lack two hexadecimal
    // digits and stay as written.
    row("a percent sign that spells no byte stays", "http://h/100%25%zz%4.js", PathStyle::Url, "100%%zz%4");
}

void TestTexts::applicationTitle()
{
    QFETCH(std::string, path);
    QFETCH(PathStyle, style);
    QFETCH(std::string, title);
    QCOMPARE(rimo::applicationTitle(path, style), title);
}

void TestTexts::errorReport_data()
{
    QTest::addColumn<std::string>("message");
    QTest::addColumn<std::string>("shown");

    const std::string invalid = invalidInteger("x");
    QTest::newRow("full stop added") << invalid << invalid + "." + Tail;
    QTest::newRow("already ends in a full stop") << std::string("done.") << "done." + Tail;
    QTest::newRow("empty message gets no full stop") << std::string() << Tail;
    // Lengths are given because a literal alone would end at the NUL; the expected text is one
    // byte longer for the added full stop.
    QTest::newRow("NUL kept") << std::string("a\0b", 3) << std::string("a\0b.", 4) + Tail;

    // Up to head + tail + 1 characters the message is shown whole; above, by its
    // first and last characters around an ellipsis. Characters, not bytes: a
    // Cyrillic letter is two bytes and is never split.
    const std::size_t most = rimo::ErrorShortenedAbove;
    const std::string whole = repeated("я", most);
    QTest::newRow("longest message shown whole") << whole << whole + "." + Tail;
    // The character count is 1 + (most - 1) + 1 = most + 1, the smallest that is shortened. The
    // different letters at the ends show that the first and the last character both survive.
    const std::string over = "A" + repeated("я", most - 1) + "Z";
    QTest::newRow("one character more is shortened")
        << over
        << "A" + repeated("я", rimo::ErrorHeadLength - 1) + Ellipsis + repeated("я", rimo::ErrorTailLength - 1) + "Z."
            + Tail;
    // The opening quotation mark and the 1 use up two characters of the head, hence
    // ErrorHeadLength - 2 zeros. The expected tail is cut by bytes, which matches a count of
    // characters only while the end of the message is ASCII.
    const std::string megabyte = invalidInteger("1" + std::string(1 << 20, '0') + "9");
    QTest::newRow("megabyte of digits")
        << megabyte
        << "\"1" + std::string(rimo::ErrorHeadLength - 2, '0') + Ellipsis
            + megabyte.substr(megabyte.size() - rimo::ErrorTailLength) + "." + Tail;
    // Four-byte characters (outside the BMP) count once each.
    const std::string emoji = repeated("\U0001F600", most + 10);
    QTest::newRow("four-byte characters")
        << emoji
        << repeated("\U0001F600", rimo::ErrorHeadLength) + Ellipsis + repeated("\U0001F600", rimo::ErrorTailLength) + "."
            + Tail;
    // Bytes that are not UTF-8 each count as a character, and pass through.
    const std::string stray = std::string(most + 1, '\xff');
    // A lone 0xFF byte never occurs in valid UTF-8, so counting by characters must still advance
    // over it one byte at a time.
    QTest::newRow("stray bytes")
        << stray
        << std::string(rimo::ErrorHeadLength, '\xff') + Ellipsis + std::string(rimo::ErrorTailLength, '\xff') + "."
            + Tail;
}

void TestTexts::errorReport()
{
    QFETCH(std::string, message);
    QFETCH(std::string, shown);
    QCOMPARE(rimo::errorReport(message), shown);
}

void TestTexts::typedTextIsolated_data()
{
    QTest::addColumn<rimo::Isolation>("isolation");
    QTest::addColumn<std::string>("typed");
    QTest::addColumn<std::string>("shown"); // the first line of the report

    const std::string fsi = "\u2068";
    const std::string pdi = "\u2069";
    const std::string rli = "\u2067";
    const std::string rlo = "\u202E";
    const std::string rle = "\u202B";
    const std::string pdf = "\u202C";
    // Builds the whole expected sentence around the typed part; the full stop is the one
    // errorReport adds.
    const auto isolated = [&](const char *name, const std::string &typed, const std::string &shown) {
        QTest::newRow(name) << rimo::Isolation::Isolates << typed << invalidInteger(shown) + ".";
    };
    isolated("plain text isolated", "12", fsi + "12" + pdi);
    // An empty pair of marks would be invisible clutter, so none is expected.
    isolated("nothing typed: nothing to isolate", "", "");
    // An unmatched override would otherwise reverse the sentence after it.
    isolated("override kept inside", rlo + "12", fsi + rlo + "12" + pdi);
    // An end mark with no start before it is dropped; kept, it would close the isolate put around
    // the typed text and let the override out.
    isolated("an isolate end of its own that closes nothing is left out", pdi + rlo + "12", fsi + rlo + "12" + pdi);
    // Two end marks go in and two come out, but not the same two: the first closes the typed
    // isolate and stays, the second closes nothing and is dropped, and the last one shown belongs
    // to the isolate added around it all.
    isolated("an isolate of its own kept whole", rli + "a" + pdi + pdi, fsi + rli + "a" + pdi + pdi);
    // A paragraph end closes open isolates by itself, so one pair around both parts would leave
    // the second part bare.
    isolated("each paragraph isolated apart", "a\u2029" + rlo, fsi + "a" + pdi + "\u2029" + fsi + rlo + pdi);

    // Where the isolates are drawn as boxes: an embedding, opened after a
    // mark that keeps the quotation mark before it on the sentence's side.
    const std::string open = "\u200E\u202A";
    // The reverse of open: the embedding is popped first, and then a left-to-right mark shields
    // what follows.
    const std::string close = pdf + "\u200E";
    const auto embedded = [&](const char *name, const std::string &typed, const std::string &shown) {
        QTest::newRow(name) << rimo::Isolation::Embedding << typed << invalidInteger(shown) + ".";
    };
    // Whether marks are added depends on the text as typed, not on what is left of it: further
    // down, a text whose isolates are removed is shown as plain ab and still gets its marks.
    embedded("embedded: ASCII alone cannot reorder: no marks", "12 x+-$", "12 x+-$");
    embedded("embedded: a letter beyond ASCII", "два", open + "два" + close);
    embedded("embedded: nothing typed", "", "");
    embedded("embedded: an override closed with it", rlo + "12", open + rlo + "12" + pdf + close);
    // Three openers need three pops of their own, and close brings the fourth for the embedding
    // around them. With one too few, the sentence after the typed text would still be inside.
    embedded("embedded: overrides in overrides all closed", rlo + rle + rlo + "1", open + rlo + rle + rlo + "1" + pdf + pdf + pdf + close);
    embedded("embedded: its own pop that closes nothing is left out", pdf + rlo + "12", open + rlo + "12" + pdf + close);
    // The first pop closes the typed embedding and is kept; the second would close the surrounding
    // one and is dropped.
    embedded("embedded: its own pop of its own embedding kept", rle + "a" + pdf + pdf, open + rle + "a" + pdf + close);
    // Where they are applied, an isolate left open would hold every closing
    // mark after it inside it.
    embedded("embedded: isolates of its own left out", rli + "a" + pdi + fsi + "b", open + "ab" + close);
    embedded("embedded: each paragraph apart", "a\u2029" + rlo, open + "a" + close + "\u2029" + open + rlo + pdf + close);
}

// The typed text is passed as a range of the message: it starts at 1, after the opening quotation
// mark, and its size is in bytes. Only the part before the first blank line is compared, which
// leaves the fixed tail to errorReport.
void TestTexts::typedTextIsolated()
{
    QFETCH(rimo::Isolation, isolation);
    QFETCH(std::string, typed);
    QFETCH(std::string, shown);
    const std::string message = invalidInteger(typed);
    const std::string report = rimo::errorReport(message, {1, typed.size()}, isolation);
    QCOMPARE(report.substr(0, report.find("\n\n")), shown);
}

// A shortened message sets each shown part of the typed text apart, and
// embedding never shows an isolate, whatever was typed.
void TestTexts::typedTextEmbeddedWhenShortened()
{
    // Long enough for the cut to fall inside the typed text, so the head ends among the sevens and
    // the tail begins among the Cyrillic letters. The override between them is lost in the cut and
    // needs no closing.
    const std::string typed = "\u2067" + repeated("7", 900) + "\u202E" + repeated("д", 300);
    const std::string message = invalidInteger(typed);
    const std::string report = rimo::errorReport(message, {1, typed.size()}, rimo::Isolation::Embedding);
    for (const char *isolate : {"\u2066", "\u2067", "\u2068", "\u2069"})
        QVERIFY(report.find(isolate) == std::string::npos);
    const std::string line = report.substr(0, report.find("\n\n"));
    // The typed isolate would stand right before the first 7; it is gone and the embedding opens
    // there instead.
    QVERIFY2(line.starts_with("\"\u200E\u202A777"), line.substr(0, 40).c_str());
    // The head's embedding is closed before the ellipsis and a new one opened after it, so the
    // ellipsis itself lies outside both.
    QVERIFY(line.find("777\u202C\u200E" + Ellipsis + "\u200E\u202Aддд") != std::string::npos);
    QVERIFY(line.ends_with("ддд\u202C\u200E" + ScenarioTexts::InvalidAfter + "."));
}

// A zero-width space marks each place where a long run may break. A run of up to
// LongestUnbrokenRun characters is left alone; a longer one gets a mark between each two
// characters and none at its ends.
void TestTexts::breakableForDisplay_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("shown");

    const std::string zw = "\u200B";
    const std::string longest = std::string(rimo::LongestUnbrokenRun, '7');
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("words keep breaking at spaces only")
        << invalidInteger("двадцять") << invalidInteger("двадцять");
    QTest::newRow("longest run left whole") << longest << longest;
    // 26 digits take 25 marks. They are written out by hand here, so that this row does not lean
    // on a helper that could share a mistake with the code.
    QTest::newRow("one more: a break between each two") << std::string("12345678901234567890123456")
        << "1" + zw + "2" + zw + "3" + zw + "4" + zw + "5" + zw + "6" + zw + "7" + zw + "8" + zw + "9" + zw + "0" + zw
            + "1" + zw + "2" + zw + "3" + zw + "4" + zw + "5" + zw + "6" + zw + "7" + zw + "8" + zw + "9" + zw + "0"
            + zw + "1" + zw + "2" + zw + "3" + zw + "4" + zw + "5" + zw + "6";
    // Characters are counted and kept whole: 25 Cyrillic letters are 50 bytes.
    std::string letters;
    std::string lettersShown;
    for (int i = 0; i < 25; ++i) {
        letters += "я";
        // The break goes before each letter but the first, which keeps the ends of the run free of
        // marks.
        lettersShown += (i ? zw : std::string()) + "я";
    }
    QTest::newRow("two-byte characters kept whole") << letters << lettersShown;
    std::string faces;
    std::string facesShown;
    for (int i = 0; i < 25; ++i) {
        faces += "\U0001F600";
        facesShown += (i ? zw : std::string()) + "\U0001F600";
    }
    QTest::newRow("four-byte characters kept whole") << faces << facesShown;
    // Only the long run among short words; blanks and line breaks end a run.
    const std::string run = std::string(30, '0');
    std::string runShown = "0";
    for (int i = 1; i < 30; ++i)
        runShown += zw + "0";
    // The quotation marks touch the zeros and so belong to the run: 1 + 30 + 1 = 32 characters
    // with 31 breaks. The run ends at the blank, and the words after it stay unmarked.
    QTest::newRow("a long run among words, line breaks kept")
        << "\"" + run + "\" is" + Tail << "\"" + zw + runShown + zw + "\" is" + Tail;
    // Each of the three runs is just within the limit. If a tab or a line break did not end a run,
    // the count would go on past the limit and marks would appear.
    QTest::newRow("tabs and line breaks end runs")
        << longest + "\t" + longest + "\r\n" + longest << longest + "\t" + longest + "\r\n" + longest;
    // What a reader sees as one character is never split, and counts once.
    const auto joined = [&](const std::string &unit, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += (i ? zw : std::string()) + unit;
        return text;
    };
    QTest::newRow("a letter and its combining accent") << repeated("e\u0301", 25) << joined("e\u0301", 25);
    // 24 units are 48 code points and 72 bytes, so the row fails if anything but whole visible
    // characters is counted.
    QTest::newRow("24 accented letters are 24 characters") << repeated("e\u0301", 24) << repeated("e\u0301", 24);
    QTest::newRow("a ZWJ sequence") << repeated("\U0001F469\u200D\U0001F4BB", 25)
                                    << joined("\U0001F469\u200D\U0001F4BB", 25);
    // Fifty regional indicators in a row look alike to a rule that sees only two neighbours; the
    // breaks belong after each second one, so the position within the run matters.
    QTest::newRow("flags: regional indicators in pairs") << repeated("\U0001F1FA\U0001F1E6", 25)
                                                         << joined("\U0001F1FA\U0001F1E6", 25);
    QTest::newRow("a variation selector") << repeated("\u2764\uFE0F", 25) << joined("\u2764\uFE0F", 25);
    QTest::newRow("a skin tone") << repeated("\U0001F44B\U0001F3FD", 25) << joined("\U0001F44B\U0001F3FD", 25);
    // A leading consonant, a vowel and a final consonant, three code points that form one
    // syllable.
    QTest::newRow("Hangul syllables of jamo") << repeated("\u1100\u1161\u11A8", 25)
                                              << joined("\u1100\u1161\u11A8", 25);
    QTest::newRow("stray bytes are characters of their own") << std::string(25, '\xff')
                                                              << joined("\xff", 25);
}

void TestTexts::breakableForDisplay()
{
    QFETCH(std::string, text);
    QFETCH(std::string, shown);
    QCOMPARE(rimo::breakableForDisplay(text), shown);
}

// Unicode's own test cases for extended grapheme clusters, of the Unicode
// version the table was generated from (a later version's cases test rules
// the table does not have yet).
void TestTexts::clustersAsUnicodeTestsThem()
{
    // RIMO_TEST_DATA must be a string literal given by the build, since it is joined to the file
    // name at compile time.
    QFile cases(QStringLiteral(RIMO_TEST_DATA "/GraphemeBreakTest.txt"));
    QVERIFY2(cases.open(QIODevice::ReadOnly), qPrintable(cases.fileName()));
    int checked = 0;
    while (!cases.atEnd()) {
        const QByteArray line = cases.readLine();
        // Everything from the number sign on is a remark; lines that hold nothing else come out
        // empty and are skipped.
        const QByteArray test = line.left(line.indexOf('#')).trimmed();
        if (test.isEmpty())
            continue;
        // "÷ 0020 × 0308 ÷": the code points, and after each whether a break follows.
        std::string text;
        std::vector<std::size_t> breaks;
        bool surrogate = false; // not a character UTF-8 can hold
        for (const QByteArray &item : test.split(' ')) {
            // Compared as UTF-8 bytes, the form the file is read in. The byte length reached so
            // far is recorded at each break: for the example above, the space is one byte and
            // U+0308 two, so breaks becomes 0 and 3.
            if (item == "\xC3\xB7") { // ÷
                breaks.push_back(text.size());
            } else if (item != "\xC3\x97") { // ×
                const char32_t code = item.toUInt(nullptr, 16);
                // Remembered for the whole line, because one surrogate makes the text impossible
                // to write in UTF-8 and the line is then left out.
                surrogate = surrogate || (code >= 0xD800 && code <= 0xDFFF);
                text += QString::fromUcs4(&code, 1).toStdString();
            }
        }
        if (surrogate)
            continue;
        // Starts with 0 since the cases open with a break sign. Each cluster's end is the next
        // one's start, so the loop relies on clusterEnd returning a position beyond the one it was
        // given.
        std::vector<std::size_t> found{0};
        for (std::size_t at = 0; at < text.size();)
            found.push_back(at = rimo::grapheme::clusterEnd(text, at));
        // A line with break signs only records position 0 twice, while the loop above does not run
        // at all.
        if (text.empty())
            found = {0, 0};
        QVERIFY2(found == breaks, line.constData());
        ++checked;
    }
    // Guards against passing on nothing: a file cut short or in another format could leave the
    // loop with few or no cases compared.
    QVERIFY(checked > 500);
}

// Pins the first and last words, blanks at the line ends included, because they are part of the
// text and easily lost in an edit.
void TestTexts::rulesText()
{
    const std::string crlf = rimo::rulesText("\r\n");
    QVERIFY(crlf.starts_with("                 Гра Рімо . \r\nУ початковий"));
    QVERIFY(!crlf.ends_with("\r\n"));
    std::size_t breaks = 0;
    // Searching goes on two bytes later, past the whole \r\n. Six breaks with none at the end mean
    // seven lines.
    for (std::size_t at = crlf.find("\r\n"); at != std::string::npos; at = crlf.find("\r\n", at + 2))
        ++breaks;
    QCOMPARE(breaks, std::size_t(6));
    QVERIFY(crlf.ends_with("\r\n               зробити останній хід. "));
    // Each of the six breaks is one byte shorter as \n, so a difference of exactly 6 shows that
    // the line ending adds nothing else to the length.
    QCOMPARE(rimo::rulesText("\n").size() + 6, crlf.size());
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
