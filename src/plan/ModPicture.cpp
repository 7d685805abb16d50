#include "plan/ModPicture.h"

#include "mods/ExtraFiles.h"
#include "platform/Failure.h"
#include "platform/LaunchPlan.h"
#include "state/GameTable.h"

namespace fs = std::filesystem;

std::optional<ModPicture> modPicture(GameId game, const std::string& browsedWad,
                                     const std::vector<std::string>& files,
                                     const std::string& gameDir,
                                     const platform::LaunchFacts& facts) {
    const GameRow& row = gameRow(game);
    const std::vector<std::string> wads = wadsLoaded(browsedWad, files);
    std::optional<std::string> title, palette;
    std::string from;
    for (const std::string& wad : wads) {
        fs::path host;
        try {
            host = facts.hostPath(wad);
        } catch (const platform::Failure&) {
            continue;
        }
        if (auto lump = facts.wadLump(host, row.titleLump, maxPictureLump)) {
            title = std::move(lump);
            from = wad.substr(wad.rfind('\\') + 1);
        }
        if (auto lump = facts.wadLump(host, "PLAYPAL", maxPaletteLump))
            palette = std::move(lump);
    }
    if (!title)
        return std::nullopt;
    ModPicture shown{from, row.titleLump, std::nullopt, {}};
    if (isPng(*title)) {
        shown.png = std::move(*title);
        return shown;
    }
    if (!palette)
        try {
            const fs::path folder = facts.hostPath(gameDir);
            if (const auto iwad = facts.findIwad(row.iwadNames, facts.iwadFolders(folder), nullptr))
                palette = facts.wadLump(*iwad, "PLAYPAL", maxPaletteLump);
        } catch (const platform::Failure&) {
            // a game not located yet: no colours
        }
    const auto colours = palette ? firstPalette(*palette) : std::nullopt;
    if (!colours)
        return std::nullopt;
    shown.picture = row.rawTitle ? rawScreen(*title, *colours) : doomPicture(*title, *colours);
    if (!shown.picture)
        return std::nullopt;
    return shown;
}
