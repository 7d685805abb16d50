#pragma once

#include "platform/LaunchPlan.h"
#include "platform/engines/LevelStats.h"
#include "platform/engines/SaveHeader.h"
#include "state/AppState.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

// Where an engine keeps its saved games.
enum class SavePlace {
    GameFolder,       // the game's folder (the DOS games)
    DataFolderByIwad, // <its data folder>/savegames/<the IWAD's file name, lower case>/
    DataFolder,       // its data folder itself
};

// A value an engine's compatibility switch takes, what it means in a
// player's words ("2", "Doom II 1.9"), and the word a mod's COMPLVL lump
// names it by ("vanilla", "boom", "mbf", "mbf21"; nullptr: none names it).
struct CompatLevel {
    const char* value;
    const char* words;
    const char* complvl = nullptr;
};

// What differs between the programs a launch can start, one row per engine
// family. A DOS game is one family; a native engine's family is found by
// its program's name, whole (chocolate-doom, crispy-heretic, woof,
// dsda-doom, ...; dsda-launcher is none of them). Any other native program
// is played as the family the player picked for it in Extras (Played As),
// else as a vanilla one, and Setup and Extras say which. A feature asks
// the row; no family is named anywhere else.
struct EngineFamily {
    const char* name; // "Chocolate Doom", for messages
    // The names its programs have, each whole ("crispy-doom"); none for the
    // rows that take what no other row names.
    std::array<const char*, 3> programs;
    // The Debian package that holds them, for messages; nullptr for none.
    const char* debianPackage;
    // Starts an engine with an IWAD of its own choosing (Debian's freedoom1
    // and freedoom2 scripts): it is given none, and its saves are not
    // looked for, since what it plays is not known.
    bool givesItsOwnIwad;
    bool takesPatches; // loads DeHackEd patches with -deh
    // The switch that makes it apply a loaded WAD's own DEHACKED lump, by
    // game (nullptr: it applies such a lump itself, or takes none): Chocolate
    // Doom plays a mod without its lump's patch unless given -dehlump.
    ByGame<const char*> dehLumpSwitch;
    // Whether it reads a mod's UMAPINFO (its maps' order, titles and story)
    // and its COMPLVL lump (the compatibility level it is made for): Woof!
    // and DSDA-Doom do; the others play such a mod as if it had none, and
    // the player is told before it starts.
    bool readsUmapinfo;
    bool readsComplevel;
    std::size_t maxWads; // the most WADs its one -file switch takes; 0: no limit
    // Plays a WAD that replaces sprites or flats only when it is merged into
    // the IWAD: with -file, Chocolate Doom stops at start ("R_InitSprites:
    // Sprite POSS frame A is missing rotations"). Such a launch gives all its
    // WADs, in order, on one -merge switch instead.
    bool mergesSpritesAndFlats;
    // Plays a network game: a DOS game through its serial driver, a native
    // engine with -privateserver and -connect. DSDA-Doom 0.25.6 has no
    // network game and stops at once with "Unknown command line option".
    bool playsOverNetwork;
    // Loads a saved game with -loadgame N. DSDA-Doom 0.25.6 has no
    // -loadgame and stops with "Unknown command line option".
    bool loadsSavedGames;
    // Where its saves are: SavePlace, the folder it keeps its data under in
    // the player's data folder ("chocolate-doom" for all Chocolate games),
    // the file name of a save, N for the slot (nullptr: the game's own DOS
    // name in lower case, "doomsavN.dsg"), and its slots by game, numbered
    // from 0 (0: none that Bolt Rig lists; a save's slot is its number on
    // the game's Load menu).
    SavePlace savesIn;
    const char* dataName;
    const char* saveName;
    ByGame<int> saveSlots;
    // How a save of its own is laid out where it is not the game's own
    // format (Woof!'s begins "Woof " and names its WADs); the game's
    // formats are always read.
    platform::SaveFormat saveFormat;
    // The -complevel it is given, by game, to record a demo that any
    // engine plays (nullptr: none): Woof! records a vanilla demo only with
    // "-complevel vanilla", and DSDA-Doom refuses to record without one (3
    // for Doom, 2 for Doom II). An argument, never a response-file line.
    ByGame<const char*> recordComplevel;
    // The switch that starts every map with a pistol and nothing else, by
    // game (nullptr: none; Chocolate Doom ignores -pistolstart), and what
    // the engine stops on with it: Crispy Doom on a recording or a network
    // game, DSDA-Doom on any demo. Woof! records with it.
    ByGame<const char*> pistolStartSwitch;
    bool pistolStartStopsRecording;
    bool pistolStartStopsPlayback;
    bool pistolStartStopsNetwork;
    // How it writes the statistics of the levels it plays, by game, for
    // the play record: Crispy Doom (Doom, Doom II, Heretic), Woof! and
    // DSDA-Doom with -levelstat, Chocolate Doom (Doom games) with
    // -statdump; the DOS games and the rest write none.
    ByGame<platform::LevelStatsWriting> levelStats;
    // Is given the level's -warp when it plays a demo back: a DOS game
    // ignores it, but DSDA-Doom crashes on a -warp the demo never reaches
    // and the other engines fast-forward to it.
    bool warpsDuringPlayback;
    // What it prints when another program holds the port it would host a
    // network game on; it then waits in an error window of its own, which
    // a watch of its exit alone would not notice (nullptr: nothing known).
    const char* portTaken;
    // The switch that sets how faithfully it plays the old games
    // ("-complevel", "-gameversion"; nullptr: none), and every value it
    // takes, for the games that have such levels (Doom and Doom II). A
    // value not listed is never given: Woof! stops on any other name,
    // DSDA-Doom on any name.
    const char* compatSwitch;
    std::span<const CompatLevel> compatLevels;
    // The switch that gives it a folder for its saved games, which a
    // preset's launches are given one of their own with (nullptr: none; it
    // keeps its saves where it always does). Woof! stops on -savedir.
    const char* saveFolderSwitch;
    // Its settings, for a preset's Own Settings: the switch that names the
    // file it reads them from and writes them to on exit (nullptr: none),
    // that file's name (nullptr: the game's own, "default.cfg"), and the
    // switch of its second file, named after its program ("crispy-doom.cfg";
    // nullptr: none, and Woof! stops on -extraconfig). Its own files are in
    // its data folder (dataName), or in configHome in the player's home
    // (DSDA-Doom's ".dsda-doom"); nullptr for both: not known.
    const char* configSwitch;
    const char* configName;
    const char* extraConfigSwitch;
    const char* configHome;
};

