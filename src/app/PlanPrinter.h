#pragma once

#include "app/ProgramOptions.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// "boltrig --print-plan": what the game's launch would start, planned as
// the launch dialog plans it, printed, and nothing written or started. The
// boxes are those Last Launch would fill an empty dialog with (else a
// normal game, as Launch with Game Type empty starts), the Extras the
// game's remembered ones with the command line's files added in memory.
// Returns the exit status: 0 with the plan in out, 1 with the refusal, 2
// when no game is named or told by the files.
int printPlan(const ProgramOptions& options, std::string& out);

// The files named on the command line, each a WAD, a patch or an archive;
// an archive's files where it was unpacked before: nothing is written. A
// file that is none of them is a Failure that says why.
std::vector<std::filesystem::path> givenFiles(const ProgramOptions& options,
                                              const platform::Host& host);

// Adds the files to a game's Files as the command line does, in memory
// only: each by its DOS path, once. A file no drive reaches, or whose path
// DOS cannot name, is a Failure.
void addInMemory(const std::vector<std::filesystem::path>& files, const platform::DriveMap& drives,
                 std::vector<std::string>& list);

// What the command line's printers read the machine through: the drive
// map as it is (nothing is made; a refused one is a Failure), a host that
// plans only, one look at each place for the files given and the plan
// alike, and the state the location file gives, with its problem if any.
struct PrintingHost {
    PrintingHost();
    platform::DriveMap drives;
    platform::Host host;
    std::shared_ptr<void> lookingOnce;
    AppState state;
    std::string locationProblem;
};
