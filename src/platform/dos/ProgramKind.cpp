#include "platform/dos/ProgramKind.h"

#include "platform/dos/LetterCase.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool isMz(std::string_view head) {
    return head.size() >= 2 &&
           ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
}

constexpr size_t headerOffsetField = 0x3C;

// Reads up to size bytes at offset; fewer at the end of the file.
std::string readAt(int fd, off_t offset, size_t size) {
    std::string bytes(size, '\0');
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes.data() + got, size - got, offset + off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

ProgramKind classifyProgram(std::string_view head, std::string_view signature,
                            std::string_view name, bool executable) {
    if (executable && (head.substr(0, 4) == "\x7f"
                                            "ELF" ||
                       head.substr(0, 2) == "#!"))
        return ProgramKind::Native;
    if (isMz(head)) {
        if (signature == std::string_view("PE\0\0", 4))
            return ProgramKind::WindowsPe;
        return ProgramKind::Dos;
    }
    if (endsWithIgnoringCase(name, ".com") || endsWithIgnoringCase(name, ".exe"))
        return ProgramKind::Dos;
    return ProgramKind::NotAProgram;
}

std::optional<ProgramFile> examineProgram(const fs::path& file, const std::string& name) {
    // The links on the way are resolved first; the file itself is then
    // opened with O_NOFOLLOW, so a link put there meanwhile is refused.
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    if (ec) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
            return std::nullopt; // nothing there, or a link that leads nowhere
        throw Refusal(name + " cannot be looked at: " + ec.message() + ".");
    }
    const Descriptor in{::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return std::nullopt;
        throw Refusal(name + " cannot be opened: " + std::strerror(error) + ".");
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        throw Refusal(name + " cannot be looked at: " + std::strerror(errno) + ".");
    if (!S_ISREG(st.st_mode))
        throw Refusal(name + " is " + describeFileKind(st.st_mode) + ", not a program file (" +
                      real.string() + ").");

    ProgramFile program;
    const std::string head = readAt(in.fd, 0, 64);
    std::string signature;
    if (isMz(head) && head.size() >= headerOffsetField + 4) {
        uint32_t offset = 0;
        for (int i = 3; i >= 0; --i)
            offset = (offset << 8) | uint8_t(head[headerOffsetField + size_t(i)]);
        signature = readAt(in.fd, off_t(offset), 4);
    }
    const bool executable = (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    program.kind = classifyProgram(head, signature, file.filename().string(), executable);
    return program;
}

} // namespace platform
