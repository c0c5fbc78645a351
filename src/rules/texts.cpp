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
    std::string left;
    left.append(LeftLabelText).append(" ").append(count).append(" ").append(ItemsLabelText);
    // The result goes first: it is the news, and a braille display of 40
    // cells shows it whole, the winner included, without a pan.
    if (!result.empty())
        return std::string(result).append(". ").append(left);
    return left.append(". ").append(firstPlayerMoves ? FirstPlayerText : SecondPlayerText);
}

std::string rulesText(std::string_view lineBreak)
{
    return joinLines(RulesLines, lineBreak);
}

} // namespace rimo
