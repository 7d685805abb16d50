#pragma once

#include "plan/LaunchChoices.h"
#include "platform/LaunchPlan.h"
#include "platform/engines/NetworkGame.h"
#include "state/AppState.h"

#include <filesystem>
#include <string>

// What a launch refuses before anything is written or started, each with a
// message in the player's words (a platform::Failure): files the started
// program cannot load or that are not the player's, a saved game or demo it
// cannot play or write, a network game it cannot play or an address it
// cannot reach.

// What is said of an address typed for Dial, or for a serial link, that
// cannot be reached as it stands (why), on the meeting port.
std::string refusedAddress(const platform::NetworkGame& network, const std::string& why, int port);

struct EngineFamily;

// Refuses a text of an option row that writes a switch the family that
// plays the game does not take (a row that applies to some engines only).
void checkRowsApply(GameId game, const LaunchChoices& choices, const AppState& state,
                    const EngineFamily& family);

// Refuses Extras files the started program cannot load, in the player's words.
void checkFiles(const LaunchChoices& choices, const AppState& state,
                const platform::ProgramFacts& started, const std::string& command);

// Refuses a WAD or patch the launch loads that another user owns or could
// change: a mod's file decides what the game does as much as its program.
// A DOS game finds its files by DOS names, letter case aside: another
// user's file of the same name beside one of the player's may be the one it
// opens.
void checkFilesAreThePlayers(const LaunchChoices& choices, const AppState& state,
                             const platform::ProgramFacts& started,
                             const platform::LaunchFacts& facts, const std::string& game);

// Refuses the places a DOS game writes its saved games in its folder (any
// slot: the player may save to any from the game's menu), where anything
// but the player's own is in the way.
void checkDosSaves(GameId game, const platform::ProgramFacts& started, const AppState& state,
                   const platform::LaunchFacts& facts);

// Refuses a saved game or a demo the launch cannot play, in the player's
// words: before anything is written. Returns the demo file played back.
std::filesystem::path checkSaveAndDemo(GameId game, const LaunchChoices& choices,
                                       const platform::NetworkGame& network,
                                       const platform::ProgramFacts& started, const AppState& state,
                                       const platform::LaunchFacts& facts);

// Refuses a network game the located program cannot play (played as the
// family playedAs where its name is not known), and a modem game that
// neither answers nor dials.
void refuseNetworkGame(const GameState& where, const platform::ProgramFacts& located,
                       const std::string& playedAs, const platform::NetworkGame& network);
