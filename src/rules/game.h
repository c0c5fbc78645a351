#pragma once

#include "layouts.h"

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
// whose turn it is; once there is a result, the result, then the count.
std::string playStatus(const PlayState &state);

// How the play window's state (playStatus) reaches a screen reader.
enum class Telling {
    WithTheWindow, // read with the window as it opens or comes to the front, and with its focus
    AtOnce,        // said now: it changed while the player stayed in the window
};

// What Start and Move need of the play window, and nothing more: the game
// draws and voices it through these, by the layout's control ids.
class PlayWindow
{
public:
    virtual ~PlayWindow() = default;

    virtual std::string takeText() const = 0; // the field a move is typed in

    // A label's text (the label sized to it) or the field's.
    virtual void setControlText(ControlId id, std::string_view text) = 0;
    virtual void setControlShown(ControlId id, bool shown) = 0;
    virtual void setControlEnabled(ControlId id, bool enabled) = 0;
    // The state in words, kept with the window for a screen reader; `how`
    // says whether it is read with the window or said now.
    virtual void tell(std::string_view status, Telling how) = 0;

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
    // The state, drawn and told: with the window after Start, at once after
    // an accepted move. A refused take changes nothing and tells nothing: its
    // box says why, and the focus goes back where it was.
    enum class Drawn { AfterStart, AfterMove };
    void draw(PlayWindow &window, Drawn when) const;

    bool m_firstMoves = true;
    bool m_over = false;
};

} // namespace rimo
