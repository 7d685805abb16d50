#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The player's home: $HOME when it is an absolute path, otherwise the home
// the system has for the user; empty when there is none.
std::filesystem::path homeFolder();

// The player's own data folder: $XDG_DATA_HOME when it is an absolute
// path, otherwise ~/.local/share; empty when there is no home either.
std::filesystem::path userDataFolder();

// Where a native engine keeps its settings and saved games, by the name
// it keeps them under ("chocolate-doom", "woof"): a folder of that name in
// the player's data folder; empty when there is none.
std::filesystem::path engineDataFolder(const std::string& name);

} // namespace platform
