#pragma once

#include "state/AppState.h"

#include <optional>
#include <string>
#include <vector>

struct LaunchChoices;

// The Extras rows that say how a game is played: Network Game, Time Limit,
// Players and, in Hexen, Class. Their entries, what each entry stores, and
// the lines they add to a launch.

// "Cooperative", "Deathmatch", and "Deathmatch 2.0" for a game that has it.
std::vector<std::string> netGameEntries(GameId game);
// "None", "5 Minutes", "10 Minutes", "20 Minutes".
std::vector<std::string> timeLimitEntries();
// "2", "3", "4".
std::vector<std::string> playerEntries();

// The place in its list of what a row stores, and back; a value the list
// does not have (a file written by hand, a game without the entry) gives
// the row's default.
int netGameIndex(NetGameRule rule);
NetGameRule netGameAt(GameId game, int index);
int timeLimitIndex(int minutes);
int timeLimitAt(int index);
int playersIndex(int players);
int playersAt(int index);
int classIndex(GameId game, int playerClass);

// The lines these rows add after the seven rows' lines: " -deathmatch" or
// " -altdeath" and " -timer N" for a network game (Modem or Serial Link)
// that plays a deathmatch; " -class N" for a class other than the game's
// first, alone or in a network game.
std::vector<std::string> playLines(GameId game, const LaunchChoices& choices);

// Which of the rows a launch's lblExtras speaks of: the network game's rules
// where this side's apply, the players where this side hosts.
struct PlayRulesShown {
    bool network = false;
    bool players = false;
};

// What lblExtras says of these rows, in a few words each ("deathmatch",
// "5 minutes", "3 players", "Cleric"); nothing for a row at its default.
std::vector<std::string> playRulesInForce(GameId game, const GameExtras& extras,
                                          PlayRulesShown shown);
