#include "platform/files/RegularFile.h"

#include "platform/Failure.h"
#include "platform/files/LookedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::string describeFileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "something other than a file";
}

int openRegularFile(const fs::path& path, const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Failure("Cannot read " + name + ": " + std::strerror(errno) + ".");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            throw Failure("Cannot read " + name + ": it is a folder, not a file.");
        throw Failure("Cannot read " + name + ": it is " + describeFileKind(st.st_mode) +
                      ", not a regular file.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

FileHead fileHead(const fs::path& path) {
    const std::shared_ptr<const LookedFile> file = lookedFile(path);
    return {file->head().substr(0, 4), file->whyNot()};
}

int openCheckedFile(const fs::path& path, const std::string& name, const struct stat& checked) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ELOOP)
        throw Failure("Cannot read " + name + ": " + std::strerror(errno) + ".");
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != checked.st_dev ||
        st.st_ino != checked.st_ino) {
        if (fd >= 0)
            ::close(fd);
        throw Refusal("Cannot read " + name +
                      ": another file was put in its place while it was checked.");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

size_t readSome(int fd, char* into, size_t size, const std::string& name) {
    while (true) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0)
            return size_t(got);
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd);
            throw Failure("Cannot read " + name + ": " + std::strerror(error) + ".");
        }
    }
}

std::string readRegularFile(const fs::path& path, const std::string& name, size_t maxSize) {
    const int fd = openRegularFile(path, name);
    struct stat st {};
    ::fstat(fd, &st);
    if (size_t(st.st_size) > maxSize) {
        ::close(fd);
        throw Failure("Cannot read " + name + ": it is larger than " + std::to_string(maxSize) +
                      " bytes.");
    }
    std::string content;
    char buffer[8192];
    while (true) {
        const size_t got = readSome(fd, buffer, sizeof buffer, name);
        if (got == 0 || content.size() + got > maxSize)
            break;
        content.append(buffer, got);
    }
    ::close(fd);
    return content;
}

} // namespace platform
