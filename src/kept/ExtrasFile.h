#pragma once

#include "platform/WorkProgress.h"
#include "state/AppState.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// What each game's Extras dialog holds is remembered in a small text file
// of the launcher's own, "extras.ini" in the prefix (never in a game's
// folder), one section a game:
//
//     [doom2]
//     file=C:\MODS\MAPS.WAD
//     file=C:\MODS\FIX.DEH
//     netgame=deathmatch
//     timelimit=10
//     players=3
//     engine=Z:\usr\games\chocolate-doom
//     compat=ultimate
//     switches=-nosound -width 640
//     preset=Eviternity
//     ownsettings=1
//
// A row at its default is not written; a value a row cannot take is read
// as its default.
// It decides what a game loads, so it is read and written only where no
// other user can change it.

// The file's name as messages give it.
inline constexpr const char* ExtrasFileName = "extras.ini";

// A game's Extras as the file's lines: only what differs from the defaults
// (never the saved game and the demo, which are for one launch).
std::vector<std::string> extrasLines(GameId game, const GameExtras& extras);
// Reads one such line into a game's Extras; a line with a value the row
// cannot take leaves the row as it is.
void readExtrasLine(GameId game, const std::string& line, GameExtras& extras);

// Reads a game's remembered Extras into state; a file that is missing
// leaves them empty. Returns why the file cannot be used (another user can
// change it, it is not a text file of its kind), or empty.
std::string readExtras(GameId game, AppState& state, const platform::Host& host);

// A game's Extras as a launch takes them: a file of Files that has gone is
// left out until it is back; one another user could change stays, for the
// launch to refuse.
GameExtras extrasAsLaunched(const GameExtras& extras, const platform::Host& host);

// Writes a game's Extras, keeping the other games' sections as they are.
// A failure names the file and why; a file that would grow past what is
// read back is a platform::TooLarge, and a file that cannot be read is left
// as it is: in both cases nothing was written.
void writeExtras(GameId game, const AppState& state, const platform::Host& host);

// Puts host files, as the file manager or the command line names them, at
// the end of a game's Files in Extras, each unless it is there already, and
// remembers the list; an archive adds the WADs and patches it holds. A file
// that is no WAD, patch or archive of them, or that no drive reaches, is
// refused with a message that names it, and then nothing is added. Returns
// that message, or empty.
std::string addModFiles(GameId game, const std::vector<std::filesystem::path>& files,
                        AppState& state, const platform::Host& host,
                        const platform::WorkRunner& run = {});
