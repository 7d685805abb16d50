#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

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
// folder above them. Each must belong to the player or root; no one else
// may write the file itself; and no folder on the way may be written by
// others, unless it has the sticky bit and the entry in it belongs to the
// player or root. Who may write is read as the kernel enforces it: the
// group and other write bits (a group of the player's own, of which no one
// else is a member, is not "others"), and the ACL where there is one, whose
// named users and groups may write within its mask. Nothing at the path is
// fine, when the folder it would be made in passes. This is the rule of
// OpenSSH's StrictModes and of git's safe.directory, and it is what decides
// what the launcher reads and starts. reached, when given, gets the lstat of
// the entry the path leads to (left as it is when nothing is there).
std::optional<OpenPlace> openToOtherUsers(const std::filesystem::path& path, uid_t player,
                                          struct stat* reached = nullptr);
std::optional<OpenPlace> openToOtherUsers(const std::filesystem::path& path);

// Whether another user may add entries to a folder: the folder must pass
// the rule, and no one else may write it, sticky or not (in a sticky folder
// others cannot replace the player's files, but can put theirs beside them).
std::optional<OpenPlace> othersMayAddTo(const std::filesystem::path& folder, uid_t player);

// The same for writing a file: what matters is the folder the new file is
// made in (see replaceFile), which is the file's own folder, or the folder
// of the player's own file that the player's own link at the place leads to.
// Whatever another user left at the place itself is replaced, never used.
std::optional<OpenPlace> openToOtherUsersForWriting(const std::filesystem::path& file);

// The user this program runs as (its effective user id), asked of the
// system once: every check of a plan asks it.
uid_t thePlayer();

// "user 1001 (alice)": a user as messages name them.
std::string userName(uid_t uid);

// "It belongs to user 1001 (alice). " for a file (a link followed) that
// belongs to neither the player nor root; empty otherwise.
std::string othersOwnership(const std::filesystem::path& file);

// An entry of folder named name, letter case aside, that belongs to
// neither the player nor root, and its owner; nothing when there is none.
// DOS names know no case: a DOS program may be given any of them.
std::optional<std::pair<std::filesystem::path, uid_t>>
otherUsersFile(const std::filesystem::path& folder, const std::string& name, uid_t player);
// The same for the one entry at a path, its letter case as it stands: for
// a file only a host program opens, by that path.
std::optional<uid_t> otherUsersEntry(const std::filesystem::path& entry, uid_t player);

} // namespace platform
