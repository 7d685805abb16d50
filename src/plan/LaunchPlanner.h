#pragma once

#include "plan/LaunchChoices.h"
#include "platform/LaunchPlan.h"
#include "state/AppState.h"

#include <filesystem>
#include <string>
#include <vector>

// Plans one launch of a game from the dialog's choices, the program state
// and what the host reports: the response file's place and bytes, the
// program to start (the located executable, or for a network game the
// serial driver in the game's folder, each one whole path, never split),
// how it is started, and whether the player must start first. Every check
// that can refuse the launch is made here, before anything is written or
// started; a refusal is a failure whose message says what to do.
platform::LaunchPlan planLaunch(GameId game, const LaunchChoices& choices, const AppState& state,
                                const platform::LaunchFacts& facts);

struct EngineFamily;
struct CompatLevel;

// The level of the family's Compatibility row that the loaded WADs ask for
// in a COMPLVL lump (the last loaded that has one, as the engines read
// it): the level a launch at the engine's default starts at, for a family
// that reads the lump and has the level ("boom" is Woof!'s boom and
// DSDA-Doom's 9). Null for any other family or mod.
const CompatLevel* modCompatLevel(GameId game, const std::string& browsedWad,
                                  const std::vector<std::string>& files, const EngineFamily& family,
                                  const platform::LaunchFacts& facts);

// The family of the program a launch of game starts as the state has it:
// the engine picked in Extras, else the one located in Setup, played as
// the family picked for it where its name is not known.
const EngineFamily& familyOfLaunch(GameId game, const AppState& state,
                                   const platform::LaunchFacts& facts);

// Where a game's response file lives, for the program located for it.
platform::PlannedFile responseFileOf(GameId game, const AppState& state,
                                     const platform::LaunchFacts& facts);

// Where a game's demos are recorded and played from: the game's folder,
// or for a native engine whose folder is not the player's, the launcher's
// own folder that the engine starts in.
std::filesystem::path demoFolder(GameId game, const AppState& state,
                                 const platform::LaunchFacts& facts);
// The folders a game's demos are played back from, in the order they are
// looked in: the folder they are recorded in, then the game's folder where
// that is another and no other user may add to it.
std::vector<std::filesystem::path> demoFolders(GameId game, const AppState& state,
                                               const platform::LaunchFacts& facts);
