#pragma once

#include "platform/files/FileIdentity.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace platform {

class WorkProgress;

// A member of a zip archive, as the archive's listing gives it (libzip
// reads it; nothing of it is trusted).
struct ArchiveMember {
    std::size_t index = 0;
    std::string name;       // as stored, with '/' between folders
    std::uint64_t size = 0; // what it unpacks to, as the listing says
    std::uint64_t packed = 0;
    bool folder = false;
    bool link = false; // a symbolic link (Unix mode bits in its attributes)
    bool encrypted = false;
};

// Whether a file begins as a zip archive does ("PK\3\4", or "PK\5\6" for
// an empty one).
bool isZipArchive(const std::filesystem::path& file);
// The same of a file's first four bytes.
bool isZipArchiveHead(std::string_view head);

// The listing of an archive's bytes (the fuzz target's way in); a failure
// when they are no archive libzip can read.
std::vector<ArchiveMember> listArchiveBytes(std::string_view bytes);

// The most members an archive may have, counted from its listing before
// anything is read of them: a mod's archive has tens, and one of tens of
// thousands is made to flood the disk and the program.
inline constexpr std::uint64_t MaxMembers = 1000;

// The most an archive may unpack to, and the most a large member may
// unpack to for each byte it is packed in: beyond either, it is taken for
// an archive made to fill the disk.
inline constexpr std::uint64_t MaxUnpackedBytes = std::uint64_t(1) << 30;
inline constexpr std::uint64_t MaxPackingRatio = 100;
// Members smaller than this are not held to the ratio: a small file of
// zeros packs beyond it and harms no one.
inline constexpr std::uint64_t RatioCheckedFrom = 1024 * 1024;

// Why an archive is not unpacked, in a sentence, or empty when it may be:
// a member whose path leaves the folder it is unpacked in (an absolute
// path, a ".." part, a drive letter), a link, an encrypted member, more than
// MaxUnpackedBytes in all, a large member packed beyond MaxPackingRatio.
std::string whyNotUnpacked(const std::vector<ArchiveMember>& members);

// Where a member is unpacked below folder: its parts, '\\' read as '/'
// (see whyNotUnpacked for the names refused).
std::filesystem::path memberPlace(const std::filesystem::path& folder, const std::string& member);

// A zip archive opened once: what is hashed, listed and unpacked is the one
// file that was open, whatever is put at its name meanwhile. The file is
// opened without following a link at its name, and must be the file that
// was checked (by its device and inode); anything else is a failure.
class ArchiveFile {
public:
    ArchiveFile(const std::filesystem::path& path, const std::string& name,
                const struct stat& checked);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // The archive as the player knows it, and its size when opened.
    const std::string& name() const { return name_; }
    std::uint64_t size() const { return identity_.size; }
    // Which file it is, and whether it changed, as it was opened.
    const FileIdentity& identity() const { return identity_; }

    // The SHA-256 of its bytes, in lower-case hexadecimal; progress is told
    // of the bytes read, and a cancel is a Cancelled.
    std::string sha256(WorkProgress& progress) const;

    // Its listing; a failure that says why when it is no archive libzip can
    // read, or holds more than MaxMembers.
    std::vector<ArchiveMember> list() const;

    // Unpacks the members given into folder: into a new folder beside it
    // first, the player's alone, with a record of what it holds (see
    // UnpackedFolder), renamed into place once every member is whole, so
    // that a failure or a cancel leaves nothing half-unpacked. A folder
    // already at folder is replaced when replace is true, and kept
    // otherwise (unpacked meanwhile by another start of the launcher). A
    // member that unpacks to more than its listing said is a failure too.
    void unpack(const std::vector<ArchiveMember>& members, const std::filesystem::path& folder,
                bool replace, WorkProgress& progress) const;

private:
    int fd_ = -1;
    std::string name_;
    FileIdentity identity_;
};

// The SHA-256 of a file's bytes, in lower-case hexadecimal.
std::string fileSha256(const std::filesystem::path& file, const std::string& name);
// The same for the file open at fd, from its start (its offset is kept),
// progress told of the bytes read where given; a cancel is a Cancelled.
std::string descriptorSha256(int fd, const std::string& name, WorkProgress* progress);

} // namespace platform
