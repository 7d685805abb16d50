#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The private folder for the files the launcher makes for started programs
// (a DOSBox configuration) and for its running copy's socket:
// $XDG_RUNTIME_DIR/boltrig, else the prefix's "run" folder, each used only
// when it and the folder holding it belong to the player and no one else
// may write them. A Refusal names both when neither may be used. Unless
// make, a folder that is not there is not made (it is made when a file
// goes in it).
std::filesystem::path privateFolder(const std::filesystem::path& prefix, bool make = true);

// Makes a folder of the launcher's own, in the prefix, where it is
// missing: the player's alone, whatever the umask. One that others may add
// to is a Failure; what begins its message, saying what the folder is for.
void makeOwnFolder(const std::filesystem::path& folder, const std::string& what);

// Writes a new file into a private folder, readable by the player alone,
// named after its kind ("dosbox") and unique to this launch, and clears
// out those of earlier days.
std::filesystem::path writePrivateFile(const std::filesystem::path& folder, const char* kind,
                                       const char* extension, std::string_view content);

} // namespace platform
