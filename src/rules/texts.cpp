#include "texts.h"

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

} // namespace

std::string joinLines(std::span<const std::string_view> lines, std::string_view lineBreak)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += lineBreak;
        text += lines[i];
    }
    return text;
}

std::string rulesText(std::string_view lineBreak)
{
    return joinLines(RulesLines, lineBreak);
}

std::string errorReport(std::string_view message)
{
    std::string text;
    const std::size_t count = characterCount(message);
    if (count > ErrorShortenedAbove) {
        const std::size_t headEnd = offsetOfCharacter(message, ErrorHeadLength);
        const std::size_t tailStart = offsetOfCharacter(message, count - ErrorTailLength);
        text.reserve(headEnd + Ellipsis.size() + (message.size() - tailStart) + ErrorReportTail.size() + 1);
        text.append(message.substr(0, headEnd)).append(Ellipsis).append(message.substr(tailStart));
    } else {
        text.reserve(message.size() + ErrorReportTail.size() + 1);
        text.append(message);
    }
    if (!text.empty() && text.back() != '.')
        text += '.';
    text += ErrorReportTail;
    return text;
}

std::string breakableForDisplay(std::string_view text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string shown;
    shown.reserve(text.size() + text.size() / 2);
    const auto appendRun = [&](std::string_view run) {
        if (characterCount(run) <= LongestUnbrokenRun) {
            shown += run;
            return;
        }
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (i > 0 && !continues(run[i]))
                shown += BreakOpportunity;
            shown += run[i];
        }
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isSpace(text[i])) {
            appendRun(text.substr(runStart, i - runStart));
            shown += text[i];
            runStart = i + 1;
        }
    }
    appendRun(text.substr(runStart));
    return shown;
}

std::string applicationTitle(std::string_view executablePath, PathStyle style)
{
    std::string_view name = executablePath;
    if (style == PathStyle::Url)
        name = name.substr(0, name.find_first_of("?#"));
    const std::string_view separators = style == PathStyle::Windows ? "/\\" : "/";
    if (const std::size_t slash = name.find_last_of(separators); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    else if (style == PathStyle::Windows && name.size() >= 2 && name[1] == ':'
             && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        name.remove_prefix(2); // "C:rimo.exe", relative to the drive's current folder
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_suffix(name.size() - dot);
    return std::string(name);
}

} // namespace rimo
