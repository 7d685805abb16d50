#include "platform/files/FilePlace.h"

#include "platform/Failure.h"
#include "platform/files/TrustedPlace.h"

#include <acl/libacl.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Links are followed this deep at most; a longer chain is not the player's own.
constexpr int maxLinkDepth = 16;

std::string describe(int error) {
    return std::strerror(error);
}

bool isRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// A name beside target for a file that does not exist yet.
fs::path besideName(const fs::path& target, const char* kind) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007;
    return target.parent_path() /
           ("." + target.filename().string() + "." + kind + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(stamp) + "-" + std::to_string(counter++));
}

// Opens a new file beside target that nothing else can have opened before.
int openBeside(const fs::path& target, const char* kind, fs::path& opened) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        opened = besideName(target, kind);
        const int fd =
            ::open(opened.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(size_t(written));
    }
    return true;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The most a file the launcher makes may allow: no one but the player writes it.
constexpr mode_t closedToOthers = 0755;

// Gives a file the launcher made this mode and no ACL entries beyond it,
// whatever a default ACL of its folder gave it: named users and groups
// could otherwise write it. A file system without ACLs has none to remove.
bool setOwnMode(int fd, mode_t mode) {
    if (acl_t acl = ::acl_from_mode(mode)) {
        const int set = ::acl_set_fd(fd, acl);
        const int error = errno;
        ::acl_free(acl);
        if (set != 0 && error != ENOTSUP && error != EOPNOTSUPP) {
            errno = error;
            return false;
        }
    }
    return ::fchmod(fd, mode) == 0;
}

// The mode of a new file of the launcher's: read and write for the player,
// read for others as the umask allows.
mode_t newFileMode() {
    return 0644 & ~currentUmask();
}

// Removes what a write of ours killed before its rename left beside target:
// the player's own regular files named as openBeside names them, made by a
// process that has gone. A process that runs may be writing its own.
void removeLeftovers(const fs::path& target) {
    const fs::path folder = target.parent_path();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string ours = "." + target.filename().string() + ".";
    const uid_t player = thePlayer();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= ours.size() || name.compare(0, ours.size(), ours) != 0)
            continue;
        std::string_view rest = name.substr(ours.size());
        bool known = false;
        for (const std::string_view kind : {"new-", "probe-"})
            if (rest.substr(0, kind.size()) == kind) {
                rest.remove_prefix(kind.size());
                known = true;
            }
        const size_t digits = rest.find('-');
        if (!known || digits == 0 || digits == std::string_view::npos ||
            rest.substr(0, digits).find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const pid_t writer = pid_t(std::stol(std::string(rest.substr(0, digits))));
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        const std::string path = (folder / std::string(name)).string();
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == player)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

[[noreturn]] void refuse(const FilePlace& place, const std::string& name) {
    throw Refusal("Cannot write " + name + ": in its place (" + place.path.string() + ") is " +
                  place.what +
                  ", not a file. Bolt Rig writes only regular files and leaves this one alone; "
                  "remove it, or ask whoever made it to.");
}

} // namespace

FilePlace inspectPlace(const fs::path& path) {
    FilePlace place;
    place.path = path;
    place.target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return place; // Missing: whatever kept it from being looked at, the write reports
    if (S_ISREG(st.st_mode)) {
        place.kind = FilePlace::Kind::File;
        place.mode = st.st_mode;
        place.group = st.st_gid;
        place.owner = st.st_uid;
        return place;
    }
    if (!S_ISLNK(st.st_mode)) {
        place.kind = FilePlace::Kind::NotAFile;
        place.what = describeFileKind(st.st_mode);
        return place;
    }

    place.kind = FilePlace::Kind::OtherLink;
    const uid_t player = thePlayer();
    fs::path link = path;
    for (int depth = 0; depth < maxLinkDepth; ++depth) {
        if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid != player)
            return place;
        std::error_code ec;
        const fs::path leadsTo = fs::read_symlink(link, ec);
        if (ec)
            return place;
        const fs::path next = leadsTo.is_absolute() ? leadsTo : link.parent_path() / leadsTo;
        struct stat nextSt {};
        if (::lstat(next.c_str(), &nextSt) != 0)
            return place; // dangling
        if (S_ISLNK(nextSt.st_mode)) {
            link = next;
            continue;
        }
        if (!S_ISREG(nextSt.st_mode) || nextSt.st_uid != player)
            return place;
        // The file itself, with every folder on its way resolved, so that the
        // new file is written beside it.
        const fs::path real = fs::canonical(next, ec);
        struct stat realSt {};
        if (ec || ::lstat(real.c_str(), &realSt) != 0 || realSt.st_ino != nextSt.st_ino ||
            realSt.st_dev != nextSt.st_dev)
            return place;
        place.kind = FilePlace::Kind::OwnLink;
        place.target = real;
        place.mode = realSt.st_mode;
        place.group = realSt.st_gid;
        place.owner = realSt.st_uid;
        return place;
    }
    return place;
}

