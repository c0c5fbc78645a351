#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rimo {

// What Start and Move need of the play window, and nothing more. Whose turn it
// is and whether the game is over live behind this interface: the first
// player's indicator and the Move button's enabled state.
class PlayWindow
{
public:
    virtual ~PlayWindow() = default;

    virtual std::string takeText() const = 0;               // the field a move is typed in
    virtual void setTakeText(const std::string &text) = 0;
    virtual void setCountText(const std::string &text) = 0; // items left
    virtual void setResultText(const std::string &text) = 0;
    virtual void setMoveEnabled(bool enabled) = 0;
    virtual bool firstIndicatorVisible() const = 0;         // true: the first player moves
    virtual void setFirstIndicatorVisible(bool visible) = 0;
    virtual void setSecondIndicatorVisible(bool visible) = 0;
    virtual void show() = 0;                                // shows it or brings it to the front
    virtual void showMessage(const std::string &text) = 0;  // modal; returns when dismissed
};

// The game counters and the two actions. Counters start at zero and are only
// ever changed by Start and Move. A text that does not convert throws
// EConvertError out of the action.
class Game
{
public:
    std::int32_t N = 0;   // items left
    std::int32_t P = 0;   // most items one move may take
    std::int32_t ONE = 0; // the latest take that converted, accepted or refused

    // Both texts are converted before anything changes: if either is not an
    // integer, the counters and the window stay as they were.
    void start(std::string_view countText, std::string_view limitText, PlayWindow &window);

    // Only the upper bound of a take is checked. A move that would take the
    // count out of the 32-bit range is refused like a take above P.
    void move(PlayWindow &window);
};

} // namespace rimo
