#include "platform/engines/IwadSearch.h"

#include "platform/dos/LetterCase.h"
#include "platform/engines/EngineData.h"
#include "platform/files/TrustedPlace.h"

#include <algorithm>
#include <cstdlib>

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
        std::vector<std::string> entries;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fec;
            if (it->is_regular_file(fec))
                entries.push_back(it->path().filename().string());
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
