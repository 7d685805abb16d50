/*
 * Keeps menu entries as files, one for each id, under the user's data folder. Writing, removing
 * and looking up all get the path from the same function, so they agree on the file, and an empty
 * path means there is no data folder. Writing treats that as a failure, while removal and lookup
 * take it as no entry.
 */
#include "platform/desktop/MenuEntry.h"

#include "platform/Failure.h"
#include "platform/engines/EngineData.h"
#include "platform/files/FilePlace.h"
#include "platform/files/TrustedPlace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A value of a string key: a backslash written \\ (a name holds no line
// break or tab, which are not one line of text).
std::string stringValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string programForMenus() {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString found = QStandardPaths::findExecutable(QStringLiteral("boltrig"));
    // Both paths are resolved through symbolic links, so a link on the search path that leads to
    // this binary counts as this program.
    if (!found.isEmpty() && QFileInfo(found).canonicalFilePath() == self)
        return "boltrig";
    return self.toStdString();
}

fs::path menuEntryFolder() {
    const fs::path data = userDataFolder();
    return data.empty() ? fs::path() : data / "applications";
}

fs::path menuEntryPlace(const std::string& id) {
    const fs::path folder = menuEntryFolder();
    return folder.empty() ? fs::path() : folder / (id + ".desktop");
}

std::string execArgument(const std::string& word) {
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    // Escaped twice, in this order: the word $5 becomes "\$5" by the quoting rule, then "\\$5" as
    // a string value. A backslash in the word thus ends up as four.
    return stringValue(quoted + "\"");
}

std::string menuEntryText(const MenuEntry& entry) {
    std::string exec;
    // An empty word still yields a pair of quotes, so exec is empty only before the first word and
    // no argument is lost.
    for (const std::string& word : entry.command)
        exec += (exec.empty() ? "" : " ") + execArgument(word);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           stringValue(entry.name) + "\nComment=" + stringValue(entry.comment) + "\nExec=" + exec +
           "\nIcon=" + stringValue(entry.icon) +
           "\nTerminal=false\nCategories=Game;\nStartupNotify=true\n";
}

void writeMenuEntry(const MenuEntry& entry) {
    const fs::path place = menuEntryPlace(entry.id);
    if (place.empty())
        throw Failure("Cannot add " + entry.name +
                      " to the menu: there is no data folder ($XDG_DATA_HOME or "
                      "~/.local/share) to keep the entry in.");
    // The desktop runs what the entry says: it is written only where no
    // other user could change it, or put theirs in its place.
    auto refuseOpen = [&](const std::optional<OpenPlace>& open) {
        if (open)
            throw Refusal("Cannot add " + entry.name +
                          " to the menu: the desktop would run what its entry says, and " +
                          open->text());
    };
    // Asked before anything is created, so a refusal here leaves no new folder behind.
    refuseOpen(openToOtherUsers(place.parent_path()));
    // The applications folder, made as the desktop makes it, where missing.
    std::error_code ec;
    fs::create_directories(place.parent_path(), ec);
    if (ec)
        throw Failure("Cannot add " + entry.name + " to the menu: the folder " +
                      place.parent_path().string() + " cannot be made: " + ec.message() + ".");
    // Asked of the entry's own path, once its folder exists and before anything is written. It
    // stays outside the try, whose handler would put the "Cannot add" words in front a second
    // time.
    refuseOpen(openToOtherUsersForWriting(place));
    try {
        replaceFile(place, place.string(), menuEntryText(entry));
    } catch (const Failure& failure) {
        // Thrown anew as a plain Failure: callers get the longer message, but not the type of the
        // one caught.
        throw Failure("Cannot add " + entry.name + " to the menu: " + failure.what());
    }
}

void removeMenuEntry(const std::string& id) {
    const fs::path place = menuEntryPlace(id);
    if (place.empty())
        return;
    // unlink takes away a symbolic link itself, not the file it points to. ENOENT also covers a
    // missing applications folder.
    if (::unlink(place.c_str()) != 0 && errno != ENOENT)
        throw Failure("Cannot remove the menu entry " + place.string() + ": " +
                      std::strerror(errno) + ".");
}

bool hasMenuEntry(const std::string& id) {
    const fs::path place = menuEntryPlace(id);
    struct stat st {};
    // lstat does not follow links, so a dangling link still counts as an entry, just as removal
    // would still take it away.
    return !place.empty() && ::lstat(place.c_str(), &st) == 0;
}

} // namespace platform
