#include "platform/engines/SaveHeader.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t descriptionSize = 24;
constexpr size_t versionSize = 16;
constexpr size_t headerSize = descriptionSize + versionSize + 3;

} // namespace

std::optional<SaveHeader> readSaveHeader(const std::filesystem::path& file) {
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
    unsigned char bytes[headerSize];
    size_t got = 0;
    while (got < headerSize) {
        const ssize_t n = ::read(fd, bytes + got, headerSize - got);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);

    SaveHeader header;
    if (got < headerSize)
        return header;
    auto versionIs = [&bytes](const char* text) {
        return std::memcmp(bytes + descriptionSize, text, std::strlen(text)) == 0;
    };
    const bool doom = versionIs("version ");
    if (!doom && !versionIs("HXS Ver "))
        return header;
    for (size_t i = 0; i < descriptionSize && bytes[i] != 0; ++i)
        header.description += (bytes[i] >= 0x20 && bytes[i] < 0x7f) ? char(bytes[i]) : '?';
    header.readable = true;
    if (!doom)
        return header;
    const unsigned char* after = bytes + descriptionSize + versionSize;
    header.skill = after[0];
    header.episode = after[1];
    header.map = after[2];
    header.hasLevel = true;
    header.readable = header.skill <= 4 && header.map >= 1;
    return header;
}

} // namespace platform
