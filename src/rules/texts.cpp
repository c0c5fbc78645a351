/*
 * Assembles longer texts from the fixed pieces in the header.
 */
#include "texts.h"

namespace rimo {

std::string joinLines(std::span<const std::string_view> lines, std::string_view lineBreak)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes before every line but the first, so none trails and an empty list gives
        // an empty text.
        if (i > 0)
            text += lineBreak;
        text += lines[i];
    }
    return text;
}

std::string playStatus(std::string_view count, bool firstPlayerMoves, std::string_view result)
{
    std::string status;
    status.append(LeftLabelText).append(" ").append(count).append(" ").append(ItemsLabelText).append(". ");
    // A non-empty result replaces the turn, making firstPlayerMoves irrelevant.
    if (!result.empty())
        status.append(result);
    else
        status.append(firstPlayerMoves ? FirstPlayerText : SecondPlayerText);
    return status;
}

std::string rulesText(std::string_view lineBreak)
{
    return joinLines(RulesLines, lineBreak);
}

} // namespace rimo
