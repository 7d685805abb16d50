#include "platform/engines/SaveHeader.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t descriptionSize = 24;
constexpr size_t versionSize = 16;
constexpr size_t levelAt = descriptionSize + versionSize;
// Enough for the longest header and the IWAD's path in an engine's own
// format.
constexpr size_t mostRead = 512;
// The most bytes of its own an engine's format may put before the level
// and after it, to leave room for the IWAD's path.
constexpr size_t mostOwnBytes = 64;

// Hexen's marker before its map and skill.
constexpr unsigned char hexenGameHeader[4] = {101, 0, 0, 0};

// The file name of the first line of a WAD list that ends in a zero byte
// within the bytes read; empty when it does not end there.
std::string firstWadName(const unsigned char* bytes, size_t size) {
    const auto* end = static_cast<const unsigned char*>(std::memchr(bytes, 0, size));
    if (!end)
        return {};
    std::string line(bytes, end);
    line = line.substr(0, line.find('\n'));
    return line.substr(line.rfind('/') == std::string::npos ? 0 : line.rfind('/') + 1);
}

} // namespace

std::optional<SaveHeader> readSaveHeader(const std::filesystem::path& file,
                                         const SaveFormat& engineFormat) {
    // Without blocking: a named pipe put where a save belongs must not
    // hold the window.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    unsigned char bytes[mostRead];
    size_t got = 0;
    while (got < mostRead) {
        const ssize_t n = ::read(fd, bytes + got, mostRead - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);

    SaveHeader header;
    auto versionIs = [&](const char* text) {
        return got >= levelAt && std::memcmp(bytes + descriptionSize, text, std::strlen(text)) == 0;
    };
    const bool own = engineFormat.version && *engineFormat.version &&
                     engineFormat.ownBytes <= mostOwnBytes &&
                     engineFormat.checksumBytes <= mostOwnBytes && versionIs(engineFormat.version);
    const bool doom = !own && versionIs("version "), hexen = !own && versionIs("HXS Ver ");
    const size_t ownLevelAt = levelAt + (own ? engineFormat.ownBytes : 0);
    const size_t ownWadsAt = ownLevelAt + 3 + (own ? engineFormat.checksumBytes : 0);
    const size_t need = doom ? levelAt + 3 : hexen ? levelAt : own ? ownLevelAt + 3 : 0;
    if (need == 0 || got < need)
        return header;
    for (size_t i = 0; i < descriptionSize && bytes[i] != 0; ++i)
        header.description += (bytes[i] >= 0x20 && bytes[i] < 0x7f) ? char(bytes[i]) : '?';
    header.readable = true;
    if (hexen) {
        // Without its marker the header is of another Hexen: the
        // description alone is told.
        if (got < levelAt + 6 || std::memcmp(bytes + levelAt, hexenGameHeader, 4) != 0)
            return header;
        header.map = bytes[levelAt + 4];
        header.skill = bytes[levelAt + 5];
        header.episode = 1;
    } else {
        const unsigned char* level = bytes + (own ? ownLevelAt : levelAt);
        header.skill = level[0];
        header.episode = level[1];
        header.map = level[2];
        if (own && engineFormat.namesWads && got > ownWadsAt)
            header.iwad = firstWadName(bytes + ownWadsAt, got - ownWadsAt);
    }
    header.hasLevel = true;
    header.readable = header.skill <= 4 && header.map >= 1;
    return header;
}

} // namespace platform
