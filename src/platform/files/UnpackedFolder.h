#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct ArchiveMember;
class WorkProgress;

// An archive's members as they were unpacked into a folder of the
// launcher's own: what each unpacked to, by its name in the archive.
struct UnpackedMember {
    std::string name;
    std::uint64_t size = 0;
    std::string sha256;
};

// The record kept in each unpacked folder, beside the members: a name no
// mod file has (they end in .wad, .deh, .bex or .hhe).
inline constexpr const char* UnpackedRecordName = ".unpacked";

// The record's text: a line for each member, "SHA-256 SIZE NAME".
std::string unpackedRecordText(const std::vector<UnpackedMember>& members);

// Whether a folder holds what an archive's members unpack to: its record
// names each of them with the size the listing gives, and each file is a
// regular file there (no link) of that size and SHA-256. Anything else
// (no record, a member missing, changed or replaced) is false: the folder
// is then unpacked anew, never trusted. progress is told of the bytes read.
bool unpackedAsRecorded(const std::filesystem::path& folder,
                        const std::vector<ArchiveMember>& members, WorkProgress& progress);

// Removes what unpacks that were killed left in the folder archives are
// unpacked into: ".<hash>.new-<pid>" and ".<hash>.old-<pid>" folders of
// processes that are gone. What cannot be removed stays for another time.
void removeUnpackLeftovers(const std::filesystem::path& unpacked);

// The name of the folder an unpack builds in, or moves a folder it
// replaces to, beside folder: ".<name>.<what>-<this process>".
std::filesystem::path besideUnpacked(const std::filesystem::path& folder, const char* what);

} // namespace platform
