#include "platform/engines/IwadSearch.h"

#include "platform/dos/LetterCase.h"
#include "platform/engines/EngineData.h"
#include "platform/files/LookedFile.h"
#include "platform/files/TrustedPlace.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Adds a folder, made absolute: the engine runs in the game's folder.
void addFolder(std::vector<fs::path>& folders, const char* text) {
    if (!text || !*text)
        return;
    std::error_code ec;
    const fs::path absolute = fs::absolute(text, ec);
    folders.push_back(ec ? fs::path(text) : absolute.lexically_normal());
}

} // namespace

const std::vector<fs::path>& systemIwadFolders() {
    static const std::vector<fs::path> folders = {"/usr/local/share/games/doom",
                                                  "/usr/share/games/doom"};
    return folders;
}

std::vector<fs::path> iwadFolders(const fs::path& gameFolder,
                                  const std::vector<fs::path>& systemFolders) {
    std::vector<fs::path> folders{gameFolder};
    addFolder(folders, std::getenv("DOOMWADDIR"));
    if (const char* path = std::getenv("DOOMWADPATH"); path && *path) {
        const std::string text(path);
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find(':', start), text.size());
            addFolder(folders, text.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    if (const fs::path data = userDataFolder(); !data.empty())
        folders.push_back(data / "games" / "doom");
    folders.insert(folders.end(), systemFolders.begin(), systemFolders.end());
    return folders;
}

std::optional<fs::path> findIwad(const std::vector<std::string>& names,
                                 const std::vector<fs::path>& folders, std::string* passedOver) {
    for (const fs::path& folder : folders) {
        // Only the entries an IWAD's name can be are looked at: a game's
        // folder may hold thousands of demos and saves.
        std::vector<std::string> entries;
        const auto listed = lookedEntries(folder);
        for (const FolderEntry& entry : *listed) {
            struct stat st {};
            if (std::any_of(
                    names.begin(), names.end(),
                    [&](const std::string& name) { return sameIgnoringCase(entry.name, name); }) &&
                lookedStat(folder / entry.name, &st) == 0 && S_ISREG(st.st_mode))
                entries.push_back(entry.name);
        }
        std::sort(entries.begin(), entries.end());
        for (const std::string& name : names)
            for (const std::string& entry : entries) {
                if (!sameIgnoringCase(entry, name))
                    continue;
                // An IWAD another user could change or put there is not the player's.
                const auto open = openToOtherUsers(folder / entry);
                if (!open)
                    return folder / entry;
                if (passedOver && passedOver->empty())
                    *passedOver = open->text();
            }
    }
    return std::nullopt;
}

} // namespace platform
