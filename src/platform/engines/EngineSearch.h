#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Where this system keeps the engines its packages install: Debian's games
// folder.
std::vector<std::filesystem::path> systemEngineFolders();

// The folders an engine is looked for in: the system's folders, then each
// absolute folder of PATH, in order and each once.
std::vector<std::filesystem::path>
engineSearchFolders(const std::vector<std::filesystem::path>& systemFolders);

// Every program of that name in folders, in their order: a file, or a link
// to one, that this user may run.
std::vector<std::filesystem::path> findProgramIn(const std::string& name,
                                                 const std::vector<std::filesystem::path>& folders);

} // namespace platform
