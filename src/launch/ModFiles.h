#pragma once

#include "state/AppState.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// Why a file cannot be one of a mod's files, or empty when it can: it must
// be a regular file, and a WAD (its first four bytes "IWAD" or "PWAD") or a
// DeHackEd patch (by its name: .deh, .bex, .hhe). name is how the player
// knows the file, for the message.
std::string notAModFile(const std::filesystem::path& file, const std::string& name);

// The game a mod's files are for, where the first WAD's maps tell it for
// certain: a BEHAVIOR lump is Hexen's, MAPxx maps without one Doom II's.
std::optional<GameId> gameOfFiles(const std::vector<std::filesystem::path>& files);

// Puts host files, as the file manager or the command line names them, at
// the end of a game's Files in Extras, each unless it is there already, and
// remembers the list. A file that is no WAD or patch, or that no drive
// reaches, is refused with a message that names it, and then nothing is
// added. Returns that message, or empty.
std::string addModFiles(GameId game, const std::vector<std::filesystem::path>& files,
                        AppState& state, const platform::Host& host);
