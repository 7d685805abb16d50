#include "plan/PlayRules.h"

#include "plan/LaunchChoices.h"
#include "state/GameTable.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 4> timeLimits = {0, 5, 10, 20};
constexpr int fewestPlayers = 2;
constexpr int mostPlayers = 4;

bool isNetworkGame(const std::string& gameType) {
    return gameType == "Modem" || gameType == "Serial Link";
}

} // namespace

std::vector<std::string> netGameEntries(GameId game) {
    std::vector<std::string> entries = {"Cooperative", "Deathmatch"};
    if (gameRow(game).altDeath)
        entries.emplace_back("Deathmatch 2.0");
    return entries;
}

std::vector<std::string> timeLimitEntries() {
    std::vector<std::string> entries = {"None"};
    for (const int minutes : timeLimits)
        if (minutes)
            entries.push_back(std::to_string(minutes) + " Minutes");
    return entries;
}

std::vector<std::string> playerEntries() {
    std::vector<std::string> entries;
    for (int players = fewestPlayers; players <= mostPlayers; ++players)
        entries.push_back(std::to_string(players));
    return entries;
}

int netGameIndex(NetGameRule rule) {
    return int(rule);
}

NetGameRule netGameAt(GameId game, int index) {
    if (index == int(NetGameRule::AltDeath) && !gameRow(game).altDeath)
        return NetGameRule::Cooperative;
    if (index < 0 || index > int(NetGameRule::AltDeath))
        return NetGameRule::Cooperative;
    return NetGameRule(index);
}

int timeLimitIndex(int minutes) {
    const auto it = std::find(timeLimits.begin(), timeLimits.end(), minutes);
    return it == timeLimits.end() ? 0 : int(it - timeLimits.begin());
}

int timeLimitAt(int index) {
    return index >= 0 && index < int(timeLimits.size()) ? timeLimits[size_t(index)] : 0;
}

int playersIndex(int players) {
    return players >= fewestPlayers && players <= mostPlayers ? players - fewestPlayers : 0;
}

int playersAt(int index) {
    return index >= 0 && index <= mostPlayers - fewestPlayers ? index + fewestPlayers
                                                              : fewestPlayers;
}

int classIndex(GameId game, int playerClass) {
    const int classes = int(gameRow(game).playerClasses.size());
    return playerClass >= 0 && playerClass < classes ? playerClass : 0;
}

std::vector<std::string> playLines(GameId game, const LaunchChoices& choices) {
    std::vector<std::string> lines;
    const NetGameRule rule = netGameAt(game, netGameIndex(choices.extras.NetGame));
    if (isNetworkGame(choices.gameType) && rule != NetGameRule::Cooperative) {
        lines.emplace_back(rule == NetGameRule::AltDeath ? " -altdeath" : " -deathmatch");
        // The games end a level on time only in a deathmatch.
        if (const int minutes = timeLimitAt(timeLimitIndex(choices.extras.TimeLimit)))
            lines.push_back(" -timer " + std::to_string(minutes));
    }
    if (const int playerClass = classIndex(game, choices.extras.PlayerClass))
        lines.push_back(" -class " + std::to_string(playerClass));
    return lines;
}

std::vector<std::string> playRulesInForce(GameId game, const GameExtras& extras,
                                          PlayRulesShown shown) {
    std::vector<std::string> words;
    const NetGameRule rule = netGameAt(game, netGameIndex(extras.NetGame));
    if (shown.network && rule != NetGameRule::Cooperative) {
        words.emplace_back(rule == NetGameRule::AltDeath ? "deathmatch 2.0" : "deathmatch");
        if (const int minutes = timeLimitAt(timeLimitIndex(extras.TimeLimit)))
            words.push_back(std::to_string(minutes) + " minutes");
    }
    if (shown.players && extras.Players > fewestPlayers)
        words.push_back(std::to_string(playersAt(playersIndex(extras.Players))) + " players");
    if (const int playerClass = classIndex(game, extras.PlayerClass))
        words.push_back(gameRow(game).playerClasses[size_t(playerClass)]);
    return words;
}
