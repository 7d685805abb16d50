#pragma once

#include "platform/files/FileIdentity.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ArchiveMember;
class WorkProgress;

// An archive's members as they were unpacked into a folder of the
// launcher's own: what each unpacked to, by its name in the archive, and
// the identity of the file it was unpacked as.
struct UnpackedMember {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;
    FileIdentity file;
};

// The record kept in each unpacked folder, beside the members: a name no
// mod file has (they end in .wad, .deh, .bex or .hhe).
inline constexpr const char* UnpackedRecordName = ".unpacked";

// The record's text: a line for each member, "SHA-256 SIZE DEVICE INODE
// MODIFIED CHANGED NAME".
std::string unpackedRecordText(const std::vector<UnpackedMember>& members);

// Whether a folder holds what an archive's members unpack to: its record
// names each of them with the size the listing gives, and each file is a
// regular file there (no link) of the identity recorded, or else of that
// size and SHA-256 (read again). Anything else (no record, a member
// missing, changed or replaced) is false: the folder is then unpacked anew,
// never trusted. progress is told of the bytes read.
bool unpackedAsRecorded(const std::filesystem::path& folder,
                        const std::vector<ArchiveMember>& members, WorkProgress& progress);

// The SHA-256 of an archive of that identity, as kept in the folder
// archives are unpacked into, so that an archive added again is not read
// again; nothing when none is kept.
std::optional<std::string> knownArchiveHash(const std::filesystem::path& unpacked,
                                            const FileIdentity& archive);
// Keeps it there, with those of the last thousand archives; a failure to
// write it changes nothing but the time the next add takes.
void keepArchiveHash(const std::filesystem::path& unpacked, const FileIdentity& archive,
                     const std::string& sha256);

// Removes what unpacks that were killed left in the folder archives are
// unpacked into: ".<hash>.new-<pid>" and ".<hash>.old-<pid>" folders of
// processes that are gone. What cannot be removed stays for another time.
void removeUnpackLeftovers(const std::filesystem::path& unpacked);

// The name of the folder an unpack builds in, or moves a folder it
// replaces to, beside folder: ".<name>.<what>-<this process>".
std::filesystem::path besideUnpacked(const std::filesystem::path& folder, const char* what);

} // namespace platform
