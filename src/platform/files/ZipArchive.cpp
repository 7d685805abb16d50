#include "platform/files/ZipArchive.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"

#include <QByteArrayView>
#include <QCryptographicHash>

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

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

std::string zipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Opens an archive file as libzip reads it: the file opened once, without
// blocking, and checked to be a regular file first.
Zip openZip(const fs::path& archive, const std::string& name) {
    const int fd = openRegularFile(archive, name);
    int code = 0;
    zip_t* opened = zip_fdopen(fd, ZIP_CHECKCONS, &code);
    if (!opened) {
        ::close(fd);
        throw Failure("Cannot read " + name + ": it is no zip archive Bolt Rig can read (" +
                      zipError(code) + ").");
    }
    return Zip(opened);
}

std::vector<ArchiveMember> membersOf(zip_t* archive) {
    std::vector<ArchiveMember> members;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            throw Failure(std::string("a member of it cannot be read (") + zip_strerror(archive) +
                          ")");
        ArchiveMember member;
        member.index = std::size_t(i);
        member.name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        member.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        member.packed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        member.folder = !member.name.empty() && member.name.back() == '/';
        member.encrypted =
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) ==
                0 &&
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
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part == ".." || (parts.empty() && part.find(':') != std::string::npos))
            return {};
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return {};
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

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

void unpackMember(zip_t* archive, const ArchiveMember& member, const fs::path& into,
                  const std::string& name) {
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
    const int fd =
        ::open(place.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
    zip_file_t* file = zip_fopen_index(archive, member.index, 0);
    if (!file) {
        ::close(fd);
        throw Failure("Cannot unpack " + what + ": " + zip_strerror(archive) + ".");
    }
    std::array<char, 64 * 1024> buffer;
    std::uint64_t total = 0;
    try {
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
            if (got < 0)
                throw Failure("Cannot unpack " + what + ": " + zip_file_strerror(file) + ".");
            if (got == 0)
                break;
            total += std::uint64_t(got);
            // An archive may say less than it holds.
            if (total > member.size)
                throw Failure("Cannot unpack " + name + ": " + member.name +
                              " unpacks to more than the archive says, as an archive made to "
                              "fill the disk does.");
            writeAll(fd, buffer.data(), size_t(got), what);
        }
        if (::fsync(fd) != 0)
            throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
    } catch (...) {
        zip_fclose(file);
        ::close(fd);
        throw;
    }
    zip_fclose(file);
    // Read by engines: the player's, readable as files the launcher makes are.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0)
        throw Failure("Cannot unpack " + what + ": " + std::strerror(errno) + ".");
}

} // namespace

bool isZipArchive(const fs::path& file) {
    std::string head;
    try {
        const int fd = openRegularFile(file, file.string());
        char bytes[4] = {};
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        if (got == 4)
            head.assign(bytes, 4);
    } catch (const Failure&) {
        return false;
    }
    return head == std::string("PK\3\4", 4) || head == std::string("PK\5\6", 4);
}

std::vector<ArchiveMember> listArchive(const fs::path& archive, const std::string& name) {
    const Zip zip = openZip(archive, name);
    try {
        return membersOf(zip.get());
    } catch (const Failure& failure) {
        throw Failure("Cannot read " + name + ": " + failure.what() + ".");
    }
}

std::vector<ArchiveMember> listArchiveBytes(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw Failure("no archive");
    }
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!opened) {
        zip_source_free(source);
        zip_error_fini(&error);
        throw Failure("no archive");
    }
    zip_error_fini(&error);
    const Zip zip(opened);
    return membersOf(zip.get());
}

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

void unpackArchive(const fs::path& archive, const std::string& name,
                   const std::vector<ArchiveMember>& members, const fs::path& folder) {
    const fs::path building = folder.parent_path() / ("." + folder.filename().string() + ".new-" +
                                                      std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(building, ec); // ours, of an earlier try of this process
    if (::mkdir(building.c_str(), 0700) != 0)
        throw Failure("Cannot unpack " + name + ": the folder " + building.string() +
                      " cannot be made: " + std::strerror(errno) + ".");
    try {
        const Zip zip = openZip(archive, name);
        for (const ArchiveMember& member : members)
            if (!member.folder)
                unpackMember(zip.get(), member, building, name);
        if (::rename(building.c_str(), folder.c_str()) != 0) {
            // Unpacked meanwhile by another start of the launcher: that one stays.
            if (errno != EEXIST && errno != ENOTEMPTY)
                throw Failure("Cannot unpack " + name + ": " + std::strerror(errno) + ".");
            fs::remove_all(building, ec);
        }
    } catch (...) {
        fs::remove_all(building, ec);
        throw;
    }
}

std::string fileSha256(const fs::path& file, const std::string& name) {
    const int fd = openRegularFile(file, name);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw Failure("Cannot read " + name + ": " + std::strerror(error) + ".");
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(buffer.data(), got));
    }
    ::close(fd);
    return hash.result().toHex().toStdString();
}

} // namespace platform
