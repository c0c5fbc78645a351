#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rimo {

// What the play window shows of a game: the count, whose turn it is, and the
// result once it is over. Each front-end draws exactly this; nothing of it is
// ever read back from the screen.
struct PlayState
{
    std::int32_t count = 0;
    bool firstMoves = true; // the first player's indicator; otherwise the second's
    bool over = false;      // Move is off and the result is shown

    std::string countText() const;       // Label5
    std::string_view resultText() const; // Label6: empty while the game goes on
    bool moveEnabled() const { return !over; }
    bool operator==(const PlayState &) const = default;
};

// The state in words for a screen reader: the count with what it counts, then
// whose turn it is, or the result once there is one.
std::string playStatus(const PlayState &state);

// What an action changed, so that a window knows what else to do as it draws.
enum class PlayChange {
    Started, // a new game: the count and the result; the turn is kept
    Moved,   // a take was accepted: the field is emptied, the turn passes
    Ended,   // a take was accepted and won: the field is emptied, Move goes off
};

// What Start and Move need of the play window, and nothing more.
class PlayWindow
{
public:
    virtual ~PlayWindow() = default;

    virtual std::string takeText() const = 0; // the field a move is typed in
    virtual void draw(const PlayState &state, PlayChange change) = 0;
    virtual void show() = 0;                               // shows it or brings it to the front
    virtual void showMessage(const std::string &text) = 0; // modal; returns when dismissed
};

// The game counters, the state the play window shows, and the two actions.
// Counters start at zero and are only ever changed by Start and Move. A text
// that does not convert throws EConvertError out of the action.
class Game
{
public:
    std::int32_t N = 0;   // items left
    std::int32_t P = 0;   // most items one move may take
    std::int32_t ONE = 0; // the latest take that converted, accepted or refused

    // Whose turn it is starts with the first player; Start keeps it, and a
    // winning move leaves it with the winner.
    PlayState state() const { return {N, m_firstMoves, m_over}; }
    bool firstMoves() const { return m_firstMoves; }
    bool over() const { return m_over; }

    // Both texts are converted before anything changes: if either is not an
    // integer, the counters and the window stay as they were.
    void start(std::string_view countText, std::string_view limitText, PlayWindow &window);

    // Does nothing once the game is over. Only the upper bound of a take is
    // checked. A move that would take the count out of the 32-bit range is
    // refused like a take above P.
    void move(PlayWindow &window);

private:
    bool m_firstMoves = true;
    bool m_over = false;
};

} // namespace rimo
