#include "plan/MoreSwitches.h"

#include "plan/LaunchChoices.h"
#include "plan/OptionRows.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/dos/LetterCase.h"
#include "platform/engines/NetworkGame.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The switches the launcher writes, and the row (or rule) that sets each.
struct OwnSwitch {
    const char* word;
    const char* row;
};
constexpr OwnSwitch ownSwitches[] = {
    {"-iwad", "the game's IWAD, which Bolt Rig finds and gives itself"},
    {"-file", "Wad Browser and the Files of Extras"},
    {"-merge", "the Files of Extras"},
    {"-deh", "the Files of Extras"},
    {"-loadgame", "Saved Game in Extras"},
    {"-record", "Demo in Extras"},
    {"-playdemo", "Demo in Extras"},
    {"-timedemo", "Demo in Extras"},
    {"-complevel", "Compatibility in Extras"},
    {"-gameversion", "Compatibility in Extras"},
    {"-pistolstart", "Pistol Start in Extras"},
    {platform::NodesSwitch, "Players in Extras"},
    {"-deathmatch", "Network Game in Extras"},
    {"-altdeath", "Network Game in Extras"},
    {"-timer", "Time Limit in Extras"},
    {"-class", "Class in Extras"},
};

// The switches the launch dialog's option rows write, and the row of
// each, found by writing every entry of every row for every game: a new
// row's switch is refused here with no list to keep.
const std::vector<std::pair<std::string, std::string>>& rowSwitches() {
    static const std::vector<std::pair<std::string, std::string>> found = [] {
        std::vector<std::pair<std::string, std::string>> words;
        const AppState state;
        for (const GameId game : AllGames) {
            const LaunchChoices base;
            const std::vector<std::string> before = responseSwitches(game, base, state);
            for (const OptionRow& row : optionRows())
                for (const std::string& entry : row.entries(game, base)) {
                    LaunchChoices choices = base;
                    choices.*row.text = entry;
                    for (const std::string& line : responseSwitches(game, choices, state)) {
                        const std::vector<std::string> said = switchWords(line);
                        if (said.empty() ||
                            std::find(before.begin(), before.end(), line) != before.end())
                            continue;
                        if (std::none_of(words.begin(), words.end(),
                                         [&](const auto& known) { return known.first == said[0]; }))
                            words.emplace_back(said[0], row.caption);
                    }
                }
        }
        return words;
    }();
    return found;
}

// What is said of a word of More Switches that a row sets too.
std::string twice(const std::string& word, std::string_view row) {
    return "More Switches holds " + word + ", which " + std::string(row) +
           " sets: the engine would be given two. Take it out of More Switches in Extras and use "
           "that row instead.";
}

} // namespace

std::vector<std::string> switchWords(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos)
            break;
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.emplace_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

std::string whyNotMoreSwitches(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        if (word.front() == '@')
            return "More Switches holds " + platform::Failure::printable(word) +
                   ", a response file: Bolt Rig writes the game's own, Bolt_Rig.cfg. Take it out "
                   "of More Switches in Extras.";
        for (const auto& [own, row] : rowSwitches())
            if (platform::sameIgnoringCase(word, own))
                return twice(word, row);
        for (const OwnSwitch& own : ownSwitches)
            if (platform::sameIgnoringCase(word, own.word))
                return twice(word, own.row);
        // The rest of the network game's switches follow from Game Type.
        for (const char* network : platform::EngineNetworkSwitches)
            if (platform::sameIgnoringCase(word, network))
                return twice(word, "Game Type (Modem, Serial Link)");
    }
    return {};
}
