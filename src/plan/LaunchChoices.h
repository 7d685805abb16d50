#pragma once

#include "plan/WarpList.h"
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
    // What Extras holds for the game, as the launch uses it: its Files
    // only those that are there, in load order.
    GameExtras extras = {};
    // The Warp to Level box's entries while WADs are loaded (see WarpList);
    // filled as the launch is planned.
    WarpList warps = {};
};
