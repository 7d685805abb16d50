// What the player's folders hold, as a launch plans with it: demos, the
// entries of a name, a WAD's maps, and who else can change a file or a
// folder.

#include "platform/Host.h"

#include "platform/Failure.h"
#include "platform/dos/LetterCase.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/TrustedPlace.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

std::optional<fs::path> Host::demoFile(const fs::path& folder, const std::string& name) const {
    const std::string wanted = name + ".lmp";
    auto same = [&wanted](const std::string& entry) {
        return entry.size() == wanted.size() &&
               std::equal(entry.begin(), entry.end(), wanted.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (same(it->path().filename().string()) && it->is_regular_file(ec))
            return it->path();
    return std::nullopt;
}

std::vector<std::string> Host::demoNames(const fs::path& folder) const {
    constexpr size_t most = 1000;
    struct Demo {
        std::string name;
        timespec made;
    };
    std::vector<Demo> demos;
    const uid_t player = ::geteuid();
    // The folder is read once, and only a name that can be a demo's is
    // looked at, from the folder's own descriptor: no path is walked again.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return {};
    const int at = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const size_t size = std::strlen(entry->d_name);
        if (size < 5 || size > 12 || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN))
            continue;
        const std::string_view file(entry->d_name, size);
        const std::string_view stem = file.substr(0, size - 4);
        if (!endsWithIgnoringCase(file, ".lmp") ||
            !std::all_of(stem.begin(), stem.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) &&
                       static_cast<unsigned char>(c) < 128;
            }))
            continue;
        struct stat st {};
        // Only the player's own: another user's demo is not theirs to play.
        if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            (st.st_uid == player || st.st_uid == 0))
            demos.push_back({std::string(stem), st.st_mtim});
    }
    ::closedir(dir);
    if (demos.size() > most) {
        std::partial_sort(
            demos.begin(), demos.begin() + most, demos.end(), [](const Demo& a, const Demo& b) {
                return a.made.tv_sec != b.made.tv_sec ? a.made.tv_sec > b.made.tv_sec
                                                      : a.made.tv_nsec > b.made.tv_nsec;
            });
        demos.resize(most);
    }
    // Sorted without regard to case, each name folded once.
    std::vector<std::pair<std::string, std::string>> folded;
    folded.reserve(demos.size());
    for (Demo& demo : demos) {
        std::string lower = demo.name;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        folded.emplace_back(std::move(lower), std::move(demo.name));
    }
    std::sort(folded.begin(), folded.end());
    std::vector<std::string> names;
    names.reserve(folded.size());
    for (auto& [lower, name] : folded)
        names.push_back(std::move(name));
    return names;
}

std::vector<EntryFacts> Host::entriesNamed(const fs::path& folder, const std::string& name) const {
    std::vector<EntryFacts> found;
    const uid_t player = ::geteuid();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!sameIgnoringCase(it->path().filename().string(), name))
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0)
            continue;
        EntryFacts entry;
        entry.path = it->path();
        entry.kind = S_ISREG(st.st_mode)   ? EntryFacts::Kind::File
                     : S_ISDIR(st.st_mode) ? EntryFacts::Kind::Folder
                     : S_ISLNK(st.st_mode) ? EntryFacts::Kind::Link
                                           : EntryFacts::Kind::Other;
        if (st.st_uid != player && st.st_uid != 0)
            entry.othersOwner = userName(st.st_uid);
        found.push_back(std::move(entry));
    }
    return found;
}

std::vector<EnvironmentChange> Host::wadFoldersClosedToOthers() const {
    std::vector<EnvironmentChange> changes;
    auto closed = [](const std::string& folder) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(folder, ec);
        return !ec && !othersMayAddTo(absolute, ::geteuid());
    };
    if (const char* folder = std::getenv("DOOMWADDIR"); folder && *folder && !closed(folder))
        changes.push_back({"DOOMWADDIR", std::nullopt});
    if (const char* path = std::getenv("DOOMWADPATH"); path && *path) {
        std::string kept;
        bool left = false;
        const std::string text = path;
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find(':', start), text.size());
            const std::string folder = text.substr(start, end - start);
            if (folder.empty() || closed(folder))
                kept += (kept.empty() ? "" : ":") + folder;
            else
                left = true;
            start = end + 1;
        }
        if (left)
            changes.push_back(
                {"DOOMWADPATH", kept.empty() ? std::nullopt : std::optional<std::string>(kept)});
    }
    return changes;
}

std::optional<WadMaps> Host::wadMaps(const fs::path& wad) const {
    struct stat st {};
    if (::stat(wad.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto known = knownWads_.find(wad);
    if (known != knownWads_.end() && known->second.device == st.st_dev &&
        known->second.inode == st.st_ino && known->second.size == st.st_size &&
        known->second.written.tv_sec == st.st_mtim.tv_sec &&
        known->second.written.tv_nsec == st.st_mtim.tv_nsec)
        return known->second.maps;
    std::optional<WadMaps> maps = readWadMaps(wad);
    knownWads_[wad] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, maps};
    return maps;
}

std::string Host::sharedFolder(const fs::path& folder) const {
    if (const auto open = othersMayAddTo(folder, ::geteuid()))
        return open->text();
    return {};
}

std::optional<OthersHold> Host::othersCanChange(const fs::path& file) const {
    const auto open = openToOtherUsers(file);
    if (!open)
        return std::nullopt;
    OthersHold hold{{}, open->text()};
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && st.st_uid != ::geteuid() && st.st_uid != 0)
        hold.owner = userName(st.st_uid);
    return hold;
}

Host::ListedFile Host::listedFile(const std::string& dosPath) const {
    ListedFile file;
    try {
        file.host = drives_.toHostExactly(resolveDosPath(currentDirectory_, dosPath));
    } catch (const Failure&) {
        return file; // an unmapped drive: gone
    }
    std::error_code ec;
    if (!fs::is_regular_file(file.host, ec))
        return file;
    file.state = ListedFile::State::There;
    if (const auto hold = othersCanChange(file.host)) {
        file.state = hold->owner.empty() ? ListedFile::State::OthersCanChange
                                         : ListedFile::State::OthersFile;
        file.why = hold->why;
    }
    return file;
}

} // namespace platform
