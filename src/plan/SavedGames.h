#pragma once

#include "state/AppState.h"

#include <string>
#include <vector>

#include <filesystem>
#include <optional>

namespace platform {
class LaunchFacts;
}

// One slot that holds a saved game, as the Saved Game row lists it:
// "0: DESCRIPTION (MAP08, Hurt me plenty)", or "1: (unreadable)"; a save
// another user owns or can change ends in "(another user's)" or "(others
// can change it)", and a launch refuses to load it.
struct SavedGameEntry {
    int slot;
    std::string text;
};

// The saved games of a game that its located program loads with
// -loadgame, read from the save files where that program keeps them: a
// DOS game in its folder, a native engine in its data folder. None for a
// program that loads none, or whose saves Bolt Rig cannot find.
std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::LaunchFacts& facts);

// The file of a slot's saved game where the located program keeps it, a
// host path; nothing when Bolt Rig cannot tell where that is.
std::optional<std::filesystem::path> savedGameFile(GameId game, int slot, const AppState& state,
                                                   const platform::LaunchFacts& facts);

// A DOS game's saved game of a slot in its folder, as a DOS name there:
// "DOOMSAV3.DSG", "HEXNDATA\HEX3.HXS".
std::string dosSaveName(GameId game, int slot);
