#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The folders a native engine's IWAD is looked for in, in order: the game's
// folder, $DOOMWADDIR, each folder of $DOOMWADPATH (colon-separated),
// $XDG_DATA_HOME/games/doom (~/.local/share/games/doom when unset), then the
// system's folders (/usr/local/share/games/doom, /usr/share/games/doom).
std::vector<std::filesystem::path>
iwadFolders(const std::filesystem::path& gameFolder,
            const std::vector<std::filesystem::path>& systemFolders);

// The system's own IWAD folders.
const std::vector<std::filesystem::path>& systemIwadFolders();

// The first IWAD found: folder by folder, and in each folder the first of
// names (in their order) that a regular file there carries, letter case
// aside. Where several files match one name, the first in byte order that
// no other user can change wins (see openToOtherUsers); one that another
// user can change is passed over, and passedOver, when given, gets why
// for the first of them.
std::optional<std::filesystem::path> findIwad(const std::vector<std::string>& names,
                                              const std::vector<std::filesystem::path>& folders,
                                              std::string* passedOver = nullptr);

} // namespace platform
