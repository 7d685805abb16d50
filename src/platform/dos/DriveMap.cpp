#include "platform/dos/DriveMap.h"

#include "platform/dos/LetterCase.h"

#include "platform/Failure.h"
#include "platform/files/LookOnce.h"
#include "platform/files/LookedFile.h"
#include "platform/files/TrustedPlace.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    auto key = [](const std::string& s) {
        std::string k(s);
        std::transform(k.begin(), k.end(), k.begin(), lower);
        return k;
    };
    const std::string ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

void applyNames(std::vector<std::string>& names, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string_view name = text.substr(i, end - i);
        if (name.empty() || name == ".") {
            // nothing to do
        } else if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else {
            names.emplace_back(name);
        }
        i = end;
    }
}

// The entry of folder that name stands for, as DOS would find it.
std::string entryFor(const fs::path& folder, const std::string& name) {
    if (struct stat st{}; lookedLstat(folder / name, &st) == 0)
        return name;
    std::error_code ec;
    std::string best;
    bool found = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, name) && (!found || entry < best)) {
            best = entry;
            found = true;
        }
    }
    return found ? best : name;
}

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir == '/')
        return user->pw_dir;
    throw Failure("Cannot find the drive map: BOLTRIG_PREFIX is not set and there is no home "
                  "folder.");
}

} // namespace

std::string DosPath::text() const {
    std::string out{drive, ':'};
    if (names.empty())
        return out + "\\";
    for (const auto& name : names)
        out += "\\" + name;
    return out;
}

bool isDosAbsolute(std::string_view text) {
    return text.size() >= 3 && isLetter(text[0]) && text[1] == ':' && text[2] == '\\';
}

DosPath parseDosPath(std::string_view text) {
    if (text.empty())
        throw Failure("The path is empty.");
    if (text.find('\0') != std::string_view::npos)
        throw Failure("The path " + inQuotes(text) + " holds a NUL character.");
    if (text.size() < 2 || !isLetter(text[0]) || text[1] != ':')
        throw Failure("The path " + inQuotes(text) + " names no drive.");
    DosPath path;
    path.drive = upper(text[0]);
    applyNames(path.names, text.substr(2));
    return path;
}

DosPath resolveDosPath(std::string_view directory, std::string_view name) {
    if (name.size() >= 2 && isLetter(name[0]) && name[1] == ':')
        return parseDosPath(name);
    if (name.find('\0') != std::string_view::npos)
        throw Failure("The path " + inQuotes(name) + " holds a NUL character.");
    DosPath path = parseDosPath(directory);
    if (!name.empty() && isSeparator(name[0]))
        path.names.clear();
    applyNames(path.names, name);
    return path;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with a single backtrack point for '*'.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

DriveMap::DriveMap(fs::path prefix) : prefix_(std::move(prefix)) {}

fs::path DriveMap::defaultPrefix() {
    // A relative prefix is taken from the folder the launcher started in,
    // once: the games run in folders of their own.
    if (const char* prefix = std::getenv("BOLTRIG_PREFIX"); prefix && *prefix) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(prefix, ec);
        return ec ? fs::path(prefix) : absolute.lexically_normal();
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data && data[0] == '/')
        return fs::path(data) / "boltrig";
    return homeFolder() / ".local" / "share" / "boltrig";
}

const std::string& DriveMap::refusal() const {
    if (!refusal_) {
        refusal_.emplace();
        if (const auto open = openToOtherUsers(devicesFolder()))
            *refusal_ = "Bolt Rig does not use its drive map in " + devicesFolder().string() +
                        ": " + open->text() +
                        " Until then it reads nothing from its drives and starts no game.";
    }
    return *refusal_;
}

