#pragma once

#include "app/ProgramOptions.h"

#include <string>

// "boltrig --print-card FILE...": what the files hold, as they would load
// in the game (named with --game, else told by their maps): the mod's
// title, author and the text file they come from, the game, each map the
// files add with its title, file and format, where the title picture comes
// from, and what the mod needs of an engine. With --picture, the title
// picture is written as a PNG file at its own size in the game's colours;
// with --map, a map's picture. Nothing else is written or started.
// Returns the exit status: 0 with the card in out, 1 with the reason.
int printCard(const ProgramOptions& options, std::string& out);
