#include "setup/EngineFinder.h"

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
        location.DirPath = path->substr(0, path->rfind('\\'));
        if (location.DirPath.size() == 2) // "Z:", a drive's root
            location.DirPath += '\\';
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
        return text + "\nNothing was changed. Debian's packages crispy-doom, woof-doom, "
                      "chocolate-doom and dsda-doom hold engines for these games.";
    return text + "\nPress \"Write information to disk and Exit Bolt Rig.\" to keep them; a "
                  "game's own button picks another.";
}
