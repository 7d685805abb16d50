#include "platform/files/TrustedPlace.h"

#include "platform/dos/LetterCase.h"
#include "platform/files/FilePlace.h"
#include "platform/files/LookOnce.h"
#include "platform/files/LookedFile.h"

#include <acl/libacl.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <grp.h>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Links are followed this many times at most, as the kernel does.
constexpr int maxLinks = 40;

std::string groupName(gid_t gid) {
    std::string text = "group " + std::to_string(gid);
    if (const group* g = ::getgrgid(gid); g && g->gr_name)
        text += std::string(" (") + g->gr_name + ")";
    return text;
}

// The mask keeps the permission, set-id and sticky bits, at most four octal digits, so the text
// fits: a folder's 041777 becomes "1777".
std::string modeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

// Root counts as the player, since root can change anything whatever the modes say.
bool ours(const struct stat& st, uid_t player) {
    return st.st_uid == player || st.st_uid == 0;
}

// Whether a group holds the player alone (root aside): the player is a
// member, as their primary group or listed in it, and no one else is.
bool playersOwnGroup(gid_t gid, uid_t player) {
    // Long work may walk a path off the GUI thread: the answers known, and
    // the walk through the user database, are one thread's at a time.
    static std::mutex asking;
    const std::lock_guard<std::mutex> one(asking);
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

// Why another group than one of the player's own may write, or "".
std::string groupMayWrite(gid_t gid, uid_t player, const std::string& how) {
    if (playersOwnGroup(gid, player))
        return {};
    return "the " + groupName(gid) + " may write it (" + how + ")";
}

// Who an entry's access ACL lets write it, besides its owner: each entry
// that gives write (a named user or group, the owning group, others), and
// whether the mask lets those through. Nothing when the entry has no ACL
// beyond its mode or its file system keeps none.
struct AclWriters {
    struct Grant {
        acl_tag_t tag;
        id_t id;
    };
    std::vector<Grant> grants;
    bool maskAllowsWrite = true;
};

std::optional<AclWriters> aclWriters(const fs::path& path) {
    // Only the access ACL says who may write the entry itself (a folder's
    // default ACL is what new entries in it get): one look says whether
    // there is one.
    if (::lgetxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) <= 0)
        return std::nullopt;
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl)
        return std::nullopt;
    AclWriters writers;
    bool beyondMode = false; // a mask: named users or groups, more than the mode says
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            continue;
        const bool write = ::acl_get_perm(permissions, ACL_WRITE) == 1;
        if (tag == ACL_MASK) {
            beyondMode = true;
            writers.maskAllowsWrite = write;
            continue;
        }
        if (!write || tag == ACL_USER_OBJ)
            continue;
        id_t id = 0;
        if (tag == ACL_USER || tag == ACL_GROUP) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier)
                continue;
            id =
                tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
            ::acl_free(qualifier);
        }
        writers.grants.push_back({tag, id});
    }
    ::acl_free(acl);
    if (!beyondMode)
        return std::nullopt; // the three entries of the mode: it says it all
    return writers;
}

// Who besides the owner may write an entry, read from its access ACL:
// named users and groups, the owning group and others, each within the
// mask. Empty when no one; nothing when the entry has no ACL beyond its mode
// or its file system keeps none, and the mode says it all.
std::optional<std::string> aclSaysWho(const fs::path& path, const struct stat& st, uid_t player) {
    const std::optional<AclWriters> writers = aclWriters(path);
    if (!writers)
        return std::nullopt;
    const bool maskAllowsWrite = writers->maskAllowsWrite;
    for (const AclWriters::Grant& grant : writers->grants) {
        switch (grant.tag) {
        case ACL_USER:
            if (maskAllowsWrite && grant.id != player && grant.id != 0)
                return userName(grant.id) + " may write it (an ACL entry)";
            break;
        case ACL_GROUP:
            if (maskAllowsWrite)
                if (std::string why = groupMayWrite(grant.id, player, "an ACL entry"); !why.empty())
                    return why;
            break;
        case ACL_GROUP_OBJ:
            if (maskAllowsWrite)
                if (std::string why = groupMayWrite(st.st_gid, player, "an ACL entry");
                    !why.empty())
                    return why;
            break;
        default:
            break;
        }
    }
    return std::string();
}

std::string lookWhoElseMayWrite(const fs::path& path, const struct stat& st, uid_t player);

