/*
 * Tells whether a file is a WAD and reads the lump names from its directory. Both functions open
 * the file through openRegularFile, turn its Failure into a plain negative answer and close the
 * descriptor before returning. Sizes and offsets in the file are checked against its real length
 * before anything is allocated from them.
 */
#include "platform/engines/WadDirectory.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Each byte is widened first, as shifting a promoted int by 24 could reach its sign bit.
uint32_t little32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// Reads exactly size bytes at offset, or fails.
bool readAt(int fd, void* into, size_t size, off_t offset) {
    auto* out = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        // Zero means the file ended before size bytes were read, which counts as failure like an
        // error.
        if (got <= 0)
            return false;
        out += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

// The open WAD and its header, or -1 when the file is none.
int openWad(const std::filesystem::path& file, unsigned char (&header)[12]) {
    // On success the caller owns the descriptor and must close it.
    int fd = -1;
    try {
        fd = openRegularFile(file, file.string());
    } catch (const Failure&) {
        return -1;
    }
    if (!readAt(fd, header, sizeof header, 0) ||
        (std::memcmp(header, "IWAD", 4) != 0 && std::memcmp(header, "PWAD", 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool isWad(const std::filesystem::path& file) {
    int fd = -1;
    try {
        fd = openRegularFile(file, file.string());
    } catch (const Failure&) {
        return false;
    }
    char magic[4];
    const bool wad = readAt(fd, magic, sizeof magic, 0) &&
                     (std::memcmp(magic, "IWAD", 4) == 0 || std::memcmp(magic, "PWAD", 4) == 0);
    ::close(fd);
    return wad;
}

std::vector<std::string> wadLumpNames(const std::filesystem::path& file, std::size_t maxLumps) {
    unsigned char header[12];
    const int fd = openWad(file, header);
    if (fd < 0)
        return {};
    std::vector<std::string> names;
    struct stat st {};
    const uint64_t count = little32(header + 4), directory = little32(header + 8);
    // The sum is done in 64 bits, so the 32-bit header values cannot wrap it. Two lumps with the
    // directory at 12 need a file of at least 44 bytes.
    if (::fstat(fd, &st) == 0 && count <= maxLumps &&
        directory + count * 16 <= uint64_t(st.st_size)) {
        std::vector<unsigned char> entries(size_t(count) * 16);
        if (readAt(fd, entries.data(), entries.size(), off_t(directory)))
            for (size_t i = 0; i < count; ++i) {
                const char* name = reinterpret_cast<const char*>(&entries[i * 16 + 8]);
                // An entry is 16 bytes with the name in its last eight; a name of full length has
                // no ending zero, hence the bound.
                names.emplace_back(name, ::strnlen(name, 8));
            }
    }
    ::close(fd);
    return names;
}

} // namespace platform
