#pragma once

#include "plan/OptionRows.h"
#include "state/AppState.h"

#include <array>
#include <optional>
#include <string>

namespace platform {
class Host;
}

// What a game's previous launch used, so that "Last Launch" can fill its
// dialog again: the option rows' texts as they stood (typed text too), the
// browsed WAD, and the saved game and demo of Extras. Kept in "last-launch.ini" in the prefix, a
// section a game, never in a game's folder; read and written only where no other user can change
// it, as it decides what a game loads.
struct LastLaunch {
    // The option rows' texts, in the dialog's order (see optionRows).
    std::array<std::string, OptionRowCount> boxes;
    std::string wad; // a DOS path, or empty
    // The Extras rows that go back to None after a launch: the slot loaded
    // ("" or "0" to "5"), the demo ("", "record", "playback", "timeit") and
    // its name.
    std::string savedGame;
    std::string demo;
    std::string demoName;
};

// The most of a box's text that is kept: every entry of every list fits.
inline constexpr size_t MaxBoxText = 255;
// A box's text as it is kept: at most MaxBoxText bytes, not cut inside a
// UTF-8 character, and one line.
std::string keptBoxText(std::string text);

// The words the file keeps a demo's use by, in DemoUse's order.
inline constexpr std::array<const char*, 4> DemoUseWords = {"", "record", "playback", "timeit"};

// The file's name as messages give it.
inline constexpr const char* LastLaunchFileName = "last-launch.ini";

// A game's previous launch, or nothing when none is kept. A file another
// user could change, or one that is not of its kind, is a failure that
// names it and why.
std::optional<LastLaunch> readLastLaunch(GameId game, const platform::Host& host);

// Keeps a game's launch, the other games' as they are. A failure names the
// file and why.
void writeLastLaunch(GameId game, const LastLaunch& launch, const platform::Host& host);
