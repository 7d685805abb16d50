#pragma once

#include "platform/WorkProgress.h"
#include "state/AppState.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// Why a file cannot be one of a mod's files, or empty when it can: it must
// be a regular file, and a WAD (its first four bytes "IWAD" or "PWAD"), a
// DeHackEd patch (by its name: .deh, .bex, .hhe) or a zip archive of them
// (see ModArchives). name is how the player knows the file, for the message.
std::string notAModFile(const std::filesystem::path& file, const std::string& name);

// The game a mod's files are for, where the first WAD's maps tell it for
// certain: a BEHAVIOR lump is Hexen's, MAPxx maps without one Doom II's.
std::optional<GameId> gameOfFiles(const std::vector<std::filesystem::path>& files);

// Host files as the DOS paths the Files of Extras hold, in order, each
// archive's WADs and patches in its place; a file that is no WAD, patch or
// archive of them, or that no drive reaches, is a failure whose message
// names it (and then none is added).
// Archives are unpacked by run (see WorkRunner).
std::vector<std::string> modFilesAsDos(const std::vector<std::filesystem::path>& files,
                                       const platform::Host& host,
                                       const platform::WorkRunner& run = {});
