// What the player's folders hold, as a launch plans with it: demos, the
// entries of a name, a WAD's maps, and who else can change a file or a
// folder.

#include "platform/Host.h"

#include "platform/Failure.h"
#include "platform/dos/LetterCase.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/LookedFile.h"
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
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

// Compares every entry of the folder with the name plus ".lmp", since the file system may tell
// letter cases apart where DOS does not. The first match in directory order is returned, so where
// two names differ only in case, which one is found is not fixed. A link to a regular file counts;
// a folder that cannot be read gives nothing.
std::optional<fs::path> Host::demoFile(const fs::path& folder, const std::string& name) const {
    const std::string wanted = name + ".lmp";
    auto same = [&wanted](const std::string& entry) {
        // Equal lengths must be settled first: std::equal is given no end for the second range and
        // would read past it for a longer entry.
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

// Done in two steps: candidates are picked by name and entry type alone, then only those are
// looked at on disk.
std::vector<std::string> Host::demoNames(const fs::path& folder) const {
    return newestDemos(folder, demoCandidates(folder));
}

std::vector<std::string> Host::demoCandidates(const fs::path& folder) {
    std::vector<std::string> candidates;
    const auto entries = lookedEntries(folder);
    for (const FolderEntry& entry : *entries) {
        const std::string& file = entry.name;
        const size_t size = file.size();
        // Five to twelve characters are a DOS name of one to eight plus ".lmp": "DEMO1.LMP" has
        // nine. Some file systems report no entry type, so DT_UNKNOWN passes here and newestDemos
        // settles it. The lower bound also keeps size - 4 below from wrapping.
        if (size < 5 || size > 12 || (entry.type != DT_REG && entry.type != DT_UNKNOWN))
            continue;
        const std::string_view stem = std::string_view(file).substr(0, size - 4);
        if (!endsWithIgnoringCase(file, ".lmp") ||
            !std::all_of(stem.begin(), stem.end(), [](char c) {
                // isalnum follows the locale; the second test keeps the stem to ASCII.
                return std::isalnum(static_cast<unsigned char>(c)) &&
                       static_cast<unsigned char>(c) < 128;
            }))
            continue;
        candidates.push_back(file);
    }
    return candidates;
}

// Returns at most mostDemos names without their extension, chosen by time but listed by name. Each
// candidate must have at least four characters, as the last four are cut off unchecked.
std::vector<std::string> Host::newestDemos(const fs::path& folder,
                                           const std::vector<std::string>& candidates) {
    struct Demo {
        std::string name;
        timespec made;
    };
    const uid_t player = thePlayer();
    // Each name is looked at from the folder's own descriptor: no path is
    // walked again.
    const int at = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0)
        return {};
    // Each is looked at for its kind, owner and time: a folder of thousands
    // is looked at by several threads, each a share of the names.
    std::vector<Demo> demos(candidates.size());
    // Bytes rather than vector<bool>, which packs its elements into shared words: threads setting
    // neighbouring flags would then race.
    std::vector<char> kept(candidates.size(), 0);
    // Writes only to the indexes from "from" up to "to", so threads with separate shares need no
    // lock.
    auto look = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            // Only what is needed: its kind, owner and time. Only the
            // player's own: another user's demo is not theirs to play.
            struct statx st {};
            // A link is seen as itself and so fails the regular file test. The mask is compared
            // because statx can succeed without filling in every field asked for. Root's files
            // pass like the player's.
            if (::statx(at, candidates[i].c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                        STATX_TYPE | STATX_UID | STATX_MTIME, &st) == 0 &&
                (st.stx_mask & (STATX_TYPE | STATX_UID | STATX_MTIME)) ==
                    (STATX_TYPE | STATX_UID | STATX_MTIME) &&
                S_ISREG(st.stx_mode) && (st.stx_uid == player || st.stx_uid == 0)) {
                demos[i] = {candidates[i].substr(0, candidates[i].size() - 4),
                            timespec{time_t(st.stx_mtime.tv_sec), long(st.stx_mtime.tv_nsec)}};
                kept[i] = 1;
            }
        }
    };
    constexpr size_t perThread = 512;
    // One thread for each started 512 names, at most eight and no more than the processor count,
    // which may be reported as 0. With 1300 names and enough processors, 1300 / 512 + 1 gives 3
    // threads.
    const size_t threads = std::min<size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, candidates.size() / perThread + 1});
    std::vector<std::thread> helpers;
    // Rounded up so that no name is left over: 1300 names among 3 threads make shares of 434, 434
    // and 432.
    const size_t share = (candidates.size() + threads - 1) / threads;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(look, t * share, std::min(candidates.size(), (t + 1) * share));
    // The calling thread takes the first share, so a small folder starts no helper at all.
    look(0, std::min(candidates.size(), share));
    // The helpers use the descriptor and both vectors by reference: all must be done before the
    // descriptor is closed and the results are read.
    for (std::thread& helper : helpers)
        helper.join();
    ::close(at);
    // Moves the kept demos to the front in their order. count never passes i, so nothing still to
    // be read is overwritten.
    size_t count = 0;
    for (size_t i = 0; i < demos.size(); ++i)
        if (kept[i]) {
            if (count != i)
                demos[count] = std::move(demos[i]);
            ++count;
        }
    demos.resize(count);
    // Only the newest mostDemos need to come first, so the rest is left unsorted and cut off.
    // Nanoseconds decide within the same second.
    if (demos.size() > mostDemos) {
        std::partial_sort(demos.begin(), demos.begin() + mostDemos, demos.end(),
                          [](const Demo& a, const Demo& b) {
                              return a.made.tv_sec != b.made.tv_sec
                                         ? a.made.tv_sec > b.made.tv_sec
                                         : a.made.tv_nsec > b.made.tv_nsec;
                          });
        demos.resize(mostDemos);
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
    // Pairs compare by the folded name, then by the real one, so "DEMO1" and "demo1" come out in a
    // fixed order.
    std::sort(folded.begin(), folded.end());
    std::vector<std::string> names;
    names.reserve(folded.size());
    for (auto& [lower, name] : folded)
        names.push_back(std::move(name));
    return names;
}

