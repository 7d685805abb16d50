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

// The slots a DOS game can save to.
inline constexpr int DosSaveSlots = 6;

// The saved games of a game located as a DOS program, read from the save
// files in its folder; none for a game located otherwise.
std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::Host& host);
