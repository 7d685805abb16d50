#include "plan/SavedGames.h"

#include "plan/EngineTable.h"
#include "plan/PresetSlug.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/LaunchPlan.h"
#include "platform/engines/SaveHeader.h"
#include "state/GameTable.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace {

// A save's name with the slot's digits for the last N (or n) before the
// extension: "DOOMSAVN.DSG" -> "DOOMSAV3.DSG", "hexn.hxs" -> "hex3.hxs".
std::string withSlot(std::string name, int slot) {
    const size_t n = name.find_last_of("Nn", name.rfind('.'));
    if (n != std::string::npos)
        name.replace(n, 1, std::to_string(slot));
    return name;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string levelOf(const GameRow& row, const platform::SaveHeader& header) {
    char level[16];
    if (row.warpRule == WarpRule::EpisodeMap)
        std::snprintf(level, sizeof level, "E%dM%d", header.episode, header.map);
    else
        std::snprintf(level, sizeof level, "MAP%02d", header.map);
    return level;
}

// Where a native engine keeps this game's saves, and their file name;
// nothing when that cannot be told (no IWAD found, no data folder).
// A preset's launches give an engine that takes one a folder of the
// preset's own (presetSaves), where it keeps them by themselves.
std::optional<std::pair<fs::path, std::string>>
nativeSaves(const GameRow& row, const EngineFamily& family, const fs::path& gameFolder,
            const fs::path& presetSaves, const platform::LaunchFacts& host, std::string& iwad) {
    const bool ownFolder = !presetSaves.empty() && family.saveFolderSwitch;
    if (!family.dataName && !ownFolder)
        return std::nullopt;
    fs::path folder = ownFolder ? presetSaves : host.engineDataFolder(family.dataName);
    if (folder.empty())
        return std::nullopt;
    // The engine plays the IWAD a launch gives it; one that picks its own
    // plays one Bolt Rig does not know.
    if (family.givesItsOwnIwad)
        return std::nullopt;
    const auto found = host.findIwad(row.iwadNames, host.iwadFolders(gameFolder), nullptr);
    if (!found)
        return std::nullopt;
    iwad = lowerCase(found->filename().string());
    if (family.savesIn == SavePlace::DataFolderByIwad && !ownFolder)
        folder = folder / "savegames" / iwad;
    const std::string dosName = row.dosSaveName;
    const std::string name = family.saveName ? std::string(family.saveName)
                                             : lowerCase(dosName.substr(dosName.rfind('\\') + 1));
    return std::pair{folder, name};
}

} // namespace

namespace {

// Where a game's saves are: each slot's file as a host path ("" for one
// that cannot be reached), and the IWAD a folder that holds every IWAD's
// saves names them by; nothing when the program loads none or Bolt Rig
// cannot tell.
struct SavePlaces {
    std::function<fs::path(int)> fileOf;
    std::string iwad;
    int slotCount = 0;
    platform::SaveFormat format; // the engine's own, beside the game's
};

std::optional<SavePlaces> savePlaces(GameId game, const AppState& state,
                                     const platform::LaunchFacts& facts) {
    const GameState where = launchedGame(state[game], state.extrasOf(game).Engine);
    const GameRow& row = gameRow(game);
    const platform::ProgramFacts program = facts.program(locatedProgram(where));
    const EngineFamily& family = engineFamily(program, state.extrasOf(game).PlayedAs);
    SavePlaces places;
    places.format = family.saveFormat;
    places.slotCount = family.saveSlots[game];
    if (!family.loadsSavedGames || places.slotCount == 0)
        return std::nullopt;
    if (family.savesIn == SavePlace::GameFolder) {
        places.fileOf = [folder = where.GameDir, game, &facts](int slot) {
            const std::string dos =
                folder + (folder.ends_with('\\') ? "" : "\\") + dosSaveName(game, slot);
            try {
                return facts.hostPath(dos);
            } catch (const platform::Failure&) {
                return fs::path(); // an unmapped drive: no saves to list
            }
        };
        return places;
    }
    fs::path gameFolder;
    try {
        gameFolder = facts.hostPath(where.GameDir);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
    const std::string& preset = state.extrasOf(game).Preset;
    const fs::path presetSaves =
        preset.empty() ? fs::path() : facts.presetFolder(presetSlug(preset)) / "saves";
    const auto saves = nativeSaves(row, family, gameFolder, presetSaves, facts, places.iwad);
    if (!saves)
        return std::nullopt;
    places.fileOf = [saves](int slot) { return saves->first / withSlot(saves->second, slot); };
    return places;
}

} // namespace

std::string dosSaveName(GameId game, int slot) {
    return withSlot(gameRow(game).dosSaveName, slot);
}

std::optional<fs::path> savedGameFile(GameId game, int slot, const AppState& state,
                                      const platform::LaunchFacts& facts) {
    const auto places = savePlaces(game, state, facts);
    if (!places || slot < 0 || slot >= places->slotCount)
        return std::nullopt;
    const fs::path file = places->fileOf(slot);
    if (file.empty())
        return std::nullopt;
    return file;
}

std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::LaunchFacts& facts) {
    std::vector<SavedGameEntry> entries;
    const GameRow& row = gameRow(game);
    const auto places = savePlaces(game, state, facts);
    if (!places)
        return entries;
    for (int slot = 0; slot < places->slotCount; ++slot) {
        const fs::path file = places->fileOf(slot);
        const std::optional<platform::SaveHeader> header =
            file.empty() ? std::nullopt : platform::readSaveHeader(file, places->format);
        if (!header)
            continue;
        // A folder that holds the saves of every IWAD: only this game's.
        if (!header->iwad.empty() && lowerCase(header->iwad) != places->iwad)
            continue;
        std::string text = std::to_string(slot) + ": ";
        if (!header->readable)
            text += "(unreadable)";
        else if (!header->hasLevel)
            text += header->description;
        else
            text += header->description + " (" + levelOf(row, *header) + ", " +
                    row.skills.at(size_t(header->skill)) + ")";
        if (const auto hold = facts.othersCanChange(file))
            text += hold->owner.empty() ? " (others can change it)" : " (another user's)";
        entries.push_back({slot, text});
    }
    return entries;
}
