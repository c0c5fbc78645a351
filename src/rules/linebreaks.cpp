/*
 * Copies a text for display, splitting it at ASCII whitespace and putting break opportunities only
 * into overlong runs.
 */
#include "linebreaks.h"

#include "graphemebreak.h"

namespace rimo {

std::string breakableForDisplay(std::string_view text)
{
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string shown;
    shown.reserve(text.size() + text.size() / 2);
    const auto appendRun = [&](std::string_view run) {
        std::size_t clusters = 0;
        // Counting stops at 25 clusters, enough to know the run is too long.
        for (std::size_t at = 0; at < run.size() && clusters <= LongestUnbrokenRun; at = grapheme::clusterEnd(run, at))
            ++clusters;
        if (clusters <= LongestUnbrokenRun) {
            shown += run;
            return;
        }
        for (std::size_t at = 0; at < run.size();) {
            const std::size_t end = grapheme::clusterEnd(run, at);
            // No break goes before the first cluster, so 25 clusters get 24 breaks.
            if (at > 0)
                shown += BreakOpportunity;
            shown += run.substr(at, end - at);
            at = end;
        }
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Testing single bytes is enough, since bytes of multi-byte UTF-8 characters are never
        // ASCII.
        if (isSpace(text[i])) {
            appendRun(text.substr(runStart, i - runStart));
            shown += text[i];
            runStart = i + 1;
        }
    }
    // The last run has no whitespace after it to trigger the append.
    appendRun(text.substr(runStart));
    return shown;
}

} // namespace rimo
