#pragma once

#include "app/AppState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a game's Warp to Level entries become a -warp switch.
enum class WarpRule {
    EpisodeMap, // "E2M7..." gives " -warp 2 7"
    MapNumber   // "17" or "2   Underhalls" gives " -warp 17" / " -warp 2"
};

// Everything the launcher knows about one game: its launch dialog's names
// and captions, the entries of its lists and how its level list maps to a
// switch. The four games are four rows of one table.
struct LaunchOptionTable {
    GameId game;
    const char* name;          // "Doom II", as players call it
    const char* word;          // "doom2", as the command line and the launcher's files name it
    const char* dialogName;    // "mnuDoom"
    const char* caption;       // "Doom"
    const char* launchCaption; // "Launch !!!" or "Charge !!!"
    const char* turboBoxName;  // "Combo7", or "Combo5" in Doom II
    WarpRule warpRule;
    // What the first level entry, an empty box and any other text give.
    const char* warpFallback;
    std::vector<std::string> skills;
    std::vector<std::string> warps;
    // The game's IWADs, most wanted first: the full game, its shareware
    // episode, the free substitute.
    std::vector<std::string> iwadNames;
};

const LaunchOptionTable& optionTable(GameId game);

// The lists every game shares.
const std::vector<std::string>& gameTypeEntries(); // "Normal", "Modem", "Serial Link"
const std::vector<std::string>& onOffEntries();    // "ON", "OFF"
const std::vector<std::string>& turboEntries();    // "50" ... "250"

// The switch each box's text gives. Matching is exact and case-sensitive;
// any other text takes the fallback. WarpArg and SkillArg always give a text
// (Doom's warp may be empty); the others give nothing for no switch.
std::string WarpArg(GameId game, std::string_view text);
std::string SkillArg(GameId game, std::string_view text);
std::optional<std::string> FastArg(std::string_view text);
std::optional<std::string> TurboArg(std::string_view text);
std::optional<std::string> MonstersArg(std::string_view text);
