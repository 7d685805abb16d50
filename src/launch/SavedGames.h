#pragma once

#include "state/AppState.h"

#include <string>
#include <vector>

namespace platform {
class Host;
}

// One slot that holds a saved game, as the Saved Game row lists it:
// "0: DESCRIPTION (MAP08, Hurt me plenty)", or "1: (unreadable)".
struct SavedGameEntry {
    int slot;
    std::string text;
};

// The saved games of a game that its located program loads with
// -loadgame, read from the save files where that program keeps them: a
// DOS game in its folder, a native engine in its data folder. None for a
// program that loads none, or whose saves Bolt Rig cannot find.
std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::Host& host);
