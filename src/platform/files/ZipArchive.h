#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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

// The listing of a zip archive; a failure that says why when the file is
// no archive libzip can read. name is the archive as the player knows it.
std::vector<ArchiveMember> listArchive(const std::filesystem::path& archive,
                                       const std::string& name);
// The same, for an archive's bytes (the fuzz target's way in).
std::vector<ArchiveMember> listArchiveBytes(std::string_view bytes);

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

// Unpacks the members given into folder, which must not exist yet: into a
// new folder beside it first, the player's alone, renamed into place once
// every member is whole, so that a failure leaves nothing half-unpacked.
// A member that unpacks to more than its listing said is a failure too.
void unpackArchive(const std::filesystem::path& archive, const std::string& name,
                   const std::vector<ArchiveMember>& members, const std::filesystem::path& folder);

// The SHA-256 of a file's bytes, in lower-case hexadecimal.
std::string fileSha256(const std::filesystem::path& file, const std::string& name);

} // namespace platform
