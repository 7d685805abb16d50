#include "setup/EngineFinder.h"

#include "plan/EngineTable.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "state/GameTable.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

} // namespace

bool pickedByHand(const GameLocation& location) {
    return location.Located && !location.Found &&
           location.ExePath.find_first_not_of(' ') != std::string::npos;
}

namespace {

// The first engine of a game's row that this system has and no other user
// can change; what was passed over on the way is added to passedOver once.
std::optional<std::string> firstEngine(const GameRow& row, const platform::Host& host,
                                       std::vector<std::string>& passedOver) {
    for (const std::string& engine : row.engines)
        for (const std::string& place : host.findEngine(engine)) {
            const platform::ProgramFacts program = host.program(place);
            if (program.whyOthersCanChangeIt.empty() && program.is(platform::ProgramKind::Native))
                return place;
            const std::string why = place + ": " +
                                    (program.whyOthersCanChangeIt.empty()
                                         ? std::string("it is not a program Bolt Rig can start.")
                                         : program.whyOthersCanChangeIt);
            if (std::find(passedOver.begin(), passedOver.end(), why) == passedOver.end())
                passedOver.push_back(why);
        }
    return std::nullopt;
}

// The folder of an engine found at a DOS path, as the location file keeps it.
std::string folderOf(const std::string& engine) {
    std::string folder = engine.substr(0, engine.rfind('\\'));
    if (folder.size() == 2) // "Z:", a drive's root
        folder += '\\';
    return folder;
}

bool located(const GameState& game) {
    return game.GameDir.find_first_not_of(' ') != std::string::npos;
}

} // namespace

std::string findEngines(GameLocations& locations, const platform::Host& host) {
    std::string lines;
    std::vector<std::string> passedOver;
    int found = 0;
    for (const GameId game : AllGames) {
        const GameRow& row = gameRow(game);
        GameLocation& location = locations[indexOf(game)];
        lines += std::string(row.name) + ": ";
        if (pickedByHand(location)) {
            lines += "your own pick is kept, " + location.ExePath + ".\n";
            continue;
        }
        const auto path = firstEngine(row, host, passedOver);
        if (!path) {
            lines += "none found (Bolt Rig looked for " + joined(row.engines) + ").\n";
            continue;
        }
        location.ExePath = *path;
        location.DirPath = folderOf(*path);
        location.Located = true;
        location.Found = true;
        lines += *path + ".\n";
        ++found;
    }

    std::string folders;
    for (const auto& folder : host.engineFolders())
        folders += (folders.empty() ? "" : ", ") + folder.string();
    std::string text = "Find Engines looked in " + folders + ".\n\n" + lines;
    if (!passedOver.empty()) {
        text += "\nPassed over, because another user could change it or it cannot be started:";
        for (const std::string& why : passedOver)
            text += "\n" + why;
        text += "\n";
    }
    if (found == 0)
        return text + "\nNothing was changed. Debian's packages " + enginePackages() +
               " hold engines for these games.";
    return text + "\nPress \"Write information to disk and Exit Bolt Rig.\" to keep them; a "
                  "game's own button picks another.";
}

std::optional<std::string> engineFor(GameId game, const platform::Host& host) {
    std::vector<std::string> passedOver;
    return firstEngine(gameRow(game), host, passedOver);
}

std::vector<GameId> gamesToLocate(const std::string& engine, const AppState& state) {
    const std::string program = engine.substr(engine.rfind('\\') + 1);
    std::vector<GameId> games;
    for (const GameId game : AllGames) {
        const std::vector<std::string>& engines = gameRow(game).engines;
        if (!located(state[game]) &&
            std::find(engines.begin(), engines.end(), program) != engines.end())
            games.push_back(game);
    }
    return games;
}

void locateWithEngine(const std::string& engine, const AppState& state,
                      const platform::Host& host) {
    const std::vector<GameId> games = gamesToLocate(engine, state);
    GameLocations locations;
    for (const GameId game : AllGames) {
        const GameState& now = state[game];
        GameLocation& location = locations[indexOf(game)];
        location.Located = true;
        if (std::find(games.begin(), games.end(), game) != games.end()) {
            location.ExePath = engine;
            location.DirPath = folderOf(engine);
            location.Found = true;
        } else if (located(now)) {
            // The lines as read: the launch command less what was added to it.
            location.ExePath = now.ExePath.substr(
                0, now.ExePath.size() - std::min(now.ExePath.size(), DirectCommandSuffix.size()));
            location.DirPath = now.GameDir;
        } else {
            location.ExePath = " ";
            location.DirPath = " ";
        }
    }
    WriteLocationFile(locations, host);
}
