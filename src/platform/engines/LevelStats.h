#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What engines write of the levels played, read when the engine ends and
// never trusted: capped, each line or block checked, what does not parse
// skipped and counted.
namespace platform {

// How an engine writes the statistics of the levels it plays, when asked:
// -levelstat's levelstat.txt in the folder it runs in (Crispy Doom, Woof!,
// DSDA-Doom), or -statdump's file (Chocolate Doom); or not at all.
enum class LevelStatsWriting { None, LevelStat, StatDump };

// The files they are written to, in the folder the engine runs in: the
// name -levelstat always writes, and the one -statdump is given.
inline constexpr const char* LevelStatFileName = "levelstat.txt";
inline constexpr const char* StatDumpFileName = "statdump.txt";

// The most of a statistics file that is read.
inline constexpr std::size_t maxLevelStatsSize = 1024 * 1024;

// A level as an engine's statistics say it was finished: its map ("MAP01",
// "E1M8"), whether by its secret exit, the level's time in hundredths of a
// second (-1: not said), and kills, items and secrets, each got of total
// (-1: not said).
struct LevelStats {
    std::string map;
    bool secretExit = false;
    long levelTime = -1;
    int kills = -1, totalKills = -1;
    int items = -1, totalItems = -1;
    int secrets = -1, totalSecrets = -1;
    bool operator==(const LevelStats&) const = default;
};

struct LevelStatsRead {
    std::vector<LevelStats> levels;
    int skipped = 0; // lines or blocks that did not parse
};

// levelstat.txt as Crispy Doom, Woof! and DSDA-Doom write it with
// -levelstat, a level a line:
//   "MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0"
// (the level's time, then the whole session's; an "s" after the map for a
// secret exit; minutes past 59, or hours, as they come). A last line cut
// short, or any other that does not parse, is skipped.
LevelStatsRead readLevelStat(std::string_view text);

// What Chocolate Doom (and Crispy and Woof!) write with -statdump FILE: a
// block a level, its map between two rules of "=", "Time: 0:07 (par:
// 0:30)", and the first player's "Kills: 1 / 4 (25%)" (a count alone where
// the level has none), "Items:" and "Secrets:". Its time is in seconds.
LevelStatsRead readStatDump(std::string_view text);

} // namespace platform
