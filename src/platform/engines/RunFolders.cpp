#include "platform/engines/RunFolders.h"

#include "platform/Failure.h"
#include "platform/files/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A run folder's name begins so; by the time and count that follow, those
// of one launcher sort by age.
constexpr std::string_view runPrefix = "run-";

// The run folders in runs, oldest first, by name.
std::vector<std::string> runFolders(int runs) {
    std::vector<std::string> names;
    const int fd = ::openat(runs, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, runPrefix.size()) == runPrefix)
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Of an old run folder, what the launcher asked for goes, and the folder
// once it is empty; never through a link, and nothing of the player's.
void clearRun(int runs, const std::string& name) {
    const int folder =
        ::openat(runs, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    for (const char* file : {LevelStatFileName, StatDumpFileName}) {
        struct stat st {};
        if (::fstatat(folder, file, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, file, 0);
    }
    ::close(folder);
    ::unlinkat(runs, name.c_str(), AT_REMOVEDIR); // fails, as it should, when not empty
}

// A name for a new run folder: when, then this process and a count.
std::string runName() {
    static int made = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    char count[48];
    std::snprintf(count, sizeof count, "-%d-%06d", int(::getpid()), ++made);
    return std::string(runPrefix) + when + count;
}

} // namespace

fs::path newRunFolder(const fs::path& runs) {
    const std::string what = "The engine's folder for this launch cannot be made";
    makeOwnFolder(runs, what);
    const int fd = ::open(runs.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw Failure(what + ": " + runs.string() + " cannot be opened: " + std::strerror(errno) +
                      ".");
    const std::vector<std::string> old = runFolders(fd);
    for (size_t i = 0; i + keptRunFolders <= old.size(); ++i)
        clearRun(fd, old[i]);
    std::string name = runName();
    while (::mkdirat(fd, name.c_str(), 0700) != 0) {
        if (errno != EEXIST) {
            const int error = errno;
            ::close(fd);
            throw Failure(what + ": " + (runs / name).string() +
                          " cannot be created: " + std::strerror(error) + ".");
        }
        name = runName();
    }
    ::close(fd);
    return runs / name;
}

std::optional<LevelStatsRead> readRunStats(const fs::path& folder, const std::string& file,
                                           LevelStatsWriting writing) {
    if (writing == LevelStatsWriting::None || file.empty())
        return std::nullopt;
    const int fd = ::open((folder / file).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(std::min<size_t>(size_t(st.st_size), maxLevelStatsSize));
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t more = ::read(fd, text.data() + got, text.size() - got);
            if (more < 0 && errno == EINTR)
                continue;
            if (more <= 0)
                break;
            got += size_t(more);
        }
        text.resize(got);
    }
    ::close(fd);
    if (text.empty())
        return std::nullopt;
    return writing == LevelStatsWriting::LevelStat ? readLevelStat(text) : readStatDump(text);
}

} // namespace platform
