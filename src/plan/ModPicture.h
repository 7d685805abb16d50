#pragma once

#include "mods/TitlePicture.h"
#include "state/AppState.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class LaunchFacts;
}

// The title picture of the mod a launch loads: of the loaded WADs (the
// browsed one, then the Files, in load order), the last that has the
// game's title lump, as the engines show the last one loaded; its colours
// from the last PLAYPAL of the loaded WADs, else the IWAD's. The name of
// the file it comes from says whose picture it is.
struct ModPicture {
    std::string file; // "BLACKTWR.WAD"
    std::string lump; // "TITLEPIC"
    std::optional<TitlePicture> picture;
    std::string png; // a lump that is a PNG image, for the one who shows it to read
};

// Caps on what is read for it.
inline constexpr size_t maxPictureLump = 4 * 1024 * 1024;
inline constexpr size_t maxPaletteLump = 64 * 1024;

// Nothing while no loaded WAD has a title picture, or the one it has
// cannot be shown (a broken one, or no palette to colour it).
std::optional<ModPicture> modPicture(GameId game, const std::string& browsedWad,
                                     const std::vector<std::string>& files,
                                     const std::string& gameDir,
                                     const platform::LaunchFacts& facts);
