#include "platform/files/PrivateFolder.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"
#include "platform/files/TrustedPlace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string joined(const std::vector<std::string>& items, const std::string& last) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " " + last + " " : ", ") + items[i];
    return out;
}

// Makes a folder the player alone may use, or says why it cannot be one:
// it and the folder holding it are the player's alone, and no other user
// can change any folder on the way to them.
std::string closedFolder(const fs::path& parent, const fs::path& folder, bool make) {
    if (std::string why = openToOthers(parent); !why.empty())
        return why;
    if (const auto open = openToOtherUsers(parent))
        return folder.string() + " is in a folder that other users can change: " + open->text();
    struct stat st {};
    if (!make && ::lstat(folder.c_str(), &st) != 0 && errno == ENOENT)
        return {}; // made when a file goes in it
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folder.string() +
               " cannot be created: " + std::error_code(errno, std::generic_category()).message();
    return openToOthers(folder);
}

void removeOldCopies(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        const auto written = it->last_write_time(fec);
        const std::string name = it->path().filename().string();
        // "response-" files are the copies earlier versions made for engines.
        if (!fec && it->is_regular_file(fec) &&
            (name.rfind("response-", 0) == 0 || name.rfind("dosbox-", 0) == 0) &&
            now - written > std::chrono::hours(24))
            fs::remove(it->path(), fec);
    }
}

} // namespace

void makeOwnFolder(const fs::path& folder, const std::string& what) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw Failure(what + ": the folder " + folder.string() +
                          " cannot be created: " + std::strerror(errno) + ".");
    }
    if (const auto open = othersMayAddTo(folder, thePlayer()))
        throw Failure(what + ": " + open->text());
}

fs::path privateFolder(const fs::path& prefix, bool make) {
    std::vector<std::string> problems;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        const fs::path folder = fs::path(runtime) / "boltrig";
        const std::string why = closedFolder(runtime, folder, make);
        if (why.empty())
            return folder;
        problems.push_back("$XDG_RUNTIME_DIR: " + why);
    } else {
        problems.push_back("XDG_RUNTIME_DIR is not set");
    }
    const fs::path folder = prefix / "run";
    const std::string why = closedFolder(prefix, folder, make);
    if (why.empty())
        return folder;
    problems.push_back("the prefix: " + why);
    throw Refusal("Bolt Rig has no private folder for the files it makes for a game, one that "
                  "no other user may write: " +
                  joined(problems, "and") +
                  ". Log in to a desktop session (which gives you a runtime folder of your own), "
                  "or make " +
                  prefix.string() + " a folder that only you may write.");
}

fs::path writePrivateFile(const fs::path& folder, const char* kind, const char* extension,
                          std::string_view content) {
    static std::atomic<unsigned> launches{0};
    removeOldCopies(folder);
    const fs::path file =
        folder /
        (std::string(kind) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++launches) +
         "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
         extension);
    createPrivateFile(file, content);
    return file;
}

} // namespace platform
