#pragma once

#include "platform/LaunchPlan.h"

#include <cstddef>

// What differs between the programs a launch can start, one row per engine
// family. A DOS game is one family; a native engine's family is found by
// its program's name (chocolate-*, crispy-*, woof, dsda-doom), and any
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
};

// The family of a program as the host found it.
const EngineFamily& engineFamily(const platform::ProgramFacts& program);
