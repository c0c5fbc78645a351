#pragma once

// Every text of the game's own that a window shows, in one place, so that each
// front-end shows the same bytes.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace rimo {

// The windows' captions and fixed texts.
inline constexpr std::string_view SetupCaption = "Гра Рімо";
inline constexpr std::string_view PlayCaption = "Гра Рімо продовження";
inline constexpr std::string_view PileLabelText = "Кількість предметів";
inline constexpr std::string_view LimitLabelText = "По скільки брати";
inline constexpr std::string_view StartButtonText = "Розпочати гру";
inline constexpr std::string_view LeftLabelText = "залишилось";
inline constexpr std::string_view ItemsLabelText = "предметів";
inline constexpr std::string_view FirstPlayerText = "Перший гравець";
inline constexpr std::string_view SecondPlayerText = "Другий гравець";
inline constexpr std::string_view MoveButtonText = "Граємо";
inline constexpr std::string_view CountDesignedText = "Label5";
inline constexpr std::string_view ResultDesignedText = "Label6";

// The rules, as laid out on the setup window: spaces included, each line exact.
inline constexpr std::array<std::string_view, 7> RulesLines = {
    "                 Гра Рімо . ",
    "У початковий момент в купці є N предметів. ",
    "Два гравці по черзі забирають з цієї купки",
    "     предмети (від 1 до P включно). ",
    "Переможцем вважають того, хто",
    "             примусить суперника ",
    "               зробити останній хід. ",
};

// Lines joined by `lineBreak`, with none after the last.
std::string joinLines(std::span<const std::string_view> lines, std::string_view lineBreak);

// The rules lines joined by `lineBreak`.
std::string rulesText(std::string_view lineBreak);

// The names a screen reader gives the fields: the setup window's after the
// labels beside them, the play window's, which has no label, its own.
inline constexpr std::string_view PileFieldName = PileLabelText;
inline constexpr std::string_view LimitFieldName = LimitLabelText;
inline constexpr std::string_view TakeFieldName = "Скільки взяти";

// The play window's state in words, for a screen reader: the count with what
// it counts, then whose turn it is, or the result once there is one:
// "залишилось 18 предметів. Другий гравець".
std::string playStatus(std::string_view count, bool firstPlayerMoves, std::string_view result);

// What Move says and shows.
inline constexpr std::string_view TakeLimitText = "брати не більше ";
inline constexpr std::string_view ImpossibleMoveText = "такий хід неможливий";
inline constexpr std::string_view FirstPlayerWonText = "гра закінчилась,вітаємо першого гравця";
inline constexpr std::string_view SecondPlayerWonText = "гра закінчилась,вітаємо другого гравця";

// A message longer than this many characters (code points) is shown by its
// first ErrorHeadLength and last ErrorTailLength characters with an ellipsis
// between: a pasted megabyte would otherwise make a box taller than any screen.
inline constexpr std::size_t ErrorHeadLength = 480;
inline constexpr std::size_t ErrorTailLength = 160;
inline constexpr std::size_t ErrorShortenedAbove = ErrorHeadLength + ErrorTailLength + 1;

// Where a message holds text the player typed: its first byte and length.
struct PlayerText
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

// How what the player typed is set apart from the sentence around it, so that
// directional controls in it (an unmatched RIGHT-TO-LEFT OVERRIDE, say) cannot
// reorder the program's own words. Each part of it that is shown, and each
// paragraph of it, is set apart on its own.
enum class Isolation {
    // FIRST STRONG ISOLATE ... POP DIRECTIONAL ISOLATE, which every text
    // stack since Unicode 6.3 applies. A POP DIRECTIONAL ISOLATE of its own
    // that would close more than it opened is left out (it draws nothing).
    Isolates,
    // For text stacks older than the isolates, which draw them as boxes (the
    // Windows message box's): LEFT-TO-RIGHT MARK, LEFT-TO-RIGHT EMBEDDING,
    // the text, a POP DIRECTIONAL FORMATTING for each embedding or override
    // it leaves open and one for its own, LEFT-TO-RIGHT MARK. A POP
    // DIRECTIONAL FORMATTING of its own that would close more than it opened
    // is left out, and so are isolates of its own: where they are applied,
    // one left open would hold the closing marks inside it. Text of ASCII
    // characters alone holds nothing that could reorder the sentence (no
    // right-to-left letter or number, no directional control), and goes
    // without marks: a text stack that draws them (Wine's) shows none.
    Embedding,
};
inline constexpr std::string_view IsolateStart = "\u2068";       // FIRST STRONG ISOLATE
inline constexpr std::string_view IsolateEnd = "\u2069";         // POP DIRECTIONAL ISOLATE
inline constexpr std::string_view LeftToRightMark = "\u200E";
inline constexpr std::string_view LeftToRightEmbedding = "\u202A";
inline constexpr std::string_view PopDirectionalFormatting = "\u202C";

// The error box's text for an error that ended an action: the message (shortened
// as above), a full stop unless it is empty or ends in one, an empty line, and
// what OK and Cancel do. Lines are separated by "\n". What the player typed
// (`typed`) is set apart as `isolation` says.
std::string errorReport(std::string_view message, PlayerText typed = {}, Isolation isolation = Isolation::Isolates);

// A message box wraps its text at spaces, so a long run without one (a number
// of a few hundred digits) would widen the box past the screen's edge. For
// display, runs of more than LongestUnbrokenRun characters get an invisible
// break opportunity, a zero-width space, between each two of their characters;
// shorter runs, words among them, keep breaking only at spaces. Characters are
// what a reader sees as one (extended grapheme clusters): a break never falls
// between a letter and its accent, inside an emoji sequence or a flag.
inline constexpr std::size_t LongestUnbrokenRun = 24;
inline constexpr std::string_view BreakOpportunity = "\u200B";
std::string breakableForDisplay(std::string_view text);

// How a front-end's paths separate folders: Posix by '/', Windows by '/' or '\'
// (and a drive prefix such as "C:" before the first folder), a URL by '/' with
// its query ("?...") and fragment ("#...") not part of the path, and its
// name's letters percent-encoded.
enum class PathStyle { Posix, Windows, Url };

// What a page shows where a desktop's window system would show its own: the
// buttons of the message boxes and a window's close box, in the window
// system's language as the desktop front-ends show them, and the line left
// when the program has ended, with the way to start it again.
inline constexpr std::string_view OkText = "OK";
inline constexpr std::string_view CancelText = "Cancel";
inline constexpr std::string_view CloseText = "Close";
inline constexpr std::string_view ProgramEndedText = "Гру завершено.";
// A page has neither Alt+Tab nor Alt+F4: the keys that go to the other window
// and close this one, as a page offers them to assistive technology
// (aria-keyshortcuts), and as a window's description says them.
inline constexpr std::string_view OtherWindowKeys = "F6 Shift+F6";
inline constexpr std::string_view CloseWindowKeys = "Shift+F4";
inline constexpr std::string_view WindowKeysText = "Інше вікно: F6. Закрити вікно: Shift+F4.";
// What a search engine or a link's preview says of the page.
inline constexpr std::string_view PageDescription =
    "Гра Рімо: гра для двох гравців за одним комп’ютером. Гравці по черзі забирають предмети з купки.";
inline constexpr std::string_view StartAgainText = "Почати знову";

// The application title: the executable's file name without its folder and
// without its last extension (from the last full stop on), so "gra.rimo.v2.exe"
// is "gra.rimo.v2" and ".rimo" is "".
std::string applicationTitle(std::string_view executablePath, PathStyle style);

} // namespace rimo
