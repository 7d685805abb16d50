/*
 * Lets a folder unpacked earlier be used again without unpacking it and, where possible, without
 * reading it. Two text files carry the knowledge from one run to the next: a record inside each
 * unpacked folder, read by unpackedAsRecorded, and a list of archive hashes one folder up, read by
 * knownArchiveHash and rewritten by keepArchiveHash. Both tie a SHA-256 to a file's identity, so a
 * file whose identity still matches needs no hashing. The rest names the temporary folders beside
 * an unpacked one and clears those whose process has ended.
 */
#include "platform/files/UnpackedFolder.h"

#include "platform/Failure.h"
#include "platform/WorkProgress.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Sha256.h"
#include "platform/files/ZipArchive.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A record names a thousand members at most, each in a line; the archives'
// hashes are kept for as many archives.
constexpr size_t maxRecordSize = 1024 * 1024;
// The archive being added counts too, so a full list carries over 999 older lines.
constexpr size_t maxArchivesKept = 1000;
// Where the archives' hashes are kept in the folder they are unpacked into:
// a name no archive's folder has (those are 64 hexadecimal digits).
constexpr const char* ArchiveHashesName = ".archives";

// The member's name is not here: it is the key of the map readRecord returns.
struct Recorded {
    std::uint64_t size = 0;
    std::string sha256;
    FileIdentity file;
};

// A file's identity as a line of a record or of the archives' hashes
// writes it: five numbers.
bool readIdentity(std::istringstream& words, FileIdentity& identity) {
    // The order is that of identityText, and the two must change together. A number that is
    // missing or malformed fails the stream, and with it the result.
    return bool(words >> identity.device >> identity.inode >> identity.size >> identity.modified >>
                identity.changed);
}

std::string identityText(const FileIdentity& identity) {
    return std::to_string(identity.device) + " " + std::to_string(identity.inode) + " " +
           std::to_string(identity.size) + " " + std::to_string(identity.modified) + " " +
           std::to_string(identity.changed);
}

// A record that cannot be read gives an empty map, so each file looked up in it counts as missing.
// A line that does not parse is skipped, and of two lines with one name the later stands.
std::map<std::string, Recorded> readRecord(const fs::path& folder) {
    std::map<std::string, Recorded> recorded;
    std::string text;
    try {
        text = readRegularFile(folder / UnpackedRecordName, UnpackedRecordName, maxRecordSize);
    } catch (const Failure&) {
        return recorded;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        Recorded member;
        std::string name;
        // The name comes last and runs to the end of the line, so it may hold spaces; get() takes
        // only the one space that separates it. An empty name fails getline, which drops the line.
        if (words >> member.sha256 >> member.size && readIdentity(words, member.file) &&
            words.get() == ' ' && std::getline(words, name))
            recorded[name] = member;
    }
    return recorded;
}

// Whether the file at place is a regular file (no link) of that size and
// SHA-256; done counts the bytes read, for progress.
bool holds(const fs::path& place, const Recorded& recorded, WorkProgress& progress,
           std::uint64_t& done, std::uint64_t total) {
    // O_NOFOLLOW fails on a link at the place itself, and O_NONBLOCK keeps a named pipe there from
    // blocking the open. Type, size and bytes are then all taken from this descriptor, so they
    // belong to one file.
    const int fd = ::open(place.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        std::uint64_t(st.st_size) != recorded.size) {
        ::close(fd);
        return false;
    }
    // The file that was unpacked, unchanged since: its bytes need no read.
    if (identityOf(st) == recorded.file) {
        ::close(fd);
        return true;
    }
    Sha256 hash;
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            if (got < 0)
                return false;
            break;
        }
        hash.add(buffer.data(), size_t(got));
        // The count is the caller's and runs on from member to member. Those accepted by identity
        // add nothing, so it can end below total.
        done += std::uint64_t(got);
        if (!progress.advance(done, total)) {
            ::close(fd);
            throw Cancelled("Reading " + place.string() + " was cancelled.");
        }
    }
    return hash.hex() == recorded.sha256;
}

// The process that an unpack's folder beside the others was made by, or 0
// for a name no unpack gives.
pid_t unpackerOf(const std::string& name) {
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const size_t dash = name.rfind('-');
    // One to nine digits may follow the last dash, so the number fits pid_t. In ".ab12.new-4242"
    // the dash is at 9, what becomes ".ab12.new" and the result is 4242; ".ab12.tmp-4242" gives 0.
    if (dash == std::string::npos || dash + 1 == name.size() ||
        name.find_first_not_of("0123456789", dash + 1) != std::string::npos ||
        name.size() - dash > 10)
        return 0;
    const std::string what = name.substr(0, dash);
    if (!what.ends_with(".new") && !what.ends_with(".old"))
        return 0;
    return pid_t(std::stol(name.substr(dash + 1)));
}

} // namespace