// Returns all matches, as several entries can differ only in letter case. Links are described as
// links, not followed, and an entry that vanishes meanwhile is skipped. othersOwner is set only
// when neither the player nor root owns the entry.
std::vector<EntryFacts> Host::entriesNamed(const fs::path& folder, const std::string& name) const {
    std::vector<EntryFacts> found;
    const uid_t player = thePlayer();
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

// A change without a value removes the variable from the engine's environment. Variables that are
// unset, empty or name only closed folders yield no change.
std::vector<EnvironmentChange> Host::wadFoldersClosedToOthers() const {
    std::vector<EnvironmentChange> changes;
    auto closed = [](const std::string& folder) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(folder, ec);
        // A folder whose absolute path cannot be worked out counts as open to others, and is left
        // out.
        return !ec && !othersMayAddTo(absolute, thePlayer());
    };
    if (const char* folder = std::getenv("DOOMWADDIR"); folder && *folder && !closed(folder))
        changes.push_back({"DOOMWADDIR", std::nullopt});
    if (const char* path = std::getenv("DOOMWADPATH"); path && *path) {
        std::string kept;
        bool left = false;
        const std::string text = path;
        // Running up to and including text.size() lets a trailing colon yield its last, empty
        // entry; end + 1 then ends the loop.
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find(':', start), text.size());
            const std::string folder = text.substr(start, end - start);
            // Empty entries are kept as they stand: "/a:/open::/b", with only /open left out,
            // becomes "/a::/b".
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

// Remembers the maps by path, and reads the WAD again once its device, inode, size or modification
// time differs.
std::optional<WadMaps> Host::wadMaps(const fs::path& wad) const {
    struct stat st {};
    if (lookedStat(wad, &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto known = knownWads_.find(wad.native());
    if (known != knownWads_.end() && known->second.device == st.st_dev &&
        known->second.inode == st.st_ino && known->second.size == st.st_size &&
        known->second.written.tv_sec == st.st_mtim.tv_sec &&
        known->second.written.tv_nsec == st.st_mtim.tv_nsec)
        return known->second.maps;
    KnownWad& kept = knownWads_[wad.native()];
    // The facts stored were taken before the read: if the file is changed in between, they no
    // longer match and the next call reads it again.
    kept = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, readWadMaps(wad)};
    return kept.maps;
}

// Reads at most maxDehackedSize bytes; a longer patch is cut there. A file that cannot be read
// gives the same empty text as an empty one.
std::string Host::patchText(const fs::path& patch) const {
    const std::shared_ptr<const LookedFile> file = lookedFile(patch);
    if (!file->whyNot().empty())
        return {};
    std::string text(size_t(std::min<off_t>(file->status().st_size, off_t(maxDehackedSize))), '\0');
    if (!file->readAt(text.data(), text.size(), 0))
        return {};
    return text;
}

std::optional<std::string> Host::wadLump(const fs::path& wad, const std::string& name,
                                         size_t maxSize) const {
    return readLastLump(wad, name, maxSize);
}

// Empty text means that no other user may add to the folder; giveIwad relies on this to choose
// between the IWAD itself and a link.
std::string Host::sharedFolder(const fs::path& folder) const {
    if (const auto open = othersMayAddTo(folder, thePlayer()))
        return open->text();
    return {};
}

// The owner is filled in only when the file itself, followed through links, belongs to someone
// other than the player or root. Otherwise it stays empty and the reason alone tells what is open.
std::optional<OthersHold> Host::othersCanChange(const fs::path& file) const {
    const auto open = openToOtherUsers(file);
    if (!open)
        return std::nullopt;
    OthersHold hold{{}, open->text()};
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && st.st_uid != thePlayer() && st.st_uid != 0)
        hold.owner = userName(st.st_uid);
    return hold;
}

// A relative path is resolved against currentDirectory_. The state stays at its initial value
// unless a regular file is found.
Host::ListedFile Host::listedFile(const std::string& dosPath) const {
    ListedFile file;
    try {
        file.host = drives_.toHostExactly(resolveDosPath(currentDirectory_, dosPath));
    } catch (const Failure&) {
        return file; // an unmapped drive: gone
    }
    struct stat st {};
    if (lookedStat(file.host, &st) != 0 || !S_ISREG(st.st_mode))
        return file;
    file.state = ListedFile::State::There;
    if (const auto hold = othersCanChange(file.host)) {
        // An owner's name means the file is another user's; an empty one means others can change
        // it though the owner is not the cause.
        file.state = hold->owner.empty() ? ListedFile::State::OthersCanChange
                                         : ListedFile::State::OthersFile;
        file.why = hold->why;
    }
    return file;
}

} // namespace platform
