#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

// How another user could change what is at a place: which file or folder,
// why, and what the player can do about it.
struct OpenPlace {
    std::filesystem::path place; // the file, link or folder another user can change
    std::string why;             // "it belongs to user 65534 (nobody)", ...
    std::string mend;            // a sentence: what to do

    // "<place> can be changed by another user: <why>. <mend>"
    std::string text() const;
};

// Whether a user other than the player (and root) can change what a path
// leads to: the file or folder itself, every link on the way and every
// folder above them. Each must belong to the player or root, and no folder
// on the way may be written by others, unless it has the sticky bit and the
// entry in it belongs to the player or root (a group of the player's own,
// of which no one else is a member, is not "others"). Nothing at the path
// is fine, when the folder it would be made in passes. This is the rule of
// OpenSSH's StrictModes and of git's safe.directory, and it is what decides
// what the launcher reads and starts.
std::optional<OpenPlace> openToOtherUsers(const std::filesystem::path& path, uid_t player);
std::optional<OpenPlace> openToOtherUsers(const std::filesystem::path& path);

// The same for writing a file: what matters is the folder the new file is
// made in (see replaceFile), which is the file's own folder, or the folder
// of the player's own file that the player's own link at the place leads to.
// Whatever another user left at the place itself is replaced, never used.
std::optional<OpenPlace> openToOtherUsersForWriting(const std::filesystem::path& file);

} // namespace platform
