#pragma once

// The error box's text for an error that ended an action, with what the
// player typed set apart from the program's own words.

#include <cstddef>
#include <string>
#include <string_view>

namespace rimo {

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

} // namespace rimo
