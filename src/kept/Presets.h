#pragma once

#include "plan/OptionRows.h"
#include "plan/PresetSlug.h"
#include "state/AppState.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// A named launch of one game, kept whole: the option rows' texts, the WAD
// picked with Browse..., and what Extras keeps for the game (Files, Network
// Game, Time Limit, Players, Class, Engine, Compatibility, More Switches
// and Own Settings). A saved game and a demo are for one launch, never part
// of a preset.
//
// Presets live in "presets.ini" in the prefix, a section a preset, its name
// in the brackets:
//
//     [Eviternity]
//     game=doom2
//     gametype=Normal
//     skill=Ultra-Violence
//     warp=1
//     wad=
//     file=C:\MODS\EVITERNITY.WAD
//     engine=Z:\usr\games\crispy-doom
//
// It decides what a game loads, so it is read and written only where no
// other user can change it, is never written larger than it is read back,
// and is never written over when it cannot be read.
struct Preset {
    std::string name;
    GameId game = GameId::Doom;
    std::array<std::string, OptionRowCount> boxes;
    std::string wad; // a DOS path, or empty
    // Its saved game, demo and preset in force are left at their defaults.
    GameExtras extras;
};

// The file's name as messages give it.
inline constexpr const char* PresetsFileName = "presets.ini";

// Why a name cannot be a preset's, in a sentence with what to do, or empty:
// one line of 1 to 64 bytes, without blanks at either end.
std::string presetNameProblem(const std::string& name);

// Every preset, in the order of their names; a file that is missing holds
// none. A file another user could change, one larger than Bolt Rig reads
// back or one that is not a text file of its kind is a failure that names
// it and why. A section whose name or game is not one is passed over.
std::vector<Preset> readPresets(const platform::Host& host);

// What a player is told of a name that is no preset's: the names there are.
std::string unknownPresetText(const std::string& name, const std::vector<Preset>& presets);

// The preset of that name, or null.
const Preset* findPreset(const std::vector<Preset>& presets, const std::string& name);

// What a game's Extras hold once the preset is picked: its own, with the
// preset in force, and no saved game or demo.
GameExtras extrasOfPreset(const Preset& preset);

// Keeps a preset, in the place of one of the same name, the others as they
// are. A file that would grow past what is read back is a TooLarge failure
// and nothing is written; a file that cannot be read is left as it is.
void savePreset(const Preset& preset, const platform::Host& host);

// Removes the preset of that name, the others as they are.
void deletePreset(const std::string& name, const platform::Host& host);
