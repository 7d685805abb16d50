#pragma once

#include <cstdint>
#include <sys/stat.h>
#include <tuple>

namespace platform {

// Which file a file is, and whether it changed: its device and inode, its
// size, and when its bytes and its inode last changed (nanoseconds). No
// user can set a change time, so a file of the same identity holds the
// bytes it held.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;
    bool operator==(const FileIdentity&) const = default;
    // An order, so that identities can key a map (moc reads no <compare>).
    bool operator<(const FileIdentity& other) const {
        return std::tie(device, inode, size, modified, changed) <
               std::tie(other.device, other.inode, other.size, other.modified, other.changed);
    }
};

inline FileIdentity identityOf(const struct stat& st) {
    auto nanoseconds = [](const timespec& at) {
        return std::int64_t(at.tv_sec) * 1000000000 + at.tv_nsec;
    };
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
            nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

} // namespace platform
