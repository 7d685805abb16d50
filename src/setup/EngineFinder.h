#pragma once

#include "state/LocationFile.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// Whether the player picked the game's location by hand in this Setup: a
// pick that Find Engines never replaces.
bool pickedByHand(const GameLocation& location);

// Locates each game the player has not picked by hand in this Setup at the
// first engine of its row in the game table that this system has and that
// no other user can change. Returns one message that tells, game by game,
// what was found, what was kept and what was not found.
std::string findEngines(GameLocations& locations, const platform::Host& host);

// The first engine of a game's row that this system has and that no other
// user can change, as a DOS path; nothing when there is none.
std::optional<std::string> engineFor(GameId game, const platform::Host& host);

// The games an engine plays (its program's name is in their rows) that
// state has not located.
std::vector<GameId> gamesToLocate(const std::string& engine, const AppState& state);

// Locates the games of gamesToLocate at engine without Setup: every other
// game keeps its location as state holds it, and one that has none keeps
// none (its lines a single space, as Setup writes a game not picked). The
// location file is replaced whole in one step; a failure names it and
// leaves it as it was.
void locateWithEngine(const std::string& engine, const AppState& state, const platform::Host& host);
