/*
 * Reads zip archives through libzip: lists their members, judges from the list whether they may be
 * unpacked, and unpacks them into a folder that gets its final name only when complete. An
 * ArchiveFile holds one descriptor from construction to destruction, so hashing, listing and
 * unpacking read the same file. Callers list first, pass the result to whyNotUnpacked, and give
 * that same list to unpack, which relies on its indexes and sizes and does not repeat the
 * judgement. Calls into libzip go through a table of function pointers filled on first use.
 */
#include "platform/files/ZipArchive.h"

#include "platform/Failure.h"
#include "platform/RuntimeLibrary.h"
#include "platform/WorkProgress.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Sha256.h"
#include "platform/files/TextFile.h"
#include "platform/files/UnpackedFolder.h"

#include <zip.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// libzip, loaded the first time an archive is read: it brings OpenSSL's
// library and three compressors, which a start of the program that reads
// no archive does not pay for (a fifth of its start, 3 MiB).
struct ZipLibrary {
    // Set after the lookups below; zipLibrary hands the table out only when this is true.
    bool usable = false;
    // decltype takes just the signature from zip.h, so these fields need no linking against
    // libzip, and a pointer cannot drift from the declared parameters.
    decltype(&::zip_discard) discard = nullptr;
    decltype(&::zip_error_init) errorInit = nullptr;
    decltype(&::zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&::zip_error_strerror) errorText = nullptr;
    decltype(&::zip_error_fini) errorFini = nullptr;
    decltype(&::zip_fdopen) fdopen = nullptr;
    decltype(&::zip_get_num_entries) entries = nullptr;
    decltype(&::zip_stat_init) statInit = nullptr;
    decltype(&::zip_stat_index) statIndex = nullptr;
    decltype(&::zip_strerror) text = nullptr;
    decltype(&::zip_file_get_external_attributes) attributes = nullptr;
    decltype(&::zip_fopen_index) openIndex = nullptr;
    decltype(&::zip_fread) read = nullptr;
    decltype(&::zip_fclose) close = nullptr;
    decltype(&::zip_file_strerror) fileText = nullptr;
    decltype(&::zip_source_buffer_create) bufferSource = nullptr;
    decltype(&::zip_open_from_source) openSource = nullptr;
    decltype(&::zip_source_free) sourceFree = nullptr;
};

// The lambda runs on the first call only, even with several threads. Its outcome is kept: when
// libzip was not usable, later calls throw the same Failure without another attempt to load it.
const ZipLibrary& zipLibrary() {
    static const ZipLibrary library = [] {
        ZipLibrary loaded;
        RuntimeLibrary lib({"libzip.so.4", "libzip.so"});
        lib.find(loaded.discard, "zip_discard");
        lib.find(loaded.errorInit, "zip_error_init");
        lib.find(loaded.errorInitWithCode, "zip_error_init_with_code");
        lib.find(loaded.errorText, "zip_error_strerror");
        lib.find(loaded.errorFini, "zip_error_fini");
        lib.find(loaded.fdopen, "zip_fdopen");
        lib.find(loaded.entries, "zip_get_num_entries");
        lib.find(loaded.statInit, "zip_stat_init");
        lib.find(loaded.statIndex, "zip_stat_index");
        lib.find(loaded.text, "zip_strerror");
        lib.find(loaded.attributes, "zip_file_get_external_attributes");
        lib.find(loaded.openIndex, "zip_fopen_index");
        lib.find(loaded.read, "zip_fread");
        lib.find(loaded.close, "zip_fclose");
        lib.find(loaded.fileText, "zip_file_strerror");
        lib.find(loaded.bufferSource, "zip_source_buffer_create");
        lib.find(loaded.openSource, "zip_open_from_source");
        lib.find(loaded.sourceFree, "zip_source_free");
        loaded.usable = lib.usable();
        return loaded;
    }();
    if (!library.usable)
        throw Failure("Bolt Rig reads zip archives with libzip, which is not installed: "
                      "sudo apt-get install libzip4.");
    return library;
}

