#include "platform/engines/WadDirectory.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RegularFile.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

uint32_t little32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// Reads exactly size bytes at offset, or fails.
bool readAt(int fd, void* into, size_t size, off_t offset) {
    auto* out = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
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
    const FileHead head = fileHead(file);
    return head.whyNot.empty() && isWadHead(head.bytes);
}

bool isWadHead(std::string_view head) {
    return head == "IWAD" || head == "PWAD";
}

namespace {

struct Lump {
    std::string name;
    uint32_t offset;
    uint32_t size;
};

// The directory of the open WAD, bounded; nothing when it does not fit.
std::optional<std::vector<Lump>> directoryOf(int fd, const unsigned char (&header)[12],
                                             std::size_t maxLumps, off_t& fileSize) {
    struct stat st {};
    const uint64_t count = little32(header + 4), directory = little32(header + 8);
    if (::fstat(fd, &st) != 0 || count > maxLumps || directory + count * 16 > uint64_t(st.st_size))
        return std::nullopt;
    fileSize = st.st_size;
    std::vector<unsigned char> entries(size_t(count) * 16);
    if (!readAt(fd, entries.data(), entries.size(), off_t(directory)))
        return std::nullopt;
    std::vector<Lump> lumps;
    lumps.reserve(size_t(count));
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = &entries[i * 16];
        const char* name = reinterpret_cast<const char*>(entry + 8);
        lumps.push_back(
            {std::string(name, ::strnlen(name, 8)), little32(entry), little32(entry + 4)});
    }
    return lumps;
}

} // namespace

std::vector<std::string> wadLumpNames(const std::filesystem::path& file, std::size_t maxLumps) {
    unsigned char header[12];
    const int fd = openWad(file, header);
    if (fd < 0)
        return {};
    std::vector<std::string> names;
    off_t size = 0;
    if (const auto lumps = directoryOf(fd, header, maxLumps, size))
        for (const Lump& lump : *lumps)
            names.push_back(lump.name);
    ::close(fd);
    return names;
}

bool isMapName(const std::string& name) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (name.size() == 4)
        return name[0] == 'E' && digit(name[1]) && name[2] == 'M' && digit(name[3]);
    return name.size() == 5 && name.compare(0, 3, "MAP") == 0 && digit(name[3]) && digit(name[4]);
}

std::optional<WadMaps> readWadMaps(const std::filesystem::path& file, std::size_t maxLumps) {
    unsigned char header[12];
    const int fd = openWad(file, header);
    if (fd < 0)
        return std::nullopt;
    off_t fileSize = 0;
    const auto lumps = directoryOf(fd, header, maxLumps, fileSize);
    if (!lumps) {
        ::close(fd);
        return std::nullopt;
    }
    WadMaps maps;
    auto text = [&](const Lump& lump, std::string& into) {
        if (lump.size > maxInfoSize || uint64_t(lump.offset) + lump.size > uint64_t(fileSize))
            return;
        std::string bytes(lump.size, '\0');
        if (readAt(fd, bytes.data(), bytes.size(), off_t(lump.offset)))
            into = std::move(bytes);
    };
    for (size_t i = 0; i < lumps->size(); ++i) {
        const Lump& lump = (*lumps)[i];
        if (isMapName(lump.name) && i + 1 < lumps->size() && (*lumps)[i + 1].name == "THINGS")
            maps.maps.push_back(lump.name);
        else if (lump.name == "MAPINFO")
            text(lump, maps.mapinfo);
        else if (lump.name == "UMAPINFO")
            text(lump, maps.umapinfo);
        else if (lump.name == "DEHACKED")
            maps.hasDehacked = true;
    }
    ::close(fd);
    return maps;
}

} // namespace platform
