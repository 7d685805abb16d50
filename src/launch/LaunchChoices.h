#pragma once

#include "launch/WarpList.h"
#include "state/AppState.h"

#include <string>
#include <vector>

// What one launch is asked for: the texts of a launch dialog's option
// rows, and what its Extras add.
struct LaunchChoices {
    // The option rows' texts (see optionRows). Each has "= {}", as every
    // field here does: a launch may be made from the first few, and GCC's
    // -Wmissing-field-initializers stops on a field left out that has none.
    std::string gameType = {};
    std::string skill = {};
    std::string warp = {};
    std::string fast = {};
    std::string turbo = {};
    std::string monsters = {};
    // The Files row's WADs and patches that are there, in load order.
    std::vector<std::string> files = {};
    // The Network Game, Time Limit, Players and Class rows.
    NetGameRule netGame = NetGameRule::Cooperative;
    int timeLimit = 0;
    int players = 2;
    int playerClass = 0;
    // The Saved Game, Demo and Demo Name rows.
    int savedGame = -1;
    DemoUse demo = DemoUse::None;
    std::string demoName = {};
    // The Engine row: a native engine's DOS path for this launch instead of
    // the program located in Setup; empty for the located one.
    std::string engine = {};
    // The Compatibility row: the value given to the engine's switch for it
    // (-complevel, -gameversion); empty for the engine's default.
    std::string compatibility = {};
    // The More Switches row, as typed: words the engine is given last.
    std::string moreSwitches = {};
    // The preset in force, whose launches keep their saved games (and with
    // ownSettings, the engine's settings) in its own folder; empty: none.
    std::string preset = {};
    bool ownSettings = false;
    // The Warp to Level box's entries while WADs are loaded (see WarpList);
    // filled as the launch is planned.
    WarpList warps = {};
};
