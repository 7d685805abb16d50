#include "platform/files/TrustedPlace.h"

#include "platform/files/FilePlace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Links are followed this many times at most, as the kernel does.
constexpr int maxLinks = 40;

std::string userName(uid_t uid) {
    std::string text = "user " + std::to_string(uid);
    if (const passwd* user = ::getpwuid(uid); user && user->pw_name)
        text += std::string(" (") + user->pw_name + ")";
    return text;
}

std::string groupName(gid_t gid) {
    std::string text = "group " + std::to_string(gid);
    if (const group* g = ::getgrgid(gid); g && g->gr_name)
        text += std::string(" (") + g->gr_name + ")";
    return text;
}

std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

bool ours(const struct stat& st, uid_t player) {
    return st.st_uid == player || st.st_uid == 0;
}

// Whether a group holds the player alone (root aside): the player is a
// member, as their primary group or listed in it, and no one else is.
bool playersOwnGroup(gid_t gid, uid_t player) {
    static std::map<std::pair<gid_t, uid_t>, bool> known;
    if (const auto it = known.find({gid, player}); it != known.end())
        return it->second;
    bool alone = false;
    const passwd* me = ::getpwuid(player);
    const std::string myName = me && me->pw_name ? me->pw_name : "";
    if (const group* g = ::getgrgid(gid); g && !myName.empty()) {
        bool member = false;
        alone = true;
        for (char** name = g->gr_mem; name && *name; ++name) {
            member = member || myName == *name;
            alone = alone && (myName == *name || std::strcmp(*name, "root") == 0);
        }
        ::setpwent();
        while (const passwd* user = ::getpwent()) {
            if (user->pw_gid != gid)
                continue;
            member = member || user->pw_uid == player;
            alone = alone && (user->pw_uid == player || user->pw_uid == 0);
        }
        ::endpwent();
        alone = alone && member;
    }
    known[{gid, player}] = alone;
    return alone;
}

// Who besides the owner may write a folder: "" when no one, else why.
std::string othersMayWrite(const struct stat& st, uid_t player) {
    if (st.st_mode & S_IWOTH)
        return "every user may write it (mode " + modeText(st.st_mode) + ")";
    if ((st.st_mode & S_IWGRP) && !playersOwnGroup(st.st_gid, player))
        return "the " + groupName(st.st_gid) + " may write it (mode " + modeText(st.st_mode) + ")";
    return {};
}

std::vector<std::string> namesOf(const fs::path& path) {
    std::vector<std::string> names;
    for (const fs::path& part : path.relative_path())
        if (!part.empty())
            names.push_back(part.string());
    return names;
}

} // namespace

std::string OpenPlace::text() const {
    return place.string() + " can be changed by another user: " + why + ". " + mend;
}

std::optional<OpenPlace> openToOtherUsers(const fs::path& path, uid_t player) {
    auto open = [](const fs::path& place, const std::string& why, const std::string& mend) {
        return std::optional<OpenPlace>(OpenPlace{place, why, mend});
    };
    const std::string ownFolder = "Keep it in a folder of your own";

    fs::path folder = "/";
    struct stat folderSt {};
    if (::lstat("/", &folderSt) != 0)
        return open("/", "it cannot be looked at", ownFolder + ".");
    std::deque<std::string> rest;
    for (std::string& name : namesOf(path.is_absolute() ? path : fs::absolute(path)))
        rest.push_back(std::move(name));
    int links = 0;

    while (true) {
        if (!ours(folderSt, player))
            return open(folder,
                        "it belongs to " + userName(folderSt.st_uid) +
                            ", who can replace anything in it",
                        ownFolder + ".");
        const std::string othersWrite = othersMayWrite(folderSt, player);
        const bool sticky = (folderSt.st_mode & S_ISVTX) != 0;
        if (!othersWrite.empty() && !sticky)
            return open(folder, othersWrite + ", so anything in it can be replaced",
                        ownFolder + ", or make that folder sticky (chmod +t " + folder.string() +
                            "), so that only an entry's owner may replace it, and own what Bolt "
                            "Rig uses in it.");
        if (rest.empty())
            return std::nullopt;

        const std::string name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            folder = folder.parent_path();
            if (::lstat(folder.c_str(), &folderSt) != 0)
                return open(folder, "it cannot be looked at", ownFolder + ".");
            continue;
        }
        const fs::path entry = folder / name;
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return std::nullopt; // nothing there: made in a folder that passed
            return open(entry, std::string("it cannot be looked at: ") + std::strerror(errno),
                        ownFolder + ".");
        }
        // In a sticky folder others may write, only the entry's owner can
        // replace it.
        if (!othersWrite.empty() && !ours(st, player))
            return open(entry,
                        "it belongs to " + userName(st.st_uid) + ", in the folder " +
                            folder.string() + " that others may write",
                        ownFolder + ", or replace it with a copy of your own.");
        if (S_ISLNK(st.st_mode)) {
            if (++links > maxLinks)
                return open(entry, "it is one of too many links in a row", ownFolder + ".");
            std::error_code ec;
            const fs::path target = fs::read_symlink(entry, ec);
            if (ec)
                return open(entry, "its link cannot be read: " + ec.message(), ownFolder + ".");
            const std::vector<std::string> names = namesOf(target);
            rest.insert(rest.begin(), names.begin(), names.end());
            if (target.is_absolute()) {
                folder = "/";
                ::lstat("/", &folderSt);
            }
            continue;
        }
        if (!ours(st, player))
            return open(entry, "it belongs to " + userName(st.st_uid),
                        "Keep a copy of your own in a folder of your own, or take it over "
                        "yourself.");
        if (!S_ISDIR(st.st_mode))
            return std::nullopt; // the file itself, which only the player or root may change
        folder = entry;
        folderSt = st;
    }
}

std::optional<OpenPlace> openToOtherUsers(const fs::path& path) {
    return openToOtherUsers(path, ::geteuid());
}

std::optional<OpenPlace> openToOtherUsersForWriting(const fs::path& file) {
    if (auto open = openToOtherUsers(file.parent_path()))
        return open;
    const FilePlace place = inspectPlace(file);
    if (place.target != file)
        return openToOtherUsers(place.target.parent_path());
    return std::nullopt;
}

} // namespace platform
