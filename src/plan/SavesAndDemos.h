#pragma once

#include "state/AppState.h"

#include <string>
#include <string_view>
#include <vector>

struct LaunchChoices;

// The Extras rows that load a saved game and record or play a demo: their
// entries and the lines they add to a launch.

// "None", "Record", "Play Back", "Time It", in DemoUse's order.
const std::vector<std::string>& demoEntries();

// " -loadgame N" for a slot picked, then " -record NAME", " -playdemo NAME"
// or " -timedemo NAME" for a demo; nothing for what is not picked.
std::vector<std::string> saveAndDemoLines(const LaunchChoices& choices);

// Whether the launch plays a demo back (Play Back or Time It).
bool playsDemoBack(const LaunchChoices& choices);

// Why a demo name cannot be used, in the player's words, or empty: the DOS
// games take 1 to 8 letters or digits and refuse longer names.
std::string demoNameProblem(std::string_view name);
