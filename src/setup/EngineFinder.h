#pragma once

#include "state/LocationFile.h"

#include <string>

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
