#include "platform/engines/EngineSearch.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::vector<fs::path> systemEngineFolders() {
    return {"/usr/games"};
}

std::vector<fs::path> engineSearchFolders(const std::vector<fs::path>& systemFolders) {
    std::vector<fs::path> folders;
    auto add = [&folders](const fs::path& folder) {
        // A relative PATH entry means the current folder, which is no place
        // to find a program to keep.
        if (folder.is_absolute() &&
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    for (const fs::path& folder : systemFolders)
        add(folder);
    if (const char* path = std::getenv("PATH")) {
        std::string_view rest = path;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            add(fs::path(std::string(rest.substr(0, colon))).lexically_normal());
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return folders;
}

std::vector<fs::path> findProgramIn(const std::string& name, const std::vector<fs::path>& folders) {
    std::vector<fs::path> found;
    if (name.empty() || name.find('/') != std::string::npos)
        return found;
    for (const fs::path& folder : folders) {
        const fs::path candidate = folder / name;
        std::error_code ec;
        const fs::file_status status = fs::status(candidate, ec);
        if (ec || !fs::is_regular_file(status))
            continue;
        if (::access(candidate.c_str(), X_OK) != 0)
            continue;
        found.push_back(candidate);
    }
    return found;
}

} // namespace platform
