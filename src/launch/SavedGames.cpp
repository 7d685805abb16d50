#include "launch/SavedGames.h"

#include "launch/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/engines/SaveHeader.h"
#include "state/GameTable.h"

#include <cstdio>

namespace {

// The DOS path of a slot's save: the game table's name with the slot's
// digit for the last N before the extension ("DOOMSAV3.DSG").
std::string saveOf(const GameRow& row, const std::string& folder, int slot) {
    std::string name = row.dosSaveName;
    const size_t dot = name.rfind('.');
    const size_t n = name.rfind('N', dot);
    if (n != std::string::npos)
        name[n] = char('0' + slot);
    return folder + (folder.back() == '\\' ? "" : "\\") + name;
}

std::string levelOf(const GameRow& row, const platform::SaveHeader& header) {
    char level[16];
    if (row.warpRule == WarpRule::EpisodeMap)
        std::snprintf(level, sizeof level, "E%dM%d", header.episode, header.map);
    else
        std::snprintf(level, sizeof level, "MAP%02d", header.map);
    return level;
}

} // namespace

std::vector<SavedGameEntry> savedGames(GameId game, const AppState& state,
                                       const platform::Host& host) {
    std::vector<SavedGameEntry> entries;
    const GameState& where = state[game];
    if (!host.program(locatedProgram(where)).is(platform::ProgramKind::Dos))
        return entries;
    const GameRow& row = gameRow(game);
    for (int slot = 0; slot < DosSaveSlots; ++slot) {
        std::optional<platform::SaveHeader> header;
        try {
            header = platform::readSaveHeader(host.hostPath(saveOf(row, where.GameDir, slot)));
        } catch (const platform::Failure&) {
            continue; // an unmapped drive: no saves to list
        }
        if (!header)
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