// An archive of more members than a mod's has, told before any is read.
struct TooManyMembers {
    // membersOf does not know the archive's name, so it throws this bare number and its callers
    // word the message.
    std::uint64_t count;
};

// zip_discard closes an archive without writing anything back, unlike zip_close, which suits
// archives that are only read.
struct ZipCloser {
    void operator()(zip_t* archive) const { zipLibrary().discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// The text belongs to the zip_error_t, so it is copied into a string before errorFini releases it.
std::string zipError(int code) {
    const ZipLibrary& lib = zipLibrary();
    zip_error_t error;
    lib.errorInitWithCode(&error, code);
    std::string text = lib.errorText(&error);
    lib.errorFini(&error);
    return text;
}

// The archive open at fd, as libzip reads it: from a descriptor of its
// own, so that what it reads is the file that was opened, never the name.
Zip openZip(int fd, const std::string& name) {
    const ZipLibrary& lib = zipLibrary();
    // libzip takes over the descriptor it opens successfully, so it gets a duplicate and fd stays
    // with the caller. The two share one file offset, which is why sha256Of reads by position.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        throw Failure("Cannot read " + name + ": " + std::strerror(errno) + ".");
    int code = 0;
    // ZIP_CHECKCONS asks for stricter checks of the archive's structure and fails when they do not
    // hold. After a failure the duplicate is still ours to close.
    zip_t* opened = lib.fdopen(own, ZIP_CHECKCONS, &code);
    if (!opened) {
        ::close(own);
        throw Failure("Cannot read " + name + ": it is no zip archive Bolt Rig can read (" +
                      zipError(code) + ").");
    }
    return Zip(opened);
}

std::vector<ArchiveMember> membersOf(zip_t* archive) {
    const ZipLibrary& lib = zipLibrary();
    std::vector<ArchiveMember> members;
    const zip_int64_t count = lib.entries(archive, 0);
    if (count > zip_int64_t(MaxMembers))
        throw TooManyMembers{std::uint64_t(count)};
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        lib.statInit(&st);
        if (lib.statIndex(archive, zip_uint64_t(i), 0, &st) != 0)
            throw Failure(std::string("a member of it cannot be read (") + lib.text(archive) + ")");
        ArchiveMember member;
        // unpackMember opens the member by this index, since a zip archive can hold one name
        // twice.
        member.index = std::size_t(i);
        // Only fields flagged in st.valid carry a meaning. An unknown size becomes 0, and
        // unpackMember then stops at the member's first byte; an unknown packed size becomes 0
        // too, which whyNotUnpacked refuses once the size reaches RatioCheckedFrom.
        member.name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        member.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        member.packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // Zip has no separate folder type that is used here: a trailing slash in the name marks
        // one.
        member.folder = !member.name.empty() && member.name.back() == '/';
        member.encrypted =
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Archives made on Unix keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000
        // shift down to 0xA1FF, octal 120777, which S_ISLNK recognises as a link. For other
        // systems those bits are not read as a mode.
        if (lib.attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            member.link = S_ISLNK(mode_t(attributes >> 16));
        members.push_back(std::move(member));
    }
    return members;
}

// A member's path as it is unpacked: its parts, or empty when it has one
// that would leave the folder or that no file can be named.
std::vector<std::string> partsOf(const std::string& stored) {
    std::string name = stored;
    for (char& c : name)
        if (c == '\\')
            c = '/'; // as some archivers of other systems write it
    if (name.empty() || name.front() == '/')
        return {};
    std::vector<std::string> parts;
    size_t start = 0;
    // Going up to size() itself covers the empty part after a trailing slash, which is then
    // dropped. "maps//./e1.wad" gives "maps" and "e1.wad"; "a/../b" gives an empty list, although
    // it would end inside the folder.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        // A colon matters only until a first part has been kept: "C:/x.wad" is refused,
        // "maps/a:b.wad" is not.
        if (part == ".." || (parts.empty() && part.find(':') != std::string::npos))
            return {};
        if (hasControlCharacter(part))
            return {};
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// write may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as a failure, which keeps the loop from spinning without progress.
void writeAll(int fd, const char* data, size_t size, const std::string& what) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
        data += written;
        size -= size_t(written);
    }
}

// What has been unpacked so far, for the progress told.
struct Unpacking {
    WorkProgress& progress;
    // Both cover all the members of one unpack, whereas the total inside unpackMember is that of a
    // single member.
    std::uint64_t done = 0, total = 0;
};

// Writes one member below into and returns its line for the record. The member must have passed
// whyNotUnpacked, because parts.back() needs at least one part. Parent folders are made on the
// way, and EEXIST accepts those an earlier member made. A failure leaves a partial file, which
// ArchiveFile::unpack removes along with the folder being built.
UnpackedMember unpackMember(zip_t* archive, const ArchiveMember& member, const fs::path& into,
                            const std::string& name, Unpacking& unpacking) {
    const ZipLibrary& lib = zipLibrary();
    fs::path place = into;
    const std::vector<std::string> parts = partsOf(member.name);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        place /= parts[i];
        if (::mkdir(place.c_str(), 0700) != 0 && errno != EEXIST)
            throw Failure("Cannot unpack " + name + ": the folder " + place.string() +
                          " cannot be made: " + std::strerror(errno) + ".");
    }
    place /= parts.back();
    const std::string what = member.name + " of " + name;
    // With O_EXCL, two members that lead to one path, such as "a.wad" and "./a.wad", make the
    // second fail instead of overwriting the first.
    const int fd =
        ::open(place.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
    zip_file_t* file = lib.openIndex(archive, member.index, 0);
    if (!file) {
        ::close(fd);
        throw Failure("Cannot unpack " + what + ": " + lib.text(archive) + ".");
    }
    Sha256 hash;
    std::array<char, 64 * 1024> buffer;
    std::uint64_t total = 0;
    try {
        for (;;) {
            const zip_int64_t got = lib.read(file, buffer.data(), buffer.size());
            if (got < 0)
                throw Failure("Cannot unpack " + what + ": " + lib.fileText(file) + ".");
            if (got == 0)
                break;
            // Counted and compared before the write, so no member puts more on the disk than its
            // listed size, and the limit whyNotUnpacked set on the sum holds for the real bytes as
            // well.
            total += std::uint64_t(got);
            // An archive may say less than it holds.
            if (total > member.size)
                throw Failure("Cannot unpack " + name + ": " + member.name +
                              " unpacks to more than the archive says, as an archive made to "
                              "fill the disk does.");
            writeAll(fd, buffer.data(), size_t(got), what);
            hash.add(buffer.data(), size_t(got));
            unpacking.done += std::uint64_t(got);
            if (!unpacking.progress.advance(unpacking.done, unpacking.total))
                throw Cancelled("Unpacking " + name +
                                " was cancelled: nothing of it was unpacked.");
        }
        // The bytes have to reach the disk before unpack renames the folder; otherwise a crash
        // could leave files cut short under the final name.
        if (::fsync(fd) != 0)
            throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
    } catch (...) {
        lib.close(file);
        ::close(fd);
        throw;
    }
    lib.close(file);
    // Read by engines: the player's, readable as files the launcher makes are.
    ::fchmod(fd, 0644);
    // The identity is taken after the last write and the fchmod, as both alter the file's times.
    // Taken earlier, it would no longer match and holds would have to hash the file again.
    // Renaming the folder later leaves the times of the files in it alone.
    struct stat made {};
    const bool known = ::fstat(fd, &made) == 0;
    if (::close(fd) != 0 || !known)
        throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
    return {member.name, total, hash.hex(), identityOf(made)};
}

// The SHA-256 of what fd holds from its start, read with pread so that
// whoever else reads it keeps their place.
std::string sha256Of(int fd, const std::string& name, WorkProgress* progress, std::uint64_t total) {
    Sha256 hash;
    std::array<char, 64 * 1024> buffer;
    std::uint64_t done = 0;
    for (;;) {
        // The offset is the number of bytes hashed so far, so a short read simply continues from
        // there.
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Failure("Cannot read " + name + ": " + std::strerror(errno) + ".");
        if (got == 0)
            break;
        hash.add(buffer.data(), size_t(got));
        done += std::uint64_t(got);
        // total serves only the progress; the end is where pread returns 0, so a total of 0 or one
        // out of date does not alter the hash.
        if (progress && !progress->advance(done, total))
            throw Cancelled("Reading " + name + " was cancelled.");
    }
    return hash.hex();
}

} // namespace

