#pragma once

#include "platform/files/RegularFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// What sits at the place of a file the launcher writes. Others may share
// the folder (a group's game folder), so a link there is followed only when
// the link and the regular file it leads to both belong to the player, and
// nothing that is not a regular file is ever opened for writing.
struct FilePlace {
    enum class Kind {
        Missing,   // nothing: a new file is created there
        File,      // a regular file: a new one takes its place
        OwnLink,   // the player's link to the player's regular file: that file is replaced
        OtherLink, // any other link (someone else's, dangling, leading elsewhere than to a
                   // regular file of the player's): replaced by a file, never written through
        NotAFile   // a folder, named pipe, socket or device: refused
    };
    Kind kind = Kind::Missing;
    std::filesystem::path path;   // the place
    std::filesystem::path target; // where a new file goes: the place, or the file an own link
                                  // leads to
    std::string what;             // what a NotAFile is, for messages ("a named pipe (FIFO)")
    // The file that a new one replaces, for File and OwnLink.
    mode_t mode = 0;
    gid_t group = 0;
    uid_t owner = 0;
};

// Looks at a place without opening anything there.
FilePlace inspectPlace(const std::filesystem::path& path);

// Creates an empty file where nothing is; leaves a file or a link that is
// there as it is. A place that holds something other than a file is a
// Refusal. name is the file as the program knows it, for messages.
// Every file the launcher creates or replaces is writable by the player
// alone, whatever the umask or a default ACL of its folder says: at most
// 0644, and no ACL entries beyond its mode.
void createIfMissing(const std::filesystem::path& path, const std::string& name);

// Makes content the whole file at path: a new file is written beside the
// one it replaces (created exclusively, never through a link), flushed to
// disk, given the replaced file's permission bits (less any write bit for
// others) and group where that file was the player's own (else 0644 less
// the umask), and renamed into its
// place; then the folder is flushed. A failure leaves the old file
// whole. A place that holds something other than a file is a Refusal.
// With Flush::Later, nothing is flushed to disk yet: the caller passes the
// file written, which this returns, to flushToDisk once what waits for it
// (a program reading it) has started. Only a file made anew from what the
// launcher keeps elsewhere may wait so: after a crash in between it may be
// empty, never another file's bytes.
enum class Flush { Now, Later };
std::filesystem::path replaceFile(const std::filesystem::path& path, const std::string& name,
                                  std::string_view content, Flush flush = Flush::Now);
// Flushes a file replaced with Flush::Later, and its folder, to disk; a
// failure is not told (the file is made anew by the next launch).
void flushToDisk(const std::filesystem::path& file);

// Whether the player may create and replace files where the file at path
// goes: a question for its folder (or the folder of the file an own link
// leads to), tried for real, since permission bits do not tell everything
// (read-only mounts, immutable folders). Only a refusal (EACCES, EPERM,
// EROFS) says no; anything else is left for the real write to report.
bool mayReplace(const std::filesystem::path& path);

// Creates a new file, readable and writable by the player alone, holding
// content. Anything already at path (a file, a link) is a failure.
void createPrivateFile(const std::filesystem::path& path, std::string_view content);

// Creates a new file holding content where nothing is; returns false, and
// changes nothing, when anything is there already (a file, a link).
bool createNewFile(const std::filesystem::path& path, const std::string& name,
                   std::string_view content);
// The same, with at most the permission bits of most (a copy keeps no wider
// permissions than the file it copies).
bool createNewFile(const std::filesystem::path& path, const std::string& name,
                   std::string_view content, mode_t most);

// Why a folder is not closed to other users, or empty when it is: it must
// be a folder itself (not a link), belong to the player, and be writable
// by no one else.
std::string openToOthers(const std::filesystem::path& folder);

} // namespace platform
