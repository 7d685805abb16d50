#pragma once

#include "platform/engines/LevelStats.h"

#include <filesystem>
#include <optional>
#include <string>

// The folders native engines run in when they write the statistics of the
// levels played: one a launch, in the prefix's runs folder, the player's
// alone. An engine writes there what it would write where it starts
// (levelstat.txt, screenshots); the launcher reads its statistics back when
// it ends.
namespace platform {

// How many run folders are kept: a new one clears out the oldest beyond
// these.
inline constexpr int keptRunFolders = 8;

// Makes a new folder for a launch in runs (made where missing, and then
// checked to be the player's alone), named by when it is made
// ("run-20270105-014233-1234-000001"). Of older run folders beyond
// keptRunFolders, the statistics files are removed, and the folder when
// nothing else is left in it: what an engine wrote there for the player
// (a screenshot) is never removed. A folder that cannot be made or checked
// is a Failure naming why.
std::filesystem::path newRunFolder(const std::filesystem::path& runs);

// The statistics an engine left in its run folder, as its format reads;
// nothing when it left no file, an empty one, or something that is no
// regular file (never followed through a link, never waited on). At most
// maxLevelStatsSize of it is read.
std::optional<LevelStatsRead> readRunStats(const std::filesystem::path& folder,
                                           const std::string& file, LevelStatsWriting writing);

} // namespace platform
