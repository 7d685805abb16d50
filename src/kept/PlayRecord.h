#pragma once

#include "kept/LibraryDatabase.h"
#include "platform/engines/LevelStats.h"
#include "state/AppState.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct LaunchChoices;

namespace platform {
class Host;
struct EngineEnd;
} // namespace platform

// What the player played: a session a launch, the levels it finished with
// the engine's statistics, kept in library.sqlite in the prefix (see
// platform::Database for whom it is opened). Records are only ever added:
// no session or level is changed or removed.

// A mod as the record knows it: its IWAD's name and each of its files'
// names and sizes, in load order ("doom2.wad|tropdyn.wad:78082"), so that
// the same files unpacked again, or moved, are the same mod.
std::string modKey(const std::string& iwad, const std::vector<std::filesystem::path>& files);

// The name of the IWAD a launch of game plays, as the record knows it:
// the one found for the game, else its first IWAD's name.
std::string iwadOfGame(GameId game, const AppState& state, const platform::Host& host);

// The mod a launch of game plays, as the record knows it: the IWAD found
// for the game (its first IWAD's name where none is found), then the WAD
// browsed and the Files, in load order.
std::string modOfLaunch(GameId game, const std::string& browsedWad,
                        const std::vector<std::string>& files, const AppState& state,
                        const platform::Host& host);

// One launch: of which mod and game, with which preset (empty: none),
// engine (its family's word, "woof"), skill (1 to 5), and pistol start;
// when it started (seconds since 1970) and how long it ran; whether the
// engine left statistics at all (an engine killed, or one that writes
// none, leaves none: no level of the session is then a level not
// finished); and the levels it finished.
struct PlaySession {
    std::string mod;
    GameId game = GameId::Doom;
    std::string preset;
    std::string engine;
    int skill = 3;
    bool pistolStart = false;
    std::int64_t started = 0;
    std::int64_t seconds = 0;
    bool statistics = false;
    std::vector<platform::LevelStats> levels;
};

// A launch's session as it starts: of the mod its WAD and Files make,
// with its preset (empty: none), engine (its program's name), skill and
// Pistol Start; when and how long, and the levels, come at its end.
PlaySession sessionOfLaunch(GameId game, const LaunchChoices& choices, const AppState& state,
                            const platform::Host& host, const std::string& preset,
                            const std::string& engine);

// A session ended as the engine's end says: when it started, how long it
// ran, and the levels it finished, as the statistics it left in the folder
// it ran in say (file, in writing's format); none left, or none written,
// is a session with no statistics.
void endSession(PlaySession& session, const platform::EngineEnd& end,
                platform::LevelStatsWriting writing, const std::string& file);

// Adds a session to the record, in one transaction. A Failure says why it
// could not be kept (another user could change the database, a newer
// schema); a database that was damaged is moved aside first, and moved
// says where to (empty when it was not).
void addSession(const platform::Host& host, const PlaySession& session,
                std::filesystem::path* moved = nullptr);

// A map of a mod as the record has it: how many times it was finished, and
// by its secret exit; its best time (hundredths; -1: never finished), its
// best kills, items and secrets, each got of its total; in how many
// sessions.
struct MapRecord {
    std::string map;
    int finished = 0;
    int secretExits = 0;
    long bestTime = -1;
    int kills = 0, totalKills = 0;
    int items = 0, totalItems = 0;
    int secrets = 0, totalSecrets = 0;
    int sessions = 0;
};

// The record of a mod in a game: its maps in order, how many sessions it
// had (those with no statistics too), and when it was last played (0:
// never). Empty when nothing was recorded, or there is no database yet.
struct ModRecord {
    std::vector<MapRecord> maps;
    int sessions = 0;
    std::int64_t lastPlayed = 0;
};
ModRecord recordOf(const platform::Host& host, const std::string& mod, GameId game);

// A time in hundredths as the engines write it: "0:07.34", "1:02:03.45".
std::string recordTimeText(long hundredths);
// When a session started, in the player's time: "2027-01-05 01:42".
std::string recordDateText(std::int64_t when);

// How much of a mod's maps the record has finished: "12 of 32 maps
// finished, last played 2027-01-05" (of the maps in maps, by
// lump); empty when the mod was never played.
std::string recordSummary(const ModRecord& record, const std::vector<std::string>& maps);

// Of every mod the record has in a game ("doom2"), by its key: how many
// sessions, when last played, and how many maps were finished; read in
// two queries, for a list of many mods. Empty when there is no record yet.
struct RecordGlance {
    int sessions = 0;
    std::int64_t lastPlayed = 0;
    int mapsFinished = 0;
};
std::map<std::pair<std::string, std::string>, RecordGlance>
recordGlances(const std::filesystem::path& prefix);
