#pragma once

#include "app/ProgramOptions.h"

#include <string>

// "boltrig --print-record [--game G] [--preset NAME] [FILE...]": the play
// record of a mod: the FILEs, else the preset's Files, else the game's own
// Extras' Files, with the game's IWAD. A line of sessions and when the mod
// was last played, then a map a line, in the Warp list's order and with
// its titles, each finished map with how often, its best time and its best
// kills, items and secrets, and in how many sessions. Nothing is written
// or made. Returns the exit status: 0 with the record in out, 1 with the
// reason, 2 when no game is named or told.
int printRecord(const ProgramOptions& options, std::string& out);
