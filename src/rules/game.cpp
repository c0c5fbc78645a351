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
    draw(window, Drawn::AfterStart);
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
    if (N <= 1)
        m_over = true;
    else
        m_firstMoves = !m_firstMoves;
    draw(window, Drawn::AfterMove);
}

void Game::draw(PlayWindow &window, Drawn when) const
{
    const PlayState now = state();
    window.setControlText(Label5, now.countText());
    window.setControlText(Label6, now.resultText());
    window.setControlShown(Label3, now.firstMoves);
    window.setControlShown(Label4, !now.firstMoves);
    // An accepted take's field is emptied for the next; Start keeps the
    // field as it was.
    if (when == Drawn::AfterMove)
        window.setControlText(Edit1, {});
    window.setControlEnabled(Button1, now.moveEnabled());
    window.tell(playStatus(now), when == Drawn::AfterStart ? Telling::WithTheWindow : Telling::AtOnce);
}

} // namespace rimo
