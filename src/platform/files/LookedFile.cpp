#include "platform/files/LookedFile.h"

#include "platform/Failure.h"
#include "platform/files/LookOnce.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Descriptors a scope keeps open at most, folders and files together; past
// them, a file is opened again for each read, and checked to be the same.
constexpr int maxKept = 256;
thread_local int kept = 0;

// A kept descriptor, closed with the scope's answers.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened) : fd(opened) {
        if (fd >= 0)
            ++kept;
    }
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
            --kept;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Whether a path can be walked a name at a time from "/": absolute, and
// no "." or ".." whose meaning depends on the links on the way, nor a
// slash at its end (which follows a link at its last name). Read from its
// text: a plan asks it of every path it looks at.
bool walkable(const fs::path& path) {
    const std::string& text = path.native();
    if (text.empty() || text[0] != '/' || (text.size() > 1 && text.back() == '/'))
        return false;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('/', at + 1), text.size());
        const std::string_view name(text.data() + at + 1, end - at - 1);
        if (name == "." || name == "..")
            return false;
        at = end;
    }
    return true;
}

// A walkable path's folder and last name, from its text: "" for the root.
std::pair<std::string, std::string> folderAndName(const std::string& text) {
    size_t end = text.size();
    while (end > 1 && text[end - 1] == '/')
        --end;
    const size_t slash = text.rfind('/', end - 1);
    std::string folder = text.substr(0, slash == 0 ? 1 : slash);
    return {std::move(folder), text.substr(slash + 1, end - slash - 1)};
}

// The descriptor of a folder (O_PATH), opened from its parent's: -1 when
// it cannot be opened, or is not kept. A link at its name is followed, as
// a path's walk does, and opened without O_NOFOLLOW only then.
int folderDescriptor(const fs::path& folder) {
    if (!looked::inScope() || !walkable(folder))
        return -1;
    const auto descriptor =
        lookOnce<std::shared_ptr<Descriptor>>("folder descriptor", {folder.native()}, [&] {
            if (kept >= maxKept)
                return std::make_shared<Descriptor>(-1);
            const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
            const auto [above, name] = folderAndName(folder.native());
            if (name.empty())
                return std::make_shared<Descriptor>(::open(folder.c_str(), flags));
            const int parent = folderDescriptor(above);
            if (parent < 0)
                return std::make_shared<Descriptor>(::open(folder.c_str(), flags));
            int fd = ::openat(parent, name.c_str(), flags | O_NOFOLLOW);
            if (fd < 0 && (errno == ENOTDIR || errno == ELOOP))
                fd = ::openat(parent, name.c_str(), flags);
            return std::make_shared<Descriptor>(fd);
        });
    return descriptor->fd;
}

// The folder descriptor and name to look at path from, or (AT_FDCWD, path).
std::pair<int, std::string> lookFrom(const fs::path& path) {
    if (looked::inScope() && walkable(path)) {
        auto [folder, name] = folderAndName(path.native());
        if (!name.empty())
            if (const int descriptor = folderDescriptor(folder); descriptor >= 0)
                return {descriptor, std::move(name)};
    }
    return {AT_FDCWD, path.string()};
}

using StatAnswer = std::pair<int, struct stat>; // 0 or the errno, and what was said

int answered(const StatAnswer& answer, struct stat* st) {
    if (answer.first != 0) {
        errno = answer.first;
        return -1;
    }
    *st = answer.second;
    return 0;
}

