#pragma once

#include "state/AppState.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class LaunchFacts;
}

// The Warp to Level box while WADs are loaded or levels are named: the maps
// the launch will have, the IWAD's and the WADs' in game order, a map of a
// later file replacing an earlier one's, as the engines load them, each
// with its title: UMAPINFO's, else the name the loaded files' DeHackEd
// strings give it, else (the IWAD's own map) the IWAD's name for it, as
// Freedoom names its maps, else the game's list's. While no WAD is loaded
// and nothing names a level otherwise (the original IWADs), the game's own
// list stands, and the list here is empty.

// One entry: what the box shows ("25  The Black Tower  (BLACKTWR.WAD)"),
// the switch it gives (" -warp 25"), and whether a WAD of Extras' Files
// adds or replaces the map.
struct WarpEntry {
    std::string text;
    std::string warpSwitch;
    bool fromFiles = false;
    // False for a map in the UDMF format ("MAP04 (UDMF: no engine here
    // plays it)"): listed with that mark, it has no switch, and a launch
    // that picks it is refused.
    bool playable = true;
    // The map's lump ("MAP25"), and the DOS path of the WAD that adds it
    // (empty for the IWAD's own), for a picture of it.
    std::string lump = {};
    std::string file = {};
    std::string title = {}; // as the entry names it; empty: none
};

inline constexpr const char* udmfMark = " (UDMF: no engine here plays it)";

struct WarpList {
    std::vector<WarpEntry> entries; // empty: the game's own list
    // What an empty box, or text that is no entry, gives: the first map a
    // WAD of Files adds or replaces, else the game's own fallback.
    std::string fallback;
};

// The list for a game with the browsed WAD and the Files (DOS paths, in
// load order), its IWAD looked for from its folder (the IWAD's own maps
// where it is found and readable, else the game's list's). Each WAD is
// read through facts (its lump directory, and its MAPINFO or UMAPINFO),
// never trusted: a file that is no WAD adds nothing.
WarpList warpList(GameId game, const std::string& browsedWad, const std::vector<std::string>& files,
                  const std::string& gameDir, const platform::LaunchFacts& facts);

// The warp switch of a box's text: the game's own rule while the list is
// empty, else the entry's switch; an entry of the game's own list gives
// the list's entry for its map; any other text the list's fallback.
std::string warpLine(GameId game, const WarpList& list, std::string_view text);
