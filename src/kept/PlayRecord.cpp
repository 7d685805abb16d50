/*
 * Turns a launch into one row of sessions and a row of levels for each level finished, and reads
 * those rows back summed up by mod. A session passes through sessionOfLaunch when the launch
 * starts, endSession when its engine has ended and addSession to be stored; its times and levels
 * mean nothing before endSession has filled them. The text modKey builds, together with the game's
 * word, ties the rows to a mod, so a reader must come to the key the same way the writer did or it
 * finds nothing. Both readers look for the file before they open it, because opening would make
 * it.
 */
#include "kept/PlayRecord.h"

#include "kept/LibraryDatabase.h"

#include "plan/LaunchChoices.h"
#include "plan/OptionTables.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "platform/engines/EngineWatch.h"
#include "platform/engines/RunFolders.h"
#include "platform/files/Database.h"
#include "state/GameTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

fs::path placeOf(const platform::Host& host) {
    return libraryPlace(host.driveMap().prefix());
}

} // namespace

// Builds the key from the names without their folders, in lower case, so neither a move nor
// another spelling of the case changes it. The order does count: the same two files loaded the
// other way round are another mod. Changing this format would cut every stored session off from
// its mod.
std::string modKey(const std::string& iwad, const std::vector<fs::path>& files) {
    auto lowered = [](std::string text) {
        // tolower is defined only for values an unsigned char can hold, so a byte above 127 has to
        // be cast before the call.
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string key = lowered(iwad);
    for (const fs::path& file : files) {
        struct stat st {};
        // A file that cannot be looked at still goes into the key, with -1 for its size:
        // "gone.wad:-1". The key then differs from the one the same file gives when it is there.
        const long long size = ::stat(file.c_str(), &st) == 0 ? (long long)st.st_size : -1;
        key += "|" + lowered(file.filename().string()) + ":" + std::to_string(size);
    }
    return key;
}

std::string iwadOfGame(GameId game, const AppState& state, const platform::Host& host) {
    const GameRow& row = gameRow(game);
    try {
        // Finding nothing and a Failure both end at the last line, so a launch gets a key even
        // when its IWAD cannot be found.
        if (const auto found = host.findIwad(
                row.iwadNames, host.iwadFolders(host.hostPath(state[game].GameDir)), nullptr))
            return found->filename().string();
    } catch (const platform::Failure&) {
        // a game not located: its first IWAD's name
    }
    return row.iwadNames.front();
}

std::string modOfLaunch(GameId game, const std::string& browsedWad,
                        const std::vector<std::string>& files, const AppState& state,
                        const platform::Host& host) {
    const std::string iwad = iwadOfGame(game, state, host);
    std::vector<std::string> order;
    // The browsed WAD goes in before the Files since the key keeps the order of its parts.
    if (!browsedWad.empty())
        order.push_back(browsedWad);
    order.insert(order.end(), files.begin(), files.end());
    std::vector<fs::path> loaded;
    // Each path is tried by itself: one that cannot be turned into a host path is put in as it was
    // given, and the files after it keep their places in the key.
    for (const std::string& file : order)
        try {
            loaded.push_back(host.hostPath(file));
        } catch (const platform::Failure&) {
            loaded.push_back(file); // a drive not mapped: by its name alone
        }
    return modKey(iwad, loaded);
}

PlaySession sessionOfLaunch(GameId game, const LaunchChoices& choices, const AppState& state,
                            const platform::Host& host, const std::string& preset,
                            const std::string& engine) {
    PlaySession session;
    session.mod = modOfLaunch(game, state.WadArg, choices.extras.Files, state, host);
    session.game = game;
    session.preset = preset;
    session.engine = engine;
    // Only the last character is used, so the text must not be empty and must end in the skill's
    // single digit: '3' - '0' gives 3.
    const std::string skill = SkillArg(game, choices.skill); // " -skill 3"
    session.skill = skill.back() - '0';
    session.pistolStart = choices.extras.PistolStart;
    return session;
}

void endSession(PlaySession& session, const platform::EngineEnd& end,
                platform::LevelStatsWriting writing, const std::string& file) {
    session.started = end.started;
    session.seconds = end.seconds;
    // Cleared first, so that a run without statistics leaves no levels from before in the session.
    session.levels.clear();
    // An empty result and a result without levels are different things: the first sets statistics
    // to false, the second keeps it true with no level finished.
    const auto read = platform::readRunStats(end.folder, file, writing);
    session.statistics = read.has_value();
    if (read)
        session.levels = read->levels;
}

void addSession(const platform::Host& host, const PlaySession& session, fs::path* moved) {
    platform::Database::Opened opened = openLibraryDatabase(host.driveMap().prefix());
    // Handed over before anything is inserted, so the caller learns where a damaged database went
    // even if the insert then fails.
    if (moved)
        *moved = opened.movedTo;
    platform::Database& database = *opened.database;
    // The session and its levels go in together: a failure at the third level does not leave a
    // session with only two.
    database.transaction([&] {
        platform::Database::Statement add(
            database, "INSERT INTO sessions (mod, game, preset, engine, skill, pistol_start, "
                      "started, seconds, statistics) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Parameters are numbered from 1, in the order of the column list above, while the columns
        // of a result are numbered from 0. The game is stored as its word, which the readers
        // compare with.
        add.bind(1, session.mod)
            .bind(2, std::string(gameRow(session.game).word))
            .bind(3, session.preset)
            .bind(4, session.engine)
            .bind(5, std::int64_t(session.skill))
            .bind(6, std::int64_t(session.pistolStart))
            .bind(7, session.started)
            .bind(8, session.seconds)
            .bind(9, std::int64_t(session.statistics));
        add.step();
        // Must be read before the loop: each level inserted is a new row too, and would take the
        // place of the session's id.
        const std::int64_t id = database.lastRowId();
        for (const platform::LevelStats& level : session.levels) {
            platform::Database::Statement finished(
                database, "INSERT INTO levels (session, map, secret_exit, time, kills, "
                          "total_kills, items, total_items, secrets, total_secrets) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            finished.bind(1, id)
                .bind(2, level.map)
                .bind(3, std::int64_t(level.secretExit))
                .bind(4, std::int64_t(level.levelTime))
                .bind(5, std::int64_t(level.kills))
                .bind(6, std::int64_t(level.totalKills))
                .bind(7, std::int64_t(level.items))
                .bind(8, std::int64_t(level.totalItems))
                .bind(9, std::int64_t(level.secrets))
                .bind(10, std::int64_t(level.totalSecrets));
            finished.step();
        }
    });
}

ModRecord recordOf(const platform::Host& host, const std::string& mod, GameId game) {
    ModRecord record;
    struct stat st {};
    // lstat does not follow a link, so a link whose target is missing counts as there and goes on
    // to be opened.
    if (::lstat(placeOf(host).c_str(), &st) != 0)
        return record; // nothing recorded yet: nothing is made
    platform::Database::Opened opened = openLibraryDatabase(host.driveMap().prefix());
    platform::Database& database = *opened.database;
    const std::string word = gameRow(game).word;
    // Without a GROUP BY this gives one row even when no session matches; MAX is then null, and
    // COALESCE makes it 0, the value for never played.
    platform::Database::Statement sessions(
        database, "SELECT COUNT(*), COALESCE(MAX(started), 0) FROM sessions WHERE mod = ? AND "
                  "game = ?");
    sessions.bind(1, mod).bind(2, word);
    if (sessions.step()) {
        record.sessions = int(sessions.integer(0));
        record.lastPlayed = sessions.integer(1);
    }
    // Each map's best: its fastest time, its most of each count (with the
    // total of the level it was got in), as finished in any session.
    platform::Database::Statement maps(
        database, "SELECT map, COUNT(*), SUM(secret_exit), MIN(time), MAX(kills), MAX(total_kills),"
                  " MAX(items), MAX(total_items), MAX(secrets), MAX(total_secrets),"
                  " COUNT(DISTINCT session)"
                  " FROM levels JOIN sessions ON sessions.id = levels.session"
                  " WHERE sessions.mod = ? AND sessions.game = ? GROUP BY map ORDER BY map");
    // The join drops sessions without levels, which the count above includes. A map finished twice
    // in one session and once in another gets finished 3 and sessions 2.
    maps.bind(1, mod).bind(2, word);
    while (maps.step()) {
        MapRecord map;
        map.map = maps.text(0);
        map.finished = int(maps.integer(1));
        map.secretExits = int(maps.integer(2));
        map.bestTime = long(maps.integer(3));
        map.kills = int(maps.integer(4));
        map.totalKills = int(maps.integer(5));
        map.items = int(maps.integer(6));
        map.totalItems = int(maps.integer(7));
        map.secrets = int(maps.integer(8));
        map.totalSecrets = int(maps.integer(9));
        map.sessions = int(maps.integer(10));
        record.maps.push_back(map);
    }
    return record;
}

// Takes a time of zero or more and cuts it up with whole divisions. 372345 is 3723 seconds and 45
// hundredths: 3723 / 3600 is 1 hour, 3723 / 60 % 60 is 2 minutes, 3723 % 60 is 3 seconds, which
// gives "1:02:03.45". Below an hour the minutes lead and are not padded.
std::string recordTimeText(long hundredths) {
    const long seconds = hundredths / 100, hours = seconds / 3600;
    char text[48];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld.%02ld", hours, seconds / 60 % 60,
                      seconds % 60, hundredths % 100);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", seconds / 60, seconds % 60,
                      hundredths % 100);
    return text;
}

std::string recordDateText(std::int64_t when) {
    const std::time_t time = std::time_t(when);
    // localtime_r fills this struct of the caller's, where localtime would return one shared by
    // the whole process.
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    // recordSummary takes the first ten characters as the day, so the date has to stay in front
    // and in this form.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string recordSummary(const ModRecord& record, const std::vector<std::string>& maps) {
    if (record.sessions == 0)
        return {};
    size_t finished = 0;
    // Counts over the maps asked for, not over those recorded. With MAP01 to MAP03 in maps and
    // MAP01 and MAP31 in the record, the result is "1 of 3 maps": MAP31 is not looked for. Names
    // must match exactly.
    for (const std::string& map : maps)
        if (std::any_of(record.maps.begin(), record.maps.end(), [&](const MapRecord& kept) {
                return kept.map == map && kept.finished > 0;
            }))
            ++finished;
    return std::to_string(finished) + " of " + std::to_string(maps.size()) +
           (maps.size() == 1 ? " map" : " maps") + " finished, last played " +
           recordDateText(record.lastPlayed).substr(0, 10); // the day
}

std::map<std::pair<std::string, std::string>, RecordGlance> recordGlances(const fs::path& prefix) {
    std::map<std::pair<std::string, std::string>, RecordGlance> glances;
    struct stat st {};
    if (::lstat(libraryPlace(prefix).c_str(), &st) != 0)
        return glances;
    platform::Database::Opened opened = openLibraryDatabase(prefix);
    platform::Database& database = *opened.database;
    platform::Database::Statement sessions(
        database, "SELECT mod, game, COUNT(*), MAX(started) FROM sessions GROUP BY mod, game");
    while (sessions.step()) {
        // The key is the mod's key with the game's word, so the same files played in two games
        // have two entries.
        RecordGlance& glance = glances[{sessions.text(0), sessions.text(1)}];
        glance.sessions = int(sessions.integer(2));
        glance.lastPlayed = sessions.integer(3);
    }
    // Levels are stored under a session, so the entry is there from the first query; a mod with no
    // level finished has no row here and keeps 0. DISTINCT counts a map finished in three sessions
    // once.
    platform::Database::Statement maps(
        database, "SELECT mod, game, COUNT(DISTINCT map) FROM levels"
                  " JOIN sessions ON sessions.id = levels.session GROUP BY mod, game");
    while (maps.step())
        glances[{maps.text(0), maps.text(1)}].mapsFinished = int(maps.integer(2));
    return glances;
}
