#pragma once

#include "state/AppState.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {
class Host;
}

// The game location file: eight lines, the four executables then the four
// directories, in game order.
inline constexpr std::string_view LocationFilePath = "C:\\BoltRig.cfg";
// Eight paths, or a few passes of them, never come near this; a larger file
// is no location file, and reading it would only cost time.
inline constexpr size_t MaxLocationFileSize = 64 * 1024;

inline constexpr std::string_view DirectCommandSuffix = " @Bolt_Rig.cfg";
inline constexpr std::string_view SerialCommandSuffix = "\\sersetup.exe @Bolt_Rig.cfg";
// The serial command's program, after the game's directory.
inline constexpr std::string_view SerialDriverSuffix = "\\sersetup.exe";

// One game's values as Setup collects them.
struct GameLocation {
    std::string ExePath;
    std::string DirPath;
    bool Located = false;
    // Located by Setup's Find Engines, not picked by the player's hand.
    bool Found = false;
};
using GameLocations = std::array<GameLocation, GameCount>;

// Where a game that was not located is written to live.
std::string_view defaultExePath(GameId game);
std::string_view defaultDirPath(GameId game);

// Fills the locations and launch commands of state from the location file,
// or creates the file empty when there is none. An existing file is never
// changed. A file that cannot be read, or that ends in the middle of its
// eight lines, leaves every game without a location. Returns a message for
// the player when the file could not be used, or an empty text.
std::string ReadLocationFile(AppState& state, const platform::Host& host);
// The same, creating nothing: a missing file reads as an empty one.
std::string ReadLocationFileOnly(AppState& state, const platform::Host& host);

// Writes all eight lines; a game that was not located gets its defaults.
// The old file is replaced in one step, so a failure leaves it whole.
void WriteLocationFile(GameLocations& locations, const platform::Host& host);