bool isZipArchive(const fs::path& file) {
    const FileHead head = fileHead(file);
    return head.whyNot.empty() && isZipArchiveHead(head.bytes);
}

// "PK\3\4" starts a member's header, and "PK\5\6" starts the end record, which comes first in an
// archive without members. The whole view is compared, so head must be exactly four bytes long.
bool isZipArchiveHead(std::string_view head) {
    return head == std::string_view("PK\3\4", 4) || head == std::string_view("PK\5\6", 4);
}

std::vector<ArchiveMember> listArchiveBytes(std::string_view bytes) {
    const ZipLibrary& lib = zipLibrary();
    zip_error_t error;
    lib.errorInit(&error);
    // The 0 tells libzip not to free the buffer. It is not copied either, so bytes must outlive
    // the open archive, which is closed when this function returns; the members returned hold
    // copies of their names.
    zip_source_t* source = lib.bufferSource(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        lib.errorFini(&error);
        throw Failure("no archive");
    }
    // An archive that opens takes ownership of source and frees it when discarded. Only after a
    // failure must source be freed here.
    zip_t* opened = lib.openSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        lib.sourceFree(source);
        lib.errorFini(&error);
        throw Failure("no archive");
    }
    lib.errorFini(&error);
    const Zip zip(opened);
    try {
        return membersOf(zip.get());
    } catch (const TooManyMembers&) {
        throw Failure("too many members");
    }
}

