/*
 * Answers --print-record on the terminal. The game and the list of files are settled first, since
 * both decide which mod's record is fetched and which Warp list gives the maps. The record's maps
 * are then matched to the list by lump name, and mapLine words each pair. Every way of returning
 * fills out with either the report or the reason there is none.
 */
#include "app/RecordPrinter.h"

#include "app/PlanPrinter.h"
#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "kept/Presets.h"
#include "mods/ModFiles.h"
#include "plan/WarpList.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/dos/DriveMap.h"
#include "state/GameTable.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace fs = std::filesystem;

namespace {

// With finished 2, secretExits 1, kills 40 of 50 and sessions 1, the line reads "finished 2 times
// (1 by its secret exit)", then the best time if there is one, then "kills 40/50" and so on to "in
// 1 session".
std::string mapLine(const std::string& map, const std::string& title, const MapRecord* record) {
    std::string line = "Map: " + map + (title.empty() ? "" : "  " + platform::shownInLine(title));
    // A null record is a listed map with nothing kept of it. One that was kept but not finished
    // reads the same, so its counts are not shown.
    if (!record || record->finished == 0)
        return line + "  not finished\n";
    line += "  finished " + std::to_string(record->finished) +
            (record->finished == 1 ? " time" : " times");
    if (record->secretExits > 0)
        line += " (" + std::to_string(record->secretExits) + " by its secret exit)";
    // A negative bestTime means none is known; 0 is still printed as a time.
    if (record->bestTime >= 0)
        line += ", best " + recordTimeText(record->bestTime);
    line += ", kills " + std::to_string(record->kills) + "/" + std::to_string(record->totalKills) +
            ", items " + std::to_string(record->items) + "/" + std::to_string(record->totalItems) +
            ", secrets " + std::to_string(record->secrets) + "/" +
            std::to_string(record->totalSecrets) + ", in " + std::to_string(record->sessions) +
            (record->sessions == 1 ? " session" : " sessions");
    return line + "\n";
}

} // namespace

int printRecord(const ProgramOptions& options, std::string& out) {
    try {
        // The game's folder, where it is located, is for its IWAD.
        PrintingHost printing;
        const platform::DriveMap& drives = printing.drives;
        platform::Host& host = printing.host;
        AppState& state = printing.state;
        const std::vector<fs::path> given = givenFiles(options, host);
        std::optional<GameId> game = options.game;
        std::vector<std::string> files;
        if (!options.preset.empty()) {
            const std::vector<Preset> presets = readPresets(host);
            const Preset* preset = findPreset(presets, options.preset);
            if (!preset) {
                out = "boltrig: " + unknownPresetText(options.preset, presets) + "\n";
                return 2;
            }
            // The preset's game takes the place of one named by --game, as its files belong to
            // that game.
            game = preset->game;
            files = preset->extras.Files;
        }
        if (!game)
            game = gameOfFiles(given);
        if (!game) {
            out = "boltrig: --print-record needs --game: no game was named, and the files do "
                  "not tell one.\n";
            return 2;
        }
        // Files named on the command line replace the preset's whole list rather than add to it,
        // while the preset's game stays.
        if (!given.empty()) {
            files.clear();
            addInMemory(given, drives, files);
        } else if (options.preset.empty()) {
            // The Extras have to be read into state before extrasOf gives this game's kept Files;
            // with files or a preset named they are not needed and not read.
            if (const std::string why = readExtras(*game, state, host); !why.empty())
                throw platform::Failure(why);
            files = state.extrasOf(*game).Files;
        }
        const GameRow& row = gameRow(*game);
        const std::string& gameDir = state[*game].GameDir;
        const ModRecord record = recordOf(host, modOfLaunch(*game, "", files, state, host), *game);

        std::string text = std::string("Game: ") + row.name + "\n";
        text += "Sessions: " + std::to_string(record.sessions);
        if (record.lastPlayed > 0)
            text += ", last played " + recordDateText(record.lastPlayed);
        text += "\n";
        // The pointers lead into record.maps, so record must stay alive and unchanged while byMap
        // is used.
        std::map<std::string, const MapRecord*> byMap;
        for (const MapRecord& map : record.maps)
            byMap[map.map] = &map;
        const WarpList warps = warpList(*game, "", files, gameDir, host);
        for (const WarpEntry& entry : warps.entries) {
            if (entry.lump.empty())
                continue;
            const auto found = byMap.find(entry.lump);
            text +=
                mapLine(entry.lump, entry.title, found == byMap.end() ? nullptr : found->second);
            // A map printed here is taken out, so that the loop below adds only what the list did
            // not name, in order of map name.
            if (found != byMap.end())
                byMap.erase(found);
        }
        // What the record has of maps the list does not (a list of the
        // game's own, while no WAD is loaded).
        for (const auto& [map, kept] : byMap)
            text += mapLine(map, "", kept);
        // The text is handed over only when complete: a Failure on the way leaves the refusal
        // alone in out.
        out = text;
        return 0;
    } catch (const platform::Failure& failure) {
        out = std::string("Refused: ") + failure.what() + "\n";
        return 1;
    }
}
