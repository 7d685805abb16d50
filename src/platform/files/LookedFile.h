#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace platform {

// The file system as a plan sees it: each folder on the way to a path is
// opened once (O_PATH, not following a link at its own name) and every
// entry in it is looked at from that descriptor, and each file is opened
// once, its first bytes read, and the same descriptor read for all its
// later uses. Within a LookOnce scope the answers and the descriptors are
// kept until the scope ends; outside one each question is asked anew.

// lstat and stat: 0, or -1 with errno as they set it.
int lookedLstat(const std::filesystem::path& path, struct stat* st);
int lookedStat(const std::filesystem::path& path, struct stat* st);

// std::filesystem::canonical, with each folder's answer kept in a scope.
std::filesystem::path lookedCanonical(const std::filesystem::path& path, std::error_code& ec);

// A folder's entries, read once a scope: each name, and its kind as the
// folder says it (a dirent's d_type: DT_UNKNOWN where the file system does
// not say). Nothing when the folder cannot be read.
struct FolderEntry {
    std::string name;
    unsigned char type;
};
std::shared_ptr<const std::vector<FolderEntry>> lookedEntries(const std::filesystem::path& folder);

// A regular file opened for reading (following a link at its name, as
// open does): what fstat said of it and its first bytes, up to 12 (a WAD's
// header). whyNot says, as openRegularFile would after "Cannot read
// <path>: ", why it is not: nothing there, not a regular file, or one that
// cannot be read; then there is nothing to read.
class LookedFile {
public:
    ~LookedFile();
    LookedFile(const LookedFile&) = delete;
    LookedFile& operator=(const LookedFile&) = delete;

    const struct stat& status() const { return st_; }
    const std::string& head() const { return head_; }
    const std::string& whyNot() const { return whyNot_; }
    // Reads exactly size bytes at offset; false when they are not there.
    // The file read is the one first looked at, never what took its place.
    bool readAt(void* into, size_t size, off_t offset) const;

    static std::shared_ptr<const LookedFile> open(const std::filesystem::path& path);

private:
    LookedFile() = default;
    std::filesystem::path path_;
    int fd_ = -1;
    struct stat st_ {};
    std::string head_;
    std::string whyNot_;
};

// The file at path, opened once a scope.
std::shared_ptr<const LookedFile> lookedFile(const std::filesystem::path& path);

} // namespace platform
