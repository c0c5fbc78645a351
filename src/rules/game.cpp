#include "game.h"

#include "integertext.h"
#include "texts.h"

#include <limits>

namespace rimo {

std::string PlayState::countText() const
{
    return IntToStr(count);
}

std::string_view PlayState::resultText() const
{
    if (!over)
        return {};
    return firstMoves ? FirstPlayerWonText : SecondPlayerWonText;
}

std::string playStatus(const PlayState &state)
{
    return playStatus(state.countText(), state.firstMoves, state.resultText());
}

void Game::start(std::string_view countText, std::string_view limitText, PlayWindow &window)
{
    const std::int32_t count = StrToInt(countText);
    const std::int32_t limit = StrToInt(limitText);
    N = count;
    P = limit;
    m_over = false;
    window.draw(state(), PlayChange::Started);
    window.show();
}

void Game::move(PlayWindow &window)
{
    // Move is off once the game is over; only Start begins another.
    if (m_over)
        return;
    ONE = StrToInt(window.takeText());
    if (ONE > P) {
        window.showMessage(std::string(TakeLimitText) + IntToStr(P));
        return;
    }

    const std::int64_t left = std::int64_t{N} - ONE;
    if (left < std::numeric_limits<std::int32_t>::min()
        || left > std::numeric_limits<std::int32_t>::max()) {
        window.showMessage(std::string(ImpossibleMoveText));
        return;
    }

    N = static_cast<std::int32_t>(left);
    // The game ends when one item or none is left; the one who moved has won.
    if (N <= 1) {
        m_over = true;
        window.draw(state(), PlayChange::Ended);
        return;
    }
    m_firstMoves = !m_firstMoves;
    window.draw(state(), PlayChange::Moved);
}

} // namespace rimo
