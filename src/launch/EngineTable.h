#pragma once

#include "platform/LaunchPlan.h"

#include <cstddef>
#include <string>

// What differs between the programs a launch can start, one row per engine
// family. A DOS game is one family; a native engine's family is found by
// its program's name (chocolate-*, crispy-*, woof, dsda-*), and any
// other native program is taken for a vanilla one. A feature asks the row;
// no family is named anywhere else.
struct EngineFamily {
    const char* name;       // "Chocolate Doom", for messages
    const char* namePrefix; // how its programs are named: a prefix, or a whole name
    bool wholeName;
    bool takesPatches;   // loads DeHackEd patches with -deh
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
};

// The family of a program as the host found it.
const EngineFamily& engineFamily(const platform::ProgramFacts& program);

// The named native engines that play network games, for messages:
// "Chocolate Doom, Crispy Doom or Woof!".
std::string enginesThatPlayOverNetwork();
