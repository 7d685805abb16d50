#include "mods/ModFiles.h"

#include "mods/ExtraFiles.h"
#include "mods/ModArchives.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SectionFile.h"
#include "platform/files/ZipArchive.h"
#include "state/GameTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

std::string notAModFile(const fs::path& file, const std::string& name) {
    if (isPackage(name))
        return "Cannot add " + name + ": " + whyNoPackage();
    // Its first bytes, read once a plan, tell a WAD and a zip archive.
    const platform::FileHead head = platform::fileHead(file);
    if (!head.whyNot.empty())
        return "Cannot add " + name + ": " + head.whyNot;
    if (isPatch(name) || platform::isWadHead(head.bytes) || platform::isZipArchiveHead(head.bytes))
        return {};
    return "Cannot add " + name +
           ": it is neither a WAD (whose first four bytes are IWAD or PWAD), nor a DeHackEd "
           "patch (a .deh, .bex or .hhe file), nor a zip archive of them.";
}

std::optional<GameId> gameOfFiles(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        if (isPatch(file.filename().string()))
            continue;
        const std::vector<std::string> lumps = platform::wadLumpNames(file);
        auto has = [&](auto&& test) { return std::any_of(lumps.begin(), lumps.end(), test); };
        // A lump of a game's own tells before numbered maps, which two games have.
        for (GameId game : AllGames)
            if (const char* own = gameRow(game).modLump;
                own && has([own](const std::string& name) { return name == own; }))
                return game;
        const bool numberedMaps = has([](const std::string& name) {
            return name.size() == 5 && name.rfind("MAP", 0) == 0 && std::isdigit(name[3]) &&
                   std::isdigit(name[4]);
        });
        for (GameId game : AllGames)
            if (numberedMaps && gameRow(game).toldByNumberedMaps)
                return game;
        return std::nullopt; // the first WAD does not tell
    }
    return std::nullopt;
}

std::vector<std::string> modFilesAsDos(const std::vector<fs::path>& given,
                                       const platform::Host& host,
                                       const platform::WorkRunner& run) {
    for (const fs::path& file : given)
        if (std::string why = notAModFile(file, file.string()); !why.empty())
            throw platform::Failure(why + " Nothing was added.");
    std::vector<fs::path> files;
    try {
        files = withArchivesOpened(given, host, true, run);
    } catch (const platform::Failure& failure) {
        throw platform::Failure(std::string(failure.what()) + " Nothing was added.");
    }
    std::vector<std::string> adding;
    for (const fs::path& file : files) {
        if (std::string why = notAModFile(file, file.string()); !why.empty())
            throw platform::Failure(why + " Nothing was added.");
        const auto dos = host.driveMap().toDos(file);
        if (!dos)
            throw platform::Failure("Cannot add " + file.string() +
                                    ": no drive of Bolt Rig's reaches it. Nothing was added.");
        if (const std::string why = whyNoDosPath(*dos, file.string()); !why.empty())
            throw platform::Failure("Cannot add " + file.string() + ": " + why +
                                    ". Nothing was added.");
        adding.push_back(*dos);
    }
    return adding;
}
