#pragma once

// What the whole program has, beyond its windows: its title, the edge between
// Qt's event loop and the game's actions, and its end.

#include <functional>

class QString;

namespace rimo {

class ActionBoundary;

// The application title of this program, from its executable's path. Computed
// once, on the first call; start-up makes that call.
const QString &applicationTitle();

// Runs a window's action through the boundary; when the player chose to end
// the program, the event loop ends with exit code 0 as soon as control is back
// in it.
void runAction(ActionBoundary &boundary, const std::function<void()> &action);

// The end of main, once everything but the application object is gone: returns
// `code` for main to return, except on Wayland, where the program ends here
// with `code` (its output flushed), before Qt takes its connection down. That
// teardown can hang for ever: when its event thread is told to stop just after
// the main thread prepared a read for it, the read is never done nor cancelled,
// and Qt's thread for frame callbacks then waits in libwayland for that read.
// The compositor forgets a client whose connection closes, so nothing is lost.
int endOfMain(int code);

} // namespace rimo