// Who besides the owner may write a folder or file: "" when no one, else
// why. An ACL, where there is one, says it instead of the mode's group bits.
// Read once a scope for an entry as it is.
std::string othersMayWrite(const fs::path& path, const struct stat& st, uid_t player) {
    // The entry as it is: its path, and who and what it is now.
    const uint64_t facts[] = {uint64_t(player), uint64_t(st.st_ino), uint64_t(st.st_mode),
                              uint64_t(st.st_gid), uint64_t(st.st_uid)};
    const std::string_view asIs(reinterpret_cast<const char*>(facts), sizeof facts);
    return lookOnce<std::string>("others may write", {path.native(), asIs},
                                 [&] { return lookWhoElseMayWrite(path, st, player); });
}

// What othersMayWrite says, looked at anew.
std::string lookWhoElseMayWrite(const fs::path& path, const struct stat& st, uid_t player) {
    if (st.st_mode & S_IWOTH)
        return "every user may write it (mode " + modeText(st.st_mode) + ")";
    // The group bits are the ACL's mask when it says more than the mode:
    // without write there, no entry of it but the owner's gives write, and
    // there is no ACL to read.
    if (!(st.st_mode & S_IWGRP))
        return {};
    if (const auto acl = aclSaysWho(path, st, player))
        return *acl;
    if (st.st_mode & S_IWGRP)
        return groupMayWrite(st.st_gid, player, "mode " + modeText(st.st_mode));
    return {};
}

// The root is dropped, and so is the empty last part that a trailing slash gives: "/home/a/"
// yields "home" and "a". "." and ".." stay, for the walk to resolve.
std::vector<std::string> namesOf(const fs::path& path) {
    std::vector<std::string> names;
    for (const fs::path& part : path.relative_path())
        if (!part.empty())
            names.push_back(part.string());
    return names;
}

} // namespace

uid_t thePlayer() {
    static const uid_t player = ::geteuid();
    return player;
}

std::string userName(uid_t uid) {
    std::string text = "user " + std::to_string(uid);
    if (const passwd* user = ::getpwuid(uid); user && user->pw_name)
        text += std::string(" (") + user->pw_name + ")";
    return text;
}

std::optional<std::pair<fs::path, uid_t>> otherUsersFile(const fs::path& folder,
                                                         const std::string& name, uid_t player) {
    const auto entries = lookedEntries(folder);
    for (const FolderEntry& entry : *entries) {
        if (!sameIgnoringCase(entry.name, name))
            continue;
        struct stat st {};
        if (lookedLstat(folder / entry.name, &st) == 0 && !ours(st, player))
            return std::make_pair(folder / entry.name, st.st_uid);
    }
    return std::nullopt;
}

std::optional<uid_t> otherUsersEntry(const fs::path& entry, uid_t player) {
    struct stat st {};
    if (lookedLstat(entry, &st) == 0 && !ours(st, player))
        return st.st_uid;
    return std::nullopt;
}

std::string OpenPlace::text() const {
    return place.string() + " can be changed by another user: " + why + ". " + mend;
}