void DriveMap::prepare() const {
    if (!refusal().empty())
        return;
    const fs::path devices = devicesFolder();
    std::error_code ec;
    fs::create_directories(devices, ec);
    if (ec || !fs::is_directory(devices))
        throw Failure("Cannot create the drive map folder " + devices.string() + ": " +
                      (ec ? ec.message() : std::string("it is not a folder")) + ".");
    auto missing = [&](const char* name) {
        std::error_code sec;
        return fs::symlink_status(devices / name, sec).type() == fs::file_type::not_found;
    };
    if (missing("c:")) {
        fs::create_directories(prefix_ / "drive_c", ec);
        if (!ec)
            fs::create_directory_symlink("../drive_c", devices / "c:", ec);
        if (ec)
            throw Failure("Cannot create drive C: in " + devices.string() + ": " + ec.message() +
                          ".");
    }
    if (missing("z:")) {
        fs::create_directory_symlink("/", devices / "z:", ec);
        if (ec)
            throw Failure("Cannot create drive Z: in " + devices.string() + ": " + ec.message() +
                          ".");
    }
}

std::vector<char> DriveMap::drives() const {
    if (!refusal().empty())
        return {};
    return lookOnce<std::vector<char>>("drives", {prefix_.native()}, [&] {
        std::vector<char> letters;
        std::error_code ec;
        for (fs::directory_iterator it(devicesFolder(), ec), end; !ec && it != end;
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() == 2 && name[1] == ':' && name[0] >= 'a' && name[0] <= 'z')
                letters.push_back(upper(name[0]));
        }
        std::sort(letters.begin(), letters.end());
        return letters;
    });
}

std::optional<std::string> DriveMap::toDos(const fs::path& host) const {
    return lookOnce<std::optional<std::string>>("DOS path", {prefix_.native(), host.native()},
                                                [&] { return lookForDos(host); });
}

