#include "launch/SavedGames.h"

#include "launch/EngineTable.h"
#include "launch/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/Host.h"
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
std::optional<std::pair<fs::path, std::string>>
nativeSaves(const GameRow& row, const EngineFamily& family, const platform::ProgramFacts& program,
            const fs::path& gameFolder, const platform::Host& host, std::string& iwad) {
    if (!family.dataName)
        return std::nullopt;
    fs::path folder = host.engineDataFolder(family.dataName);
    if (folder.empty())
        return std::nullopt;
    // The engine plays the IWAD a launch gives it; one that picks its own
    // plays one Bolt Rig does not know.
    if (program.passesItsOwnIwad)
        return std::nullopt;
    const auto found = host.findIwad(row.iwadNames, host.iwadFolders(gameFolder), nullptr);
    if (!found)
        return std::nullopt;
    iwad = lowerCase(found->filename().string());
    if (family.savesIn == SavePlace::DataFolderByIwad)
        folder = folder / "savegames" / iwad;
    const std::string dosName = row.dosSaveName;
    const std::string name = family.saveName ? std::string(family.saveName)
                                             : lowerCase(dosName.substr(dosName.rfind('\\') + 1));
    return std::pair{folder, name};
}

} // namespace

std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::Host& host) {
    std::vector<SavedGameEntry> entries;
    const GameState& where = state[game];
    const GameRow& row = gameRow(game);
    const platform::ProgramFacts program = host.program(locatedProgram(where));
    const EngineFamily& family = engineFamily(program);
    const int slotCount = family.saveSlots[indexOf(game)];
    if (!family.loadsSavedGames || slotCount == 0)
        return entries;

    // Each slot's file, as a host path; "" for one that cannot be reached.
    std::function<fs::path(int)> fileOf;
    std::string iwad;
    if (family.savesIn == SavePlace::GameFolder) {
        fileOf = [folder = where.GameDir, &row, &host](int slot) {
            const std::string dos =
                folder + (folder.ends_with('\\') ? "" : "\\") + withSlot(row.dosSaveName, slot);
            try {
                return host.hostPath(dos);
            } catch (const platform::Failure&) {
                return fs::path(); // an unmapped drive: no saves to list
            }
        };
    } else {
        fs::path gameFolder;
        try {
            gameFolder = host.hostPath(where.GameDir);
        } catch (const platform::Failure&) {
            return entries;
        }
        const auto saves = nativeSaves(row, family, program, gameFolder, host, iwad);
        if (!saves)
            return entries;
        fileOf = [saves](int slot) { return saves->first / withSlot(saves->second, slot); };
    }

    for (int slot = 0; slot < slotCount; ++slot) {
        const fs::path file = fileOf(slot);
        const std::optional<platform::SaveHeader> header =
            file.empty() ? std::nullopt : platform::readSaveHeader(file);
        if (!header)
            continue;
        // A folder that holds the saves of every IWAD: only this game's.
        if (!header->iwad.empty() && lowerCase(header->iwad) != iwad)
            continue;
        std::string text = std::to_string(slot) + ": ";
        if (!header->readable)
            text += "(unreadable)";
        else if (!header->hasLevel)
            text += header->description;
        else
            text += header->description + " (" + levelOf(row, *header) + ", " +
                    row.skills.at(size_t(header->skill)) + ")";
        entries.push_back({slot, text});
    }
    return entries;
}