namespace {

const std::string ownFolder = "Keep it in a folder of your own";

std::optional<OpenPlace> openPlace(const fs::path& place, const std::string& why,
                                   const std::string& mend) {
    return OpenPlace{place, why, mend};
}

// Why a folder on the way is open to others: another user's, or others may
// write it and it is not sticky. othersWrite gets who else may write it
// ("" when no one), which a sticky folder allows.
std::optional<OpenPlace> openFolder(const fs::path& folder, const struct stat& st, uid_t player,
                                    std::string& othersWrite) {
    if (!ours(st, player))
        return openPlace(
            folder, "it belongs to " + userName(st.st_uid) + ", who can replace anything in it",
            ownFolder + ".");
    othersWrite = othersMayWrite(folder, st, player);
    if (!othersWrite.empty() && (st.st_mode & S_ISVTX) == 0)
        return openPlace(folder, othersWrite + ", so anything in it can be replaced",
                         ownFolder + ", or make that folder sticky (chmod +t " + folder.string() +
                             "), so that only an entry's owner may replace it, and own what Bolt "
                             "Rig uses in it.");
    return std::nullopt;
}

// In a sticky folder others may write, only an entry's owner can replace
// it: an entry of another user's there is theirs to change.
std::optional<OpenPlace> theirsInSharedFolder(const fs::path& entry, const struct stat& st,
                                              const fs::path& folder,
                                              const std::string& othersWrite, uid_t player) {
    if (othersWrite.empty() || ours(st, player))
        return std::nullopt;
    return openPlace(entry,
                     "it belongs to " + userName(st.st_uid) + ", in the folder " + folder.string() +
                         " that others may write",
                     ownFolder + ", or replace it with a copy of your own.");
}

// Why the file at the end of the way is open to others: its own bits.
std::optional<OpenPlace> openFile(const fs::path& file, const struct stat& st, uid_t player) {
    if (const std::string why = othersMayWrite(file, st, player); !why.empty())
        return openPlace(file, why + ", so what it holds can be changed",
                         "Take the others' write permission away (chmod go-w " + file.string() +
                             "), or keep a copy of your own in a folder of your own.");
    return std::nullopt;
}

// Puts a link's target in front of the names still to walk, from "/" when
// it is absolute; why not, where it cannot be followed.
std::optional<OpenPlace> followLink(const fs::path& link, int& links, std::deque<std::string>& rest,
                                    fs::path& folder, struct stat& folderSt) {
    if (++links > maxLinks)
        return openPlace(link, "it is one of too many links in a row", ownFolder + ".");
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    if (ec)
        return openPlace(link, "its link cannot be read: " + ec.message(), ownFolder + ".");
    const std::vector<std::string> names = namesOf(target);
    rest.insert(rest.begin(), names.begin(), names.end());
    if (target.is_absolute()) {
        folder = "/";
        lookedLstat("/", &folderSt);
    }
    return std::nullopt;
}

} // namespace

namespace {

// A walk of openToOtherUsers, name by name from "/": standing in a folder
// that passed (its real path and lstat, who else may write it, the links
// followed to get there), or ended with its answer.
struct Walk {
    fs::path folder = "/";
    struct stat folderSt {};
    std::string othersWrite;
    int links = 0;
    bool ended = false;
    std::optional<OpenPlace> answer;
    std::optional<struct stat> reached;
};

Walk ended(std::optional<OpenPlace> answer, std::optional<struct stat> reached = std::nullopt) {
    Walk walk;
    walk.ended = true;
    walk.answer = std::move(answer);
    walk.reached = reached;
    return walk;
}

// Whether the folder the walk stands in passes; the walk ends if not.
void checkFolder(Walk& walk, uid_t player) {
    walk.othersWrite.clear();
    if (auto refused = openFolder(walk.folder, walk.folderSt, player, walk.othersWrite))
        walk = ended(std::move(refused));
}

Walk walkFromRoot(uid_t player) {
    Walk walk;
    if (lookedLstat("/", &walk.folderSt) != 0)
        return ended(openPlace("/", "it cannot be looked at", ownFolder + "."));
    checkFolder(walk, player);
    return walk;
}

// Walks on through the names, up to their end or the walk's.
void walkOn(Walk& walk, std::deque<std::string> rest, uid_t player) {
    while (!walk.ended && !rest.empty()) {
        const std::string name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            walk.folder = walk.folder.parent_path();
            if (lookedLstat(walk.folder, &walk.folderSt) != 0) {
                walk = ended(openPlace(walk.folder, "it cannot be looked at", ownFolder + "."));
                return;
            }
            checkFolder(walk, player);
            continue;
        }
        const fs::path entry = walk.folder / name;
        struct stat st {};
        if (lookedLstat(entry, &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                walk = ended(std::nullopt); // nothing there: made in a folder that passed
            else
                walk = ended(
                    openPlace(entry, std::string("it cannot be looked at: ") + std::strerror(errno),
                              ownFolder + "."));
            return;
        }
        if (auto refused = theirsInSharedFolder(entry, st, walk.folder, walk.othersWrite, player)) {
            walk = ended(std::move(refused));
            return;
        }
        if (S_ISLNK(st.st_mode)) {
            if (auto refused = followLink(entry, walk.links, rest, walk.folder, walk.folderSt)) {
                walk = ended(std::move(refused));
                return;
            }
            checkFolder(walk, player);
            continue;
        }
        if (!ours(st, player)) {
            walk = ended(openPlace(entry, "it belongs to " + userName(st.st_uid),
                                   "Keep a copy of your own in a folder of your own, or take it "
                                   "over yourself."));
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            auto refused = openFile(entry, st, player);
            walk = refused ? ended(std::move(refused)) : ended(std::nullopt, st);
            return;
        }
        walk.folder = entry;
        walk.folderSt = st;
        checkFolder(walk, player);
    }
}

// The walk to path: in a scope, the walk to its folder is the one made for
// every other entry there, and only its last name is walked anew.
std::shared_ptr<const Walk> walkTo(const fs::path& path, uid_t player) {
    auto whole = [&] {
        auto walk = std::make_shared<Walk>(walkFromRoot(player));
        std::deque<std::string> rest;
        for (std::string& name : namesOf(path.is_absolute() ? path : fs::absolute(path)))
            rest.push_back(std::move(name));
        walkOn(*walk, std::move(rest), player);
        return std::shared_ptr<const Walk>(std::move(walk));
    };
    const std::string& text = path.native();
    const size_t last = text.find_last_not_of('/');
    const size_t slash = last == std::string::npos ? last : text.rfind('/', last);
    if (!looked::inScope() || text.empty() || text[0] != '/' || slash == std::string::npos)
        return whole();
    return lookOnce<std::shared_ptr<const Walk>>("walk", {text, std::to_string(player)}, [&] {
        const std::string name = text.substr(slash + 1, last - slash);
        if (name == "." || name == "..")
            return whole();
        const auto folder =
            walkTo(slash == 0 ? fs::path("/") : fs::path(text.substr(0, slash)), player);
        if (folder->ended)
            return folder;
        auto walk = std::make_shared<Walk>(*folder);
        walkOn(*walk, {name}, player);
        return std::shared_ptr<const Walk>(std::move(walk));
    });
}

// The walk of openToOtherUsers, looked at anew (but for its folders, in a
// scope).
std::optional<OpenPlace> walkOpenToOthers(const fs::path& path, uid_t player,
                                          struct stat* reached) {
    const std::shared_ptr<const Walk> walk = walkTo(path, player);
    if (walk->ended) {
        if (walk->reached && reached)
            *reached = *walk->reached;
        return walk->answer;
    }
    if (reached)
        *reached = walk->folderSt;
    return std::nullopt;
}

} // namespace

