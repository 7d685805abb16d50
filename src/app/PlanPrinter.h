#pragma once

#include "app/ProgramOptions.h"

#include <string>

// "boltrig --print-plan": what the game's launch would start, planned as
// the launch dialog plans it, printed, and nothing written or started. The
// boxes are those Last Launch would fill an empty dialog with (else a
// normal game, as Launch with Game Type empty starts), the Extras the
// game's remembered ones with the command line's files added in memory.
// Returns the exit status: 0 with the plan in out, 1 with the refusal, 2
// when no game is named or told by the files.
int printPlan(const ProgramOptions& options, std::string& out);