// The family of a program as the host found it; playedAs is the family
// the player picked for a native program whose name no row has (a
// family's word, as familyWord gives; empty: none), and nothing for any
// other.
const EngineFamily& engineFamily(const platform::ProgramFacts& program,
                                 const std::string& playedAs);

// The family of a native program by its file name ("crispy-doom"), or by
// playedAs where no row has that name.
const EngineFamily& familyOfProgram(const std::string& programName, const std::string& playedAs);

// Whether a row has the name of a native program: a player's pick does
// not change what it is played as.
bool isKnownProgram(const std::string& programName);

// The families a player may pick for a program no row names, in the
// table's order: every native one.
std::span<const EngineFamily> nativeEngineFamilies();

// The word a family is kept by in extras.ini and presets ("crispy-doom"):
// its first program's name; empty for the row that takes any name.
std::string familyWord(const EngineFamily& family);

// The named native engines that can do something (a flag of their row;
// nullptr: every one), for messages: "Chocolate Doom, Crispy Doom or Woof!".
// A script that starts one of them is not one.
std::string enginesThat(bool EngineFamily::*can);
// The same for any test of a row.
std::string enginesWhere(const std::function<bool(const EngineFamily&)>& can);

// The Debian packages of the named native engines, for messages:
// "chocolate-doom, crispy-doom, woof-doom and dsda-doom".
std::string enginePackages();

// Those that play network games.
std::string enginesThatPlayOverNetwork();
