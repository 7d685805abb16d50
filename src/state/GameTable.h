#pragma once

#include "state/AppState.h"

#include <QtCore/qnamespace.h>

#include <string>
#include <vector>

// How a game's Warp to Level entries become a -warp switch.
enum class WarpRule {
    EpisodeMap, // "E2M7..." gives " -warp 2 7"
    MapNumber   // "17" or "2   Underhalls" gives " -warp 17" / " -warp 2"
};

// Everything the launcher knows of one game, one row per game: how players
// and the command line name it, its Game menu entry, its launch dialog's
// names, captions and lists, its Setup button and locate dialog, where it
// is written to live when it was not located, its IWADs, its picture and
// its saved games' names. Adding a game is one more row.
struct GameRow {
    GameId game;
    const char* name; // "Doom II", as players call it
    const char* word; // "doom2", as the command line and the launcher's files name it

    // The Game menu's entry: object name, caption with its mnemonic, key.
    const char* menuName;
    const char* menuCaption;
    Qt::Key menuKey;

    // The launch dialog.
    const char* dialogName;    // "mnuDoom"
    const char* caption;       // "Doom"
    const char* launchCaption; // "Launch !!!" or "Charge !!!"
    const char* turboBoxName;  // "Combo7", or "Combo5" in Doom II
    WarpRule warpRule;
    // What the first level entry, an empty box and any other text give.
    const char* warpFallback;
    // Whether -warp takes the number MAPINFO gives a map (Hexen's
    // "warptrans") rather than the map's own number.
    bool warpsByMapInfo;
    // The DeHackEd strings its levels are named by ("HUSTR_": HUSTR_4 is
    // MAP04's name, HUSTR_E1M1 E1M1's); null for a game DeHackEd does not
    // name the levels of.
    const char* levelStrings;
    // The lump its title screen is drawn from, and whether that is a raw
    // 320x200 screen (Heretic's and Hexen's TITLE) rather than a picture
    // in the Doom picture format (TITLEPIC).
    const char* titleLump;
    bool rawTitle;
    // Whether engines play it at compatibility levels of their own (Doom's
    // versions: -complevel, -gameversion), which Extras' Compatibility row
    // offers.
    bool hasCompatLevels;
    std::vector<std::string> skills;
    std::vector<std::string> warps;

    // Setup's button for the game, and its locate dialog.
    const char* setupButtonName; // "Command2"
    const char* setupCaption;    // "DoomII"
    int setupRow, setupColumn;
    const char* locateName;    // "mnuFind2"
    const char* locateCaption; // "Find Location - Doom2"

    // Where Setup writes a game to live that was not located.
    const char* defaultExePath; // "C:\doom2\doom2.exe"
    const char* defaultDirPath; // "C:\doom2"

    // The game's IWADs, most wanted first: the full game, its shareware
    // episode, the free substitute.
    std::vector<std::string> iwadNames;

    // Its picture: the glow, the bolt and the title, colours as 0xRRGGBB.
    unsigned glowColour;
    unsigned boltColour;
    const char* pictureTitle;

    // Its DOS saved games in the game's folder, N standing for the slot.
    const char* dosSaveName; // "DOOMSAVN.DSG"
    // How its demos begin: with a version byte before skill, episode and
    // map (Doom's since 1.4), and how many bytes each of the players who
    // play takes after them (whether they play, and Hexen's class).
    bool demoVersioned;
    int demoPlayerBytes;
    int demoPlayerSlots;
    // The file its settings are kept in by the original game and by the
    // engines that keep its ways (Chocolate and Crispy Doom).
    const char* configName; // "default.cfg"
    // How a mod's first WAD tells that it is for this game, where it can:
    // a lump only the game's maps have (Hexen's "BEHAVIOR"), or, for a game
    // whose maps are numbered, its MAPnn lumps. Doom's and Heretic's ExMy
    // maps look alike, so such a WAD tells neither.
    const char* modLump; // null: none of its own
    bool toldByNumberedMaps;

    // Its network games: whether it has the second deathmatch rules
    // (-altdeath), and the classes a player picks from (-class N, N the
    // entry's place), none for a game without classes.
    bool altDeath;
    std::vector<std::string> playerClasses;

    // The native engines that play it, as Debian names their programs, the
    // one that does the most of what Bolt Rig offers first (network games,
    // mods, saved games and demos): Setup's Find Engines takes the first
    // one this system has.
    std::vector<std::string> engines;
};

const GameRow& gameRow(GameId game);

// The games' words, in game order: the sections of the launcher's files.
std::vector<std::string> gameWords();