void createIfMissing(const fs::path& path, const std::string& name) {
    const FilePlace place = inspectPlace(path);
    if (place.kind == FilePlace::Kind::NotAFile)
        refuse(place, name);
    if (place.kind != FilePlace::Kind::Missing)
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return; // made by someone else just now: left as it is
        throw Failure("Cannot write " + name + ": " + describe(errno) + ".");
    }
    if (!setOwnMode(fd, newFileMode())) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        throw Failure("Cannot write " + name + ": " + describe(error) + ".");
    }
    ::close(fd);
}

fs::path replaceFile(const fs::path& path, const std::string& name, std::string_view content,
                     Flush flush) {
    const FilePlace place = inspectPlace(path);
    if (place.kind == FilePlace::Kind::NotAFile)
        refuse(place, name);

    auto fail = [&](const std::string& why) {
        std::string message = "Cannot write " + name + ": " + why;
        if (place.kind == FilePlace::Kind::OtherLink)
            message += " (in its place is a link, which Bolt Rig does not write through: it "
                       "replaces the link with the file instead)";
        throw Failure(message + ".");
    };

    fs::path temporary;
    const int fd = openBeside(place.target, "new", temporary);
    if (fd < 0)
        fail(describe(errno));
    auto discard = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(describe(error));
    };

    // A file of someone else's gives its mode to no file of the player's,
    // and no file of the player's keeps a write bit for others.
    const bool replacing =
        (place.kind == FilePlace::Kind::File || place.kind == FilePlace::Kind::OwnLink) &&
        place.owner == thePlayer();
    const mode_t mode = replacing ? (place.mode & closedToOthers) : newFileMode();
    if (!writeAll(fd, content))
        discard(errno);
    if (!setOwnMode(fd, mode))
        discard(errno);
    struct stat st {};
    if (replacing && ::fstat(fd, &st) == 0 && st.st_gid != place.group &&
        ::fchown(fd, uid_t(-1), place.group) != 0) {
        // Not a member of the old file's group: the file keeps the folder's.
    }
    if (flush == Flush::Now && ::fsync(fd) != 0)
        discard(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(describe(error));
    }
    if (::rename(temporary.c_str(), place.target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        // In a sticky folder only a file's owner may replace it.
        if (isRefusal(error) && place.kind == FilePlace::Kind::File && place.owner != thePlayer())
            fail("the file there belongs to " + userName(place.owner) +
                 ", and you may not replace it in that folder (" + describe(error) +
                 "). Ask them to remove it, or keep the game in a folder of your own");
        fail(describe(error));
    }
    if (flush == Flush::Now)
        syncFolder(place.target.parent_path());
    removeLeftovers(place.target);
    return place.target;
}

void flushToDisk(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    syncFolder(file.parent_path());
}

bool mayReplace(const fs::path& path) {
    const FilePlace place = inspectPlace(path);
    fs::path probe;
    const int fd = openBeside(place.target, "probe", probe);
    if (fd < 0)
        return !isRefusal(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

namespace {

// Creates a file where nothing is (never through a link) with mode, and
// writes content to disk; false, with nothing changed, when anything is there.
bool writeNewFile(const fs::path& path, const std::string& name, std::string_view content,
                  mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw Failure("Cannot write " + name + ": " + describe(errno) + ".");
    }
    const bool written = setOwnMode(fd, mode) && writeAll(fd, content) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        const int closeError = written ? errno : error;
        ::unlink(path.c_str());
        throw Failure("Cannot write " + name + ": " + describe(closeError) + ".");
    }
    return true;
}

} // namespace

void createPrivateFile(const fs::path& path, std::string_view content) {
    if (!writeNewFile(path, path.string(), content, 0600))
        throw Failure("Cannot write " + path.string() + ": " + describe(EEXIST) + ".");
}

bool createNewFile(const fs::path& path, const std::string& name, std::string_view content) {
    return writeNewFile(path, name, content, newFileMode());
}

bool createNewFile(const fs::path& path, const std::string& name, std::string_view content,
                   mode_t most) {
    return writeNewFile(path, name, content, newFileMode() & most);
}

std::string openToOthers(const fs::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return folder.string() + " cannot be used: " + describe(errno);
    if (S_ISLNK(st.st_mode))
        return folder.string() + " is a link, not a folder of its own";
    if (!S_ISDIR(st.st_mode))
        return folder.string() + " is not a folder";
    if (st.st_uid != thePlayer())
        return folder.string() + " belongs to another user (user id " + std::to_string(st.st_uid) +
               ")";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        return folder.string() + " may be written by other users (mode " + mode + ")";
    }
    return {};
}

} // namespace platform
