#include "errorreport.h"

#include <algorithm>
#include <span>

namespace rimo {

namespace {

// A byte that continues a UTF-8 sequence; every other byte starts a character.
// Counting this way never splits a character, and malformed text still counts
// one character per stray byte.
bool continues(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// The byte offset at which character `index` starts, or text.size().
std::size_t offsetOfCharacter(std::string_view text, std::size_t index)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continues(text[i]))
            continue;
        if (seen == index)
            return i;
        ++seen;
    }
    return text.size();
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char byte : text)
        count += continues(byte) ? 0 : 1;
    return count;
}

constexpr std::string_view Ellipsis = "\u2026";
constexpr std::string_view ErrorReportTail =
    "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

// A paragraph ends at these (Unicode's paragraph separators): an isolate
// does not reach past one.
std::size_t paragraphSeparatorLength(std::string_view text, std::size_t at)
{
    const char c = text[at];
    if (c == '\n' || c == '\r' || c == '\x1C' || c == '\x1D' || c == '\x1E')
        return 1;
    if (text.substr(at, 2) == "\xC2\x85") // NEXT LINE
        return 2;
    if (text.substr(at, 3) == "\xE2\x80\xA9") // PARAGRAPH SEPARATOR
        return 3;
    return 0;
}

// What sets typed text apart: the marks put around it, the controls of its
// own that open a level `close` closes, those it is shown without, whether
// the levels it leaves open are closed (isolates close at the end of their
// paragraph by themselves), and whether text that cannot reorder anything
// goes without marks.
struct Marks
{
    std::string_view before;
    std::string_view close;
    std::string_view after;
    std::span<const std::string_view> openers;
    std::span<const std::string_view> dropped;
    bool closeWhatIsLeftOpen;
    bool onlyWhereNeeded;
};

constexpr std::string_view IsolateInitiators[] = {"\u2066", "\u2067", IsolateStart}; // LRI, RLI, FSI
constexpr std::string_view EmbeddingInitiators[] = {"\u202A", "\u202B", "\u202D", "\u202E"}; // LRE, RLE, LRO, RLO
constexpr std::string_view Isolates[] = {"\u2066", "\u2067", IsolateStart, IsolateEnd};
constexpr std::string_view EmbeddingStart = "\u200E\u202A"; // LEFT-TO-RIGHT MARK, LEFT-TO-RIGHT EMBEDDING

Marks marksFor(Isolation isolation)
{
    if (isolation == Isolation::Embedding)
        return {EmbeddingStart, PopDirectionalFormatting, LeftToRightMark, EmbeddingInitiators, Isolates, true, true};
    return {IsolateStart, IsolateEnd, "", IsolateInitiators, {}, false, false};
}

// Typed text as shown inside the program's sentence: set apart a paragraph
// at a time, without the closing marks of its own that would close more than
// it opened.
void appendIsolated(std::string &shown, std::string_view typed, const Marks &marks)
{
    if (typed.empty())
        return;
    if (marks.onlyWhereNeeded && std::all_of(typed.begin(), typed.end(), [](char c) { return (c & 0x80) == 0; })) {
        shown += typed;
        return;
    }
    int open = 0;
    const auto closeParagraph = [&] {
        for (int i = 0; marks.closeWhatIsLeftOpen && i < open; ++i)
            shown += marks.close;
        shown.append(marks.close).append(marks.after);
        open = 0;
    };
    const auto startingMark = [](std::string_view text, std::span<const std::string_view> marks) {
        return std::find_if(marks.begin(), marks.end(), [&](std::string_view mark) { return text.starts_with(mark); });
    };
    shown += marks.before;
    for (std::size_t at = 0; at < typed.size();) {
        if (const std::size_t separator = paragraphSeparatorLength(typed, at)) {
            closeParagraph();
            shown.append(typed.substr(at, separator)).append(marks.before);
            at += separator;
            continue;
        }
        const std::string_view rest = typed.substr(at);
        if (rest.starts_with(marks.close)) {
            if (open > 0) {
                --open;
                shown += marks.close;
            }
            at += marks.close.size();
            continue;
        }
        if (const auto dropped = startingMark(rest, marks.dropped); dropped != marks.dropped.end()) {
            at += dropped->size();
            continue;
        }
        if (startingMark(rest, marks.openers) != marks.openers.end())
            ++open;
        shown += typed[at];
        ++at;
    }
    closeParagraph();
}

// Appends message[from, to), its typed part isolated.
void appendPart(std::string &shown, std::string_view message, std::size_t from, std::size_t to, PlayerText typed,
                const Marks &marks)
{
    const std::size_t typedFrom = std::clamp(typed.offset, from, to);
    const std::size_t typedTo = std::clamp(typed.offset + typed.length, typedFrom, to);
    shown.append(message.substr(from, typedFrom - from));
    appendIsolated(shown, message.substr(typedFrom, typedTo - typedFrom), marks);
    shown.append(message.substr(typedTo, to - typedTo));
}

} // namespace

std::string errorReport(std::string_view message, PlayerText typed, Isolation isolation)
{
    const Marks marks = marksFor(isolation);
    typed.offset = std::min(typed.offset, message.size());
    typed.length = std::min(typed.length, message.size() - typed.offset);
    std::string text;
    const std::size_t count = characterCount(message);
    if (count > ErrorShortenedAbove) {
        const std::size_t headEnd = offsetOfCharacter(message, ErrorHeadLength);
        const std::size_t tailStart = offsetOfCharacter(message, count - ErrorTailLength);
        text.reserve(headEnd + Ellipsis.size() + (message.size() - tailStart) + ErrorReportTail.size() + 16);
        appendPart(text, message, 0, headEnd, typed, marks);
        text.append(Ellipsis);
        appendPart(text, message, tailStart, message.size(), typed, marks);
    } else {
        text.reserve(message.size() + ErrorReportTail.size() + 16);
        appendPart(text, message, 0, message.size(), typed, marks);
    }
    if (!message.empty() && message.back() != '.')
        text += '.';
    text += ErrorReportTail;
    return text;
}

} // namespace rimo
