#pragma once

#include "app/AppState.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Host;
}

// The texts of a launch dialog's six boxes.
struct LaunchChoices {
    std::string gameType;
    std::string skill;
    std::string warp;
    std::string fast;
    std::string turbo;
    std::string monsters;
};

// The name the launch commands give the response file, after their "@".
inline constexpr std::string_view ResponseFileName = "Bolt_Rig.cfg";

// Where a game's response file is written: in its directory, where the
// game reads "@Bolt_Rig.cfg". A game without a directory has no response
// file, which is a failure.
std::string responseFilePath(const GameState& game);

// The lines of a launch's response file, in order: the connection switches
// for modem or serial play, the WAD, warp and skill (always written, even
// empty), then fast, turbo and no-monsters when they give a switch.
std::vector<std::string> responseSwitches(GameId game, const LaunchChoices& choices,
                                          const AppState& state);

// The command a launch starts: the direct one for "Normal", the serial
// driver's for "Modem" and "Serial Link", and none for anything else.
std::optional<std::string> launchCommand(const GameState& game, std::string_view gameType);

// A game's response file: one switch a line, each after a print-zone advance
// (fourteen spaces), ended by CR LF. It lives where the host keeps the
// response file of the game's program (see platform::Host::createResponseFile).
class ResponseFile {
public:
    ResponseFile(platform::Host& host, std::string dosPath, std::string gameCommand);

    // Creates the file empty where it is missing, as opening a launch dialog
    // does. A file that is there is never emptied: a game started a moment
    // ago may not have read it yet.
    void create() const;
    // Writes the whole file in one step: a new file takes the old one's
    // place, so whatever else wrote there before, the game reads exactly
    // these lines, and a failure leaves no half-written file.
    void write(const std::vector<std::string>& values) const;

private:
    platform::Host& host_;
    std::string dosPath_;
    std::string gameCommand_;
};