// Reads exactly size bytes at offset.
bool readExactly(int fd, void* into, size_t size, off_t offset) {
    auto* out = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

// Opens path for reading, from its folder's descriptor, following a link
// at its name only when lstat said it was one. Without blocking: what is
// there may have become a pipe since.
int openAsLooked(const fs::path& path, bool link) {
    if (link)
        return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const auto [from, name] = lookFrom(path);
    return ::openat(from, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Why what has this mode is no file to read, as openRegularFile says it.
std::string notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file.";
    return "it is " + describeFileKind(mode) + ", not a regular file.";
}

} // namespace

int lookedLstat(const fs::path& path, struct stat* st) {
    return answered(lookOnce<StatAnswer>("lstat", {path.native()},
                                         [&] {
                                             struct stat got {};
                                             const auto [from, name] = lookFrom(path);
                                             const int said = ::fstatat(from, name.c_str(), &got,
                                                                        AT_SYMLINK_NOFOLLOW);
                                             return StatAnswer{said == 0 ? 0 : errno, got};
                                         }),
                    st);
}

int lookedStat(const fs::path& path, struct stat* st) {
    struct stat own {};
    if (lookedLstat(path, &own) != 0)
        return -1;
    if (!S_ISLNK(own.st_mode)) {
        *st = own;
        return 0;
    }
    return answered(lookOnce<StatAnswer>("stat", {path.native()},
                                         [&] {
                                             struct stat got {};
                                             const int said = ::stat(path.c_str(), &got);
                                             return StatAnswer{said == 0 ? 0 : errno, got};
                                         }),
                    st);
}

fs::path lookedCanonical(const fs::path& path, std::error_code& ec) {
    ec.clear();
    if (!walkable(path) || !looked::inScope())
        return fs::canonical(path, ec);
    using Answer = std::pair<fs::path, std::error_code>;
    const Answer answer = lookOnce<Answer>("canonical", {path.native()}, [&] {
        Answer made;
        const auto [folder, name] = folderAndName(path.native());
        if (name.empty()) {
            made.first = fs::canonical(path, made.second);
            return made;
        }
        struct stat st {};
        if (lookedLstat(path, &st) != 0) {
            made.second = std::error_code(errno, std::generic_category());
            return made;
        }
        if (S_ISLNK(st.st_mode)) {
            made.first = fs::canonical(path, made.second);
            return made;
        }
        const fs::path real = lookedCanonical(folder, made.second);
        if (!made.second)
            made.first = real / name;
        return made;
    });
    ec = answer.second;
    return answer.first;
}

LookedFile::~LookedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        --kept;
    }
}

std::shared_ptr<const LookedFile> LookedFile::open(const fs::path& path) {
    std::shared_ptr<LookedFile> file(new LookedFile);
    file->path_ = path;
    struct stat own {};
    if (lookedLstat(path, &own) != 0) {
        file->whyNot_ = std::string(std::strerror(errno)) + ".";
        return file;
    }
    const bool link = S_ISLNK(own.st_mode);
    if (!link && !S_ISREG(own.st_mode)) {
        file->whyNot_ = notRegular(own.st_mode);
        return file;
    }
    int fd = openAsLooked(path, link);
    if (fd < 0 && !link && errno == ELOOP) // a link put in its place: followed, as open does
        fd = openAsLooked(path, true);
    if (fd < 0) {
        file->whyNot_ = std::string(std::strerror(errno)) + ".";
        return file;
    }
    if (::fstat(fd, &file->st_) != 0 || !S_ISREG(file->st_.st_mode)) {
        file->whyNot_ = notRegular(file->st_.st_mode);
        ::close(fd);
        return file;
    }
    // O_NONBLOCK means nothing to a regular file's reads: it stays.
    char head[12];
    ssize_t got;
    do
        got = ::pread(fd, head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        file->whyNot_ = std::string(std::strerror(errno)) + ".";
        ::close(fd);
        return file;
    }
    file->head_.assign(head, size_t(got));
    // Outside a scope the file lives only as long as its reader holds it,
    // and keeps its descriptor as long: each read is of the file looked at.
    if (!looked::inScope() || kept < maxKept) {
        file->fd_ = fd;
        ++kept;
    } else {
        ::close(fd);
    }
    return file;
}

bool LookedFile::readAt(void* into, size_t size, off_t offset) const {
    if (!whyNot_.empty())
        return false;
    if (fd_ >= 0)
        return readExactly(fd_, into, size, offset);
    // Not kept: opened again, and read only when it is still the same file.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat now {};
    const bool same = ::fstat(fd, &now) == 0 && now.st_dev == st_.st_dev &&
                      now.st_ino == st_.st_ino && S_ISREG(now.st_mode);
    const bool read = same && readExactly(fd, into, size, offset);
    ::close(fd);
    return read;
}

std::shared_ptr<const std::vector<FolderEntry>> lookedEntries(const fs::path& folder) {
    using Entries = std::shared_ptr<const std::vector<FolderEntry>>;
    return lookOnce<Entries>("entries", {folder.native()}, [&] {
        auto entries = std::make_shared<std::vector<FolderEntry>>();
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string_view name = entry->d_name;
                if (name != "." && name != "..")
                    entries->push_back({std::string(name), entry->d_type});
            }
            ::closedir(dir);
        }
        return Entries(std::move(entries));
    });
}

std::shared_ptr<const LookedFile> lookedFile(const fs::path& path) {
    return lookOnce<std::shared_ptr<const LookedFile>>("file", {path.native()},
                                                       [&] { return LookedFile::open(path); });
}

} // namespace platform
