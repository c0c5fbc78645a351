#pragma once

// What the whole program has, beyond its windows: its title, and the edge
// between Qt's event loop and the game's actions.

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

} // namespace rimo