// An empty result means the members may be unpacked. Otherwise it is the first reason found,
// worded to be continued or embedded by the caller. Only the listing is consulted, so this costs
// no unpacking.
std::string whyNotUnpacked(const std::vector<ArchiveMember>& members) {
    std::uint64_t total = 0;
    for (const ArchiveMember& member : members) {
        const std::string named = "\"" + Failure::printable(member.name) + "\"";
        if (partsOf(member.name).empty())
            return "its member " + named +
                   " would be unpacked outside the folder it is unpacked in (an absolute path, "
                   "\"..\" or a drive), or has a name no file can have";
        if (member.link)
            return "its member " + named + " is a link, which could lead anywhere";
        if (member.encrypted)
            return "its member " + named + " is encrypted";
        // Testing packed for 0 first avoids a division by zero. The division drops the remainder,
        // so a member is refused from MaxPackingRatio + 1 times its packed size upwards.
        if (member.size >= RatioCheckedFrom &&
            (member.packed == 0 || member.size / member.packed > MaxPackingRatio))
            return "its member " + named + " unpacks to more than " +
                   std::to_string(MaxPackingRatio) +
                   " times what it is packed in, as an archive made to fill the disk does";
        total += member.size;
        if (total > MaxUnpackedBytes)
            return "it unpacks to more than 1 GiB";
    }
    return {};
}

// Uses partsOf just as unpackMember does, so unpackedAsRecorded looks for a file where it was put.
// A name partsOf refuses yields the folder itself.
fs::path memberPlace(const fs::path& folder, const std::string& member) {
    fs::path place = folder;
    for (const std::string& part : partsOf(member))
        place /= part;
    return place;
}

ArchiveFile::ArchiveFile(const fs::path& path, const std::string& name, const struct stat& checked)
    : name_(name) {
    try {
        fd_ = openCheckedFile(path, name, checked);
    } catch (const Refusal& refusal) {
        throw Refusal(std::string(refusal.what()) + " Nothing of it was unpacked.");
    }
    // Taken from the open descriptor, not from path, so the identity is that of the file the other
    // methods read, even if the name has since come to lead elsewhere.
    struct stat st {};
    ::fstat(fd_, &st);
    identity_ = identityOf(st);
}