std::optional<std::string> DriveMap::lookForDos(const fs::path& host) const {
    std::error_code ec;
    const fs::path real = lookedCanonical(host, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    size_t bestDepth = 0;
    for (const char letter : drives()) {
        fs::path root;
        try {
            root = driveRoot(letter); // a drive's root is canonical already
        } catch (const Failure&) {
            continue;
        }
        // Inside the root, read from the texts: both are canonical.
        const std::string& rootText = root.native();
        const std::string& realText = real.native();
        const bool atRoot = realText == rootText;
        const bool below = realText.size() > rootText.size() &&
                           realText.compare(0, rootText.size(), rootText) == 0 &&
                           (rootText.back() == '/' || realText[rootText.size()] == '/');
        if (!atRoot && !below)
            continue;
        const size_t depth =
            rootText == "/" ? 0 : size_t(std::count(rootText.begin(), rootText.end(), '/'));
        if (best && depth <= bestDepth)
            continue;
        std::string path{letter, ':', '\\'};
        std::string inside = atRoot ? std::string() : realText.substr(rootText.size());
        if (!inside.empty() && inside[0] == '/')
            inside.erase(0, 1);
        std::replace(inside.begin(), inside.end(), '/', '\\');
        path += inside;
        best = path;
        bestDepth = depth;
    }
    return best;
}

fs::path DriveMap::linkOf(char letter) const {
    return devicesFolder() / std::string{lower(letter), ':'};
}

fs::path DriveMap::driveRoot(char letter) const {
    if (!refusal().empty())
        throw Refusal(refusal());
    return lookOnce<fs::path>("drive root", {prefix_.native(), std::string_view(&letter, 1)},
                              [&] { return lookAtDriveRoot(letter); });
}

fs::path DriveMap::lookAtDriveRoot(char letter) const {
    const std::string drive{upper(letter), ':'};
    const fs::path link = linkOf(letter);
    std::error_code ec;
    if (!isLetter(letter) || fs::symlink_status(link, ec).type() == fs::file_type::not_found)
        throw Failure("Drive " + drive + " is not mapped: there is no link " + link.string() + ".");
    // In a devices folder others may write (a sticky one), a link that is
    // not the player's or root's is someone else's choice of drive.
    if (struct stat st{};
        ::lstat(link.c_str(), &st) == 0 && st.st_uid != thePlayer() && st.st_uid != 0)
        throw Refusal("Drive " + drive + " is not used: its link " + link.string() +
                      " belongs to user " + std::to_string(st.st_uid) +
                      ", so another user chose where it leads. Remove it and make the link "
                      "yourself.");
    const fs::path root = fs::canonical(link, ec);
    if (ec) {
        std::error_code rec;
        const fs::path target = fs::read_symlink(link, rec);
        const std::string where = (rec ? link : target).string();
        if (ec == std::errc::no_such_file_or_directory)
            throw Failure("Drive " + drive + " points to " + where + ", which does not exist.");
        throw Failure("Drive " + drive + " points to " + where +
                      ", which cannot be reached: " + ec.message() + ".");
    }
    if (!fs::is_directory(root, ec))
        throw Failure("Drive " + drive + " points to " + root.string() +
                      ", which is not a folder.");
    return root;
}

fs::path DriveMap::toHost(const DosPath& path) const {
    return lookOnce<fs::path>("host path", {prefix_.native(), path.text()},
                              [&] { return lookForHost(path); });
}

fs::path DriveMap::lookForHost(const DosPath& path) const {
    if (path.names.empty())
        return driveRoot(path.drive);
    // The folder's host path, looked up once a scope for every entry in it;
    // the last name is looked for in it while it is a folder there.
    DosPath folder{path.drive, {path.names.begin(), path.names.end() - 1}};
    fs::path host = toHost(folder);
    const std::string& name = path.names.back();
    struct stat st {};
    const bool searching =
        folder.names.empty() || (lookedStat(host, &st) == 0 && S_ISDIR(st.st_mode));
    host /= searching ? lookOnce<std::string>("entry", {host.native(), name},
                                              [&] { return entryFor(host, name); })
                      : name;
    return host;
}

fs::path DriveMap::toHost(std::string_view dosPath) const {
    return toHost(parseDosPath(dosPath));
}

fs::path DriveMap::toHostExactly(const DosPath& path) const {
    // Joined as text and made a path once: each append would split it again.
    std::string host = driveRoot(path.drive).native();
    for (const auto& name : path.names) {
        if (host.empty() || host.back() != '/')
            host += '/';
        host += name;
    }
    return host;
}

std::vector<std::string>
DriveMap::entries(std::string_view dosDirectory,
                  const std::function<bool(const fs::directory_entry&)>& wanted) const {
    const fs::path host = toHost(dosDirectory);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(host, ec);
    if (ec)
        throw Failure("Cannot read the folder " + std::string(dosDirectory) + ": " + ec.message() +
                      ".");
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec))
        if (wanted(*it))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::vector<std::string> DriveMap::folders(std::string_view dosDirectory) const {
    return entries(dosDirectory, [](const fs::directory_entry& entry) {
        std::error_code ec;
        return entry.is_directory(ec);
    });
}

std::vector<std::string> DriveMap::files(std::string_view dosDirectory,
                                         std::string_view pattern) const {
    const bool executables = sameIgnoringCase(pattern, "*.exe");
    return entries(dosDirectory, [&](const fs::directory_entry& entry) {
        std::error_code ec;
        if (!entry.is_regular_file(ec))
            return false;
        // Several patterns are separated by semicolons ("*.wad;*.deh").
        const std::string name = entry.path().filename().string();
        for (size_t start = 0; start <= pattern.size();) {
            const size_t end = std::min(pattern.find(';', start), pattern.size());
            if (matchesPattern(name, pattern.substr(start, end - start)))
                return true;
            start = end + 1;
        }
        const auto perms = entry.status(ec).permissions();
        return executables && (perms & (fs::perms::owner_exec | fs::perms::group_exec |
                                        fs::perms::others_exec)) != fs::perms::none;
    });
}

} // namespace platform
