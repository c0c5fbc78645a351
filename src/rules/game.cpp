#include "game.h"

#include "integertext.h"
#include "texts.h"

#include <limits>

namespace rimo {

void Game::start(std::string_view countText, std::string_view limitText, PlayWindow &window)
{
    const std::int32_t count = StrToInt(countText);
    const std::int32_t limit = StrToInt(limitText);
    N = count;
    P = limit;
    window.setCountText(IntToStr(N));
    window.setMoveEnabled(true);
    window.setResultText(std::string());
    window.show();
}

void Game::move(PlayWindow &window)
{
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
    window.setCountText(IntToStr(N));
    window.setTakeText(std::string());

    const bool firstMoved = window.firstIndicatorVisible();
    if (N <= 1) {
        window.setMoveEnabled(false);
        window.setResultText(std::string(firstMoved ? FirstPlayerWonText : SecondPlayerWonText));
        return;
    }
    if (firstMoved) {
        window.setSecondIndicatorVisible(true);
        window.setFirstIndicatorVisible(false);
    } else {
        window.setFirstIndicatorVisible(true);
        window.setSecondIndicatorVisible(false);
    }
}

} // namespace rimo
