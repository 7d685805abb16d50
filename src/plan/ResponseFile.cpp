/*
 * Builds what a launch hands to a game: the text of its response file, the place that file goes,
 * and the command to start. responseSwitches gathers the lines from the player's choices and the
 * stored connection settings, and responseBytes turns them into the file's contents. Picking an
 * engine goes through launchedGame, whose changed copy works with launchCommand and locatedProgram
 * just as the stored game does. Nothing here writes a file or starts a program.
 */
#include "plan/ResponseFile.h"

#include "mods/ExtraFiles.h"
#include "plan/OptionTables.h"
#include "plan/PlayRules.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "state/LocationFile.h"

namespace {

// An empty string has no character other than a space either, so it counts as blank too.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// A folder and a name in it: one backslash between them, none doubled at a
// drive's root.
std::string inFolder(const std::string& folder, std::string_view name) {
    // back() needs a folder that is not empty, which responseFilePath makes sure of first. "C:\"
    // gets no second backslash, "C:\DOOM" gets one.
    return folder + (folder.back() == '\\' ? "" : "\\") + std::string(name);
}

} // namespace

std::string responseFilePath(const GameState& game) {
    if (isBlank(game.GameDir))
        throw platform::Failure("The game has no folder yet: run Setup (under Info).");
    return inFolder(game.GameDir, ResponseFileName);
}

std::string dialSwitch(const DialSetting& dial) {
    if (dial.mode == DialMode::Dial)
        return " -dial " + dial.number;
    return dial.mode == DialMode::Answer ? " -answer" : "";
}

std::string modemPortSwitch(int port) {
    // Port 0 stands for a setting never chosen and gives an empty string; 2 gives " -COM2".
    return port ? " -COM" + std::to_string(port) : std::string();
}

std::string uartSwitch(Uart uart) {
    return uart == Uart::Chip8250 ? " -8250" : uart == Uart::Chip16550 ? " -16550" : "";
}

std::string baudSwitch(int speed) {
    return speed ? " -" + std::to_string(speed) : std::string();
}

std::string serialPortSwitch(int port) {
    return port ? " -com" + std::to_string(port) : std::string();
}

std::vector<std::string> responseSwitches(GameId game, const LaunchChoices& choices,
                                          const AppState& state) {
    std::vector<std::string> lines;
    if (choices.gameType == "Modem") {
        // These four are added even when empty, so a modem launch always starts with four lines,
        // blank ones included.
        lines.push_back(dialSwitch(state.DialArg));
        lines.push_back(modemPortSwitch(state.ModemPortArg));
        lines.push_back(uartSwitch(state.UartArg));
        lines.push_back(baudSwitch(state.BaudArg));
    } else if (choices.gameType == "Serial Link") {
        lines.push_back(serialPortSwitch(state.SerialPortArg));
    }
    for (std::string& line : wadLines(state.WadArg, choices.extras.Files))
        lines.push_back(std::move(line));
    lines.push_back(warpLine(game, choices.warps, choices.warp));
    lines.push_back(SkillArg(game, choices.skill));
    for (const auto& optional :
         {FastArg(choices.fast), TurboArg(choices.turbo), MonstersArg(choices.monsters)})
        if (optional)
            lines.push_back(*optional);
    for (std::string& line : patchLines(choices.extras.Files))
        lines.push_back(std::move(line));
    for (std::string& line : saveAndDemoLines(choices))
        lines.push_back(std::move(line));
    for (std::string& line : playLines(game, choices))
        lines.push_back(std::move(line));
    return lines;
}

std::string responseBytes(const std::vector<std::string>& switches) {
    // The print zones are fourteen columns wide; a new line starts in column 1.
    std::string bytes;
    for (const std::string& value : switches)
        bytes += std::string(14, ' ') + value + "\r\n";
    return bytes;
}

GameState launchedGame(const GameState& game, const std::string& engine) {
    GameState launched = game;
    // The suffix goes back on because ExePath is a whole command, not a bare path, and
    // locatedProgram takes it off again.
    if (!engine.empty())
        launched.ExePath = engine + std::string(DirectCommandSuffix);
    return launched;
}

std::optional<std::string> launchCommand(const GameState& game, std::string_view gameType) {
    if (gameType == "Normal")
        return game.ExePath;
    if (gameType == "Modem" || gameType == "Serial Link")
        return game.DirPath;
    return std::nullopt;
}

std::string locatedProgram(const GameState& game) {
    // The launch command is the location line and its suffix, as read.
    const std::string_view suffix = DirectCommandSuffix;
    const std::string& command = game.ExePath;
    // The size test comes first: with a command shorter than the suffix the unsigned subtraction
    // would wrap and compare would throw.
    if (command.size() >= suffix.size() &&
        command.compare(command.size() - suffix.size(), suffix.size(), suffix) == 0)
        return command.substr(0, command.size() - suffix.size());
    return command;
}

std::string serialDriver(const GameState& game) {
    return game.GameDir + std::string(SerialDriverSuffix);
}