std::optional<OpenPlace> openToOtherUsers(const fs::path& path, uid_t player,
                                          struct stat* reached) {
    // A plan asks this of each folder above every file it loads, and of
    // each file again for each of its uses: once is enough in one plan.
    using Answer = std::pair<std::optional<OpenPlace>, std::optional<struct stat>>;
    const Answer answer =
        lookOnce<Answer>("open to others", {path.native(), std::to_string(player)}, [&] {
            struct stat st {}; // left as it is when nothing is reached
            std::optional<OpenPlace> open = walkOpenToOthers(path, player, &st);
            return Answer{std::move(open),
                          st.st_mode != 0 ? std::optional<struct stat>(st) : std::nullopt};
        });
    if (reached && answer.second)
        *reached = *answer.second;
    return answer.first;
}

std::optional<OpenPlace> openToOtherUsers(const fs::path& path) {
    return openToOtherUsers(path, thePlayer());
}

// The walk excuses a sticky folder, the second test does not: a root-owned /tmp with mode 1777
// passes the first and is reported by the second.
std::optional<OpenPlace> othersMayAddTo(const fs::path& folder, uid_t player) {
    if (auto open = openToOtherUsers(folder, player))
        return open;
    // The path passed: no one else can change where it leads.
    std::error_code ec;
    // Links are resolved first, because lstat on a link would give the link's own mode, 0777 on
    // Linux, and make it look open to every user.
    const fs::path real = fs::canonical(folder, ec);
    struct stat st {};
    if (ec || ::lstat(real.c_str(), &st) != 0)
        return std::nullopt; // nothing there: nothing to add to
    if (const std::string why = othersMayWrite(real, st, player); !why.empty())
        return OpenPlace{folder, why + ", so they may add files to it",
                         "Keep it in a folder of your own."};
    return std::nullopt;
}

// The file itself is not judged, only folders. When inspectPlace gives another target, the
// target's folder has to pass as well as the file's own.
std::optional<OpenPlace> openToOtherUsersForWriting(const fs::path& file) {
    if (auto open = openToOtherUsers(file.parent_path()))
        return open;
    const FilePlace place = inspectPlace(file);
    if (place.target != file)
        return openToOtherUsers(place.target.parent_path());
    return std::nullopt;
}

std::string othersOwnership(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || ours(st, thePlayer()))
        return {};
    return "It belongs to " + userName(st.st_uid) + ". ";
}

} // namespace platform
