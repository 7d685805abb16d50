#include "launch/ResponseFile.h"

#include "launch/OptionTables.h"
#include "platform/Failure.h"
#include "platform/Host.h"

std::string responseFilePath(const GameState& game) {
    if (game.GameDir.empty())
        throw platform::Failure("The game has no folder yet: run Setup (under Info).");
    return game.GameDir + "\\" + std::string(ResponseFileName);
}

std::vector<std::string> responseSwitches(GameId game, const LaunchChoices& choices,
                                          const AppState& state) {
    std::vector<std::string> lines;
    if (choices.gameType == "Modem") {
        lines.push_back(state.DialArg);
        lines.push_back(state.ModemPortArg);
        lines.push_back(state.UartArg);
        lines.push_back(state.BaudArg);
    } else if (choices.gameType == "Serial Link") {
        lines.push_back(state.SerialPortArg);
    }
    lines.push_back(state.WadArg);
    lines.push_back(WarpArg(game, choices.warp));
    lines.push_back(SkillArg(game, choices.skill));
    for (const auto& optional :
         {FastArg(choices.fast), TurboArg(choices.turbo), MonstersArg(choices.monsters)})
        if (optional)
            lines.push_back(*optional);
    return lines;
}

std::optional<std::string> launchCommand(const GameState& game, std::string_view gameType) {
    if (gameType == "Normal")
        return game.ExePath;
    if (gameType == "Modem" || gameType == "Serial Link")
        return game.DirPath;
    return std::nullopt;
}

ResponseFile::ResponseFile(platform::Host& host, std::string dosPath, std::string gameCommand)
    : host_(host), dosPath_(std::move(dosPath)), gameCommand_(std::move(gameCommand)) {}

void ResponseFile::create() const {
    host_.createResponseFile(dosPath_, gameCommand_);
}

void ResponseFile::write(const std::vector<std::string>& values) const {
    platform::TextFile file = host_.openResponseFile(dosPath_, gameCommand_);
    for (const std::string& value : values)
        file.writeZoned(value);
    file.close();
}