// A line holds two sizes, the member's and the one within the identity; readRecord expects both,
// in this order.
std::string unpackedRecordText(const std::vector<UnpackedMember>& members) {
    std::string text;
    for (const UnpackedMember& member : members)
        text += member.sha256 + " " + std::to_string(member.size) + " " +
                identityText(member.file) + " " + member.name + "\n";
    return text;
}

// A line whose hash is not 64 lowercase hexadecimal digits is passed over and the search goes on.
std::optional<std::string> knownArchiveHash(const fs::path& unpacked, const FileIdentity& archive) {
    std::string text;
    try {
        text = readRegularFile(unpacked / ArchiveHashesName, ArchiveHashesName, maxRecordSize);
    } catch (const Failure&) {
        return std::nullopt;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        FileIdentity identity;
        std::string sha;
        if (readIdentity(words, identity) && words >> sha && identity == archive &&
            sha.size() == 64 && sha.find_first_not_of("0123456789abcdef") == std::string::npos)
            return sha;
    }
    return std::nullopt;
}

// The new line goes first and the others keep their order, so at the limit those added longest ago
// drop off the end. An earlier line for the same identity is left out.
void keepArchiveHash(const fs::path& unpacked, const FileIdentity& archive,
                     const std::string& sha256) {
    std::vector<std::string> kept{identityText(archive) + " " + sha256};
    try {
        std::istringstream lines(
            readRegularFile(unpacked / ArchiveHashesName, ArchiveHashesName, maxRecordSize));
        for (std::string line; std::getline(lines, line) && kept.size() < maxArchivesKept;) {
            std::istringstream words(line);
            FileIdentity identity;
            if (readIdentity(words, identity) && identity != archive)
                kept.push_back(line);
        }
    } catch (const Failure&) {
        // None kept yet, or none that can be read: this one alone.
    }
    std::string text;
    for (const std::string& line : kept)
        text += line + "\n";
    try {
        replaceFile(unpacked / ArchiveHashesName, ArchiveHashesName, text);
    } catch (const Failure&) {
        // The next add reads the archive again.
    }
}

bool unpackedAsRecorded(const fs::path& folder, const std::vector<ArchiveMember>& members,
                        WorkProgress& progress) {
    const std::map<std::string, Recorded> recorded = readRecord(folder);
    std::uint64_t total = 0, done = 0;
    for (const ArchiveMember& member : members)
        total += member.folder ? 0 : member.size;
    for (const ArchiveMember& member : members) {
        if (member.folder)
            continue;
        const auto it = recorded.find(member.name);
        // The record is compared with the listing before the file is opened, and the first
        // mismatch settles the answer.
        if (it == recorded.end() || it->second.size != member.size ||
            !holds(memberPlace(folder, member.name), it->second, progress, done, total))
            return false;
    }
    return true;
}

void removeUnpackLeftovers(const fs::path& unpacked) {
    DIR* folder = ::opendir(unpacked.c_str());
    if (!folder)
        return;
    // Names are gathered first and removed after closing, since POSIX leaves open whether readdir
    // returns entries removed during the scan.
    std::vector<fs::path> gone;
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t unpacker = unpackerOf(entry->d_name);
        // Signal 0 is never delivered; it only asks whether the process exists. Only ESRCH means
        // gone, as EPERM comes from a live process of another user. Zero must be kept out because
        // kill would take it as the caller's own process group.
        if (unpacker > 0 && unpacker != ::getpid() && ::kill(unpacker, 0) != 0 && errno == ESRCH)
            gone.push_back(unpacked / entry->d_name);
    }
    ::closedir(folder);
    for (const fs::path& leftover : gone) {
        std::error_code ec;
        fs::remove_all(leftover, ec);
    }
}

// The shared parent lets ArchiveFile::unpack rename between the two names. unpackerOf parses this
// form, so both must change together: /u/ab12 with "new" in process 42 gives /u/.ab12.new-42.
fs::path besideUnpacked(const fs::path& folder, const char* what) {
    return folder.parent_path() /
           ("." + folder.filename().string() + "." + what + "-" + std::to_string(::getpid()));
}

} // namespace platform
