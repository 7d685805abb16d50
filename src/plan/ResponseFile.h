#pragma once

#include "plan/LaunchChoices.h"
#include "state/AppState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name the launch commands give the response file, after their "@".
inline constexpr std::string_view ResponseFileName = "Bolt_Rig.cfg";

// Where a game's response file is written: in its directory, where the
// game reads "@Bolt_Rig.cfg". A game without a directory has no response
// file, which is a failure.
std::string responseFilePath(const GameState& game);

// The connection settings as the serial driver reads them, each with its
// leading space; a setting never chosen gives an empty line.
std::string dialSwitch(const DialSetting& dial); // " -dial <number>" or " -answer"
std::string modemPortSwitch(int port);           // " -COM1" ... " -COM4", upper case
std::string uartSwitch(Uart uart);               // " -8250" or " -16550"
std::string baudSwitch(int speed);               // " -9600" ... " -57600"
std::string serialPortSwitch(int port);          // " -com1" ... " -com4", lower case

// The lines of a launch's response file, in order: the connection switches
// for modem or serial play, the WAD (always written, even empty) followed
// by the Files row's WADs on the same -file switch, warp and skill (always
// written), then fast, turbo and no-monsters when they give a switch, and
// the Files row's patches on one -deh switch, the saved game and the demo,
// then the network game's rules and the player's class.
std::vector<std::string> responseSwitches(GameId game, const LaunchChoices& choices,
                                          const AppState& state);

// A response file's bytes: one switch a line, each after a print-zone
// advance (fourteen spaces), ended by CR LF.
std::string responseBytes(const std::vector<std::string>& switches);

// The command a launch starts: the direct one for "Normal", the serial
// driver's for "Modem" and "Serial Link", and none for anything else.
std::optional<std::string> launchCommand(const GameState& game, std::string_view gameType);

// A game as a launch starts it: the engine (a DOS path) picked for it in
// Extras, when one is, in place of the located program; its folder, and
// so its response file and serial driver, stay the game's.
GameState launchedGame(const GameState& game, const std::string& engine);

// The programs those commands start, each one whole path: the located
// executable, and the serial driver in the game's directory.
std::string locatedProgram(const GameState& game);
std::string serialDriver(const GameState& game);