ArchiveFile::~ArchiveFile() {
    ::close(fd_);
}

std::string ArchiveFile::sha256(WorkProgress& progress) const {
    return sha256Of(fd_, name_, &progress, identity_.size);
}

std::vector<ArchiveMember> ArchiveFile::list() const {
    // Kept outside the try: the Failure from openZip already names the archive and would otherwise
    // be wrapped a second time.
    const Zip zip = openZip(fd_, name_);
    try {
        return membersOf(zip.get());
    } catch (const TooManyMembers& many) {
        throw Failure("Cannot add " + name_ + ": it holds " + std::to_string(many.count) +
                      " members, and an archive of a mod may hold at most " +
                      std::to_string(MaxMembers) + ". Nothing of it was unpacked.");
    } catch (const Failure& failure) {
        throw Failure("Cannot read " + name_ + ": " + failure.what() + ".");
    }
}

// Builds everything in a folder beside the final one and renames it into place, so nobody finds a
// half-unpacked folder under the final name. Any exception, cancelling included, removes what was
// built. Folder members are not made for themselves: a folder appears only when a file lies in it.
void ArchiveFile::unpack(const std::vector<ArchiveMember>& members, const fs::path& folder,
                         bool replace, WorkProgress& progress) const {
    const fs::path building = besideUnpacked(folder, "new");
    std::error_code ec;
    fs::remove_all(building, ec); // ours, of an earlier try of this process
    if (::mkdir(building.c_str(), 0700) != 0)
        throw Failure("Cannot unpack " + name_ + ": the folder " + building.string() +
                      " cannot be made: " + std::strerror(errno) + ".");
    try {
        const Zip zip = openZip(fd_, name_);
        Unpacking unpacking{progress};
        for (const ArchiveMember& member : members)
            unpacking.total += member.folder ? 0 : member.size;
        std::vector<UnpackedMember> unpacked;
        for (const ArchiveMember& member : members)
            if (!member.folder)
                unpacked.push_back(unpackMember(zip.get(), member, building, name_, unpacking));
        // Written after the members, because it needs their hashes and identities, and before the
        // rename, because unpackedAsRecorded would reject files that no record names.
        createPrivateFile(building / UnpackedRecordName, unpackedRecordText(unpacked));
        // A folder that does not hold what was unpacked is moved aside first.
        const fs::path old = besideUnpacked(folder, "old");
        // rename can replace only an empty folder, so one left here under the same process number
        // would make the move below fail.
        fs::remove_all(old, ec);
        // ENOENT is accepted because a folder that has already gone leaves nothing to move aside.
        if (replace && ::rename(folder.c_str(), old.c_str()) != 0 && errno != ENOENT)
            throw Failure("Cannot unpack " + name_ + ": " + folder.string() +
                          " cannot be replaced: " + std::strerror(errno) + ".");
        if (::rename(building.c_str(), folder.c_str()) != 0) {
            // Unpacked meanwhile by another start of the launcher: that one stays.
            if (errno != EEXIST && errno != ENOTEMPTY)
                throw Failure("Cannot unpack " + name_ + ": " + std::strerror(errno) + ".");
            fs::remove_all(building, ec);
        }
        fs::remove_all(old, ec);
    } catch (...) {
        fs::remove_all(building, ec);
        throw;
    }
}

// fd stays open and its offset does not move. If fstat fails, progress is told a total of 0 and
// the hash is still computed.
std::string descriptorSha256(int fd, const std::string& name, WorkProgress* progress) {
    struct stat st {};
    return sha256Of(fd, name, progress, ::fstat(fd, &st) == 0 ? std::uint64_t(st.st_size) : 0);
}

// Opens and closes a descriptor of its own, on failure too. Without a WorkProgress it cannot be
// cancelled partway.
std::string fileSha256(const fs::path& file, const std::string& name) {
    const int fd = openRegularFile(file, name);
    try {
        std::string hash = sha256Of(fd, name, nullptr, 0);
        ::close(fd);
        return hash;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace platform
