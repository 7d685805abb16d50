#include "platform/Host.h"

#include "platform/engines/EngineWatch.h"

#include "platform/Failure.h"
#include "platform/dos/DosBox.h"
#include "platform/dos/LetterCase.h"
#include "platform/engines/EngineData.h"
#include "platform/engines/EngineSearch.h"
#include "platform/engines/IwadSearch.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/FilePlace.h"
#include "platform/files/PrivateFolder.h"
#include "platform/files/TrustedPlace.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The player's own DOSBox configuration is read this far at most.
constexpr size_t maxConfigurationSize = 1024 * 1024;

} // namespace

Host::Host(DriveMap drives)
    : drives_(std::move(drives)), systemIwadFolders_(systemIwadFolders()),
      systemEngineFolders_(systemEngineFolders()) {}

void Host::changeDirectory(std::string_view dosPath) {
    if (dosPath.empty())
        throw Failure("Cannot change to the folder \"\": the path is empty.");
    try {
        const DosPath path = resolveDosPath(currentDirectory_, dosPath);
        const fs::path host = drives_.toHost(path);
        std::error_code ec;
        if (!fs::is_directory(host, ec))
            throw Failure("the folder " + host.string() + " does not exist.");
        currentDirectory_ = path.text();
    } catch (const Failure& failure) {
        throw Failure("Cannot change to the folder " + inQuotes(dosPath) + ": " + failure.what());
    }
}

fs::path Host::hostPath(std::string_view dosPath) const {
    return drives_.toHost(resolveDosPath(currentDirectory_, dosPath));
}

bool Host::isFolder(std::string_view dosPath) const {
    try {
        std::error_code ec;
        return fs::is_directory(hostPath(dosPath), ec);
    } catch (const Failure&) {
        return false;
    }
}

bool Host::isFile(std::string_view dosPath) const {
    try {
        std::error_code ec;
        return fs::is_regular_file(hostPath(dosPath), ec);
    } catch (const Failure&) {
        return false;
    }
}

TextFile Host::openInput(std::string_view dosPath, size_t maxSize) const {
    return TextFile::openInput(hostPath(dosPath), std::string(dosPath), maxSize);
}

void Host::createIfMissing(std::string_view dosPath) const {
    platform::createIfMissing(hostPath(dosPath), std::string(dosPath));
}

TextFile Host::openReplacing(std::string_view dosPath) const {
    return TextFile::openReplacing(hostPath(dosPath), std::string(dosPath));
}

ProgramFacts Host::program(const std::string& dosPath) const {
    ProgramFacts facts;
    facts.dosPath = dosPath;
    try {
        facts.host = hostPath(dosPath);
    } catch (const Failure&) {
        return facts; // an unmapped drive or no path at all: no program there
    }
    try {
        if (const auto file = examineProgram(facts.host, dosPath)) {
            facts.exists = true;
            facts.kind = file->kind;
            facts.passesItsOwnIwad = file->passesItsOwnIwad;
            // A DOS program runs in DOSBox: ask it now what a launch will need.
            if (facts.kind == ProgramKind::Dos && !planningOnly_)
                askForDosBoxConfiguration();
        }
    } catch (const Failure& refused) {
        facts.exists = true;
        facts.refusal = refused.what();
    }
    // The file, and every link and folder on its way, decides what runs as
    // the player.
    if (const auto open = openToOtherUsers(facts.host))
        facts.whyOthersCanChangeIt =
            "Bolt Rig starts no program that another user could change. " + open->text() +
            " If it is not the game you meant, locate yours with Setup (under Info).";
    return facts;
}

bool Host::mayReplace(const fs::path& file) const {
    return platform::mayReplace(file);
}

fs::path Host::keptFolder(const fs::path& gameFolder) const {
    const QByteArray folder = QByteArray::fromStdString(gameFolder.string());
    const QByteArray key =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return drives_.prefix() / "responses" / key.toStdString();
}

fs::path Host::keptResponseFile(const fs::path& inFolder) const {
    return keptFolder(inFolder.parent_path()) / inFolder.filename();
}

fs::path Host::engineFolder(const fs::path& gameFolder) const {
    if (othersMayAddTo(gameFolder, ::geteuid()))
        return keptFolder(gameFolder);
    return gameFolder;
}

fs::path Host::recordFolder(const fs::path& gameFolder) const {
    const fs::path folder = engineFolder(gameFolder);
    if (folder == gameFolder && ::faccessat(AT_FDCWD, gameFolder.c_str(), W_OK, AT_EACCESS) != 0)
        return keptFolder(gameFolder);
    return folder;
}

std::optional<OtherUsersFile> Host::otherUsersFile(const fs::path& folder,
                                                   const std::string& name) const {
    if (const auto theirs = platform::otherUsersFile(folder, name, ::geteuid()))
        return OtherUsersFile{theirs->first, userName(theirs->second)};
    return std::nullopt;
}

void Host::askForDosBoxConfiguration() const {
    if (dosBoxConfigurationPath_)
        return;
    const fs::path dosbox = dosBox();
    dosBoxConfigurationPath_ =
        std::async(std::launch::async, [dosbox]() -> std::string {
            if (dosbox.empty())
                return {};
            QProcess ask;
            ask.setStandardInputFile(QProcess::nullDevice());
            ask.start(QString::fromStdString(dosbox.string()), {QStringLiteral("-printconf")});
            if (ask.waitForFinished(5000) && ask.exitCode() == 0)
                return QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed().toStdString();
            ask.kill();
            ask.waitForFinished(1000);
            return {};
        }).share();
}

bool Host::playersSerialPort(int comPort) const {
    // DOSBox names the configuration file it reads for the player; the name
    // stays for the run, what the file holds is read each time. It was
    // asked when the game's dialog opened; a DOSBox that has not answered
    // within a moment more holds up nothing: the player is taken to have
    // set no serial port.
    askForDosBoxConfiguration();
    if (dosBoxConfigurationPath_->wait_for(std::chrono::milliseconds(300)) !=
        std::future_status::ready)
        return false;
    std::string configuration;
    if (const std::string path = dosBoxConfigurationPath_->get(); !path.empty() && path[0] == '/') {
        try {
            configuration = readRegularFile(path, path, maxConfigurationSize);
        } catch (const Failure&) {
        }
    }
    return !serialPortIsFree(configuredSerialPort(configuration, comPort));
}

std::vector<fs::path> Host::iwadFolders(const fs::path& gameFolder) const {
    return platform::iwadFolders(gameFolder, systemIwadFolders_);
}

std::optional<fs::path> Host::findIwad(const std::vector<std::string>& names,
                                       const std::vector<fs::path>& folders,
                                       std::string* passedOver) const {
    return platform::findIwad(names, folders, passedOver);
}

std::vector<DriveFacts> Host::drives() const {
    std::vector<DriveFacts> drives;
    for (const char letter : drives_.drives()) {
        DriveFacts drive{letter, {}, {}, {}};
        try {
            drive.root = drives_.driveRoot(letter);
            if (const std::string why = unmountable(drive.root); !why.empty())
                drive.unusable =
                    std::string("DOSBox cannot mount drive ") + letter + ": " + why + ".";
            // Drive Z: is DOSBox's own and never mounted.
            else if (letter != 'Z')
                if (const auto open = othersMayAddTo(drive.root, ::geteuid()))
                    drive.shared = open->text();
        } catch (const Failure& failure) {
            drive.unusable = failure.what();
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

bool Host::replacesSpritesOrFlats(const fs::path& wad) const {
    for (const std::string& name : wadLumpNames(wad))
        for (const char* marker : {"S_START", "SS_START", "F_START", "FF_START"})
            if (name == marker)
                return true;
    return false;
}

fs::path Host::dosBox() const {
    return QStandardPaths::findExecutable(QStringLiteral("dosbox")).toStdString();
}

fs::path Host::privateFolder() const {
    return platform::privateFolder(drives_.prefix(), !planningOnly_);
}

int Host::meetingPort() const {
    return platform::meetingPort();
}

std::vector<std::string> Host::localAddresses() const {
    return platform::localAddresses();
}

void Host::setSystemIwadFolders(std::vector<fs::path> folders) {
    systemIwadFolders_ = std::move(folders);
}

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
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.size() < 5 || file.size() > 12)
            continue;
        const std::string stem = file.substr(0, file.size() - 4);
        std::string extension = file.substr(file.size() - 4);
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool plain = std::all_of(stem.begin(), stem.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) &&
                   static_cast<unsigned char>(c) < 128;
        });
        struct stat st {};
        // Only the player's own: another user's demo is not theirs to play.
        if (extension == ".lmp" && plain && ::lstat(it->path().c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && (st.st_uid == player || st.st_uid == 0))
            demos.push_back({stem, st.st_mtim});
    }
    if (demos.size() > most) {
        std::partial_sort(
            demos.begin(), demos.begin() + most, demos.end(), [](const Demo& a, const Demo& b) {
                return a.made.tv_sec != b.made.tv_sec ? a.made.tv_sec > b.made.tv_sec
                                                      : a.made.tv_nsec > b.made.tv_nsec;
            });
        demos.resize(most);
    }
    std::vector<std::string> names;
    for (Demo& demo : demos)
        names.push_back(std::move(demo.name));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    });
    return names;
}

std::optional<std::string> Host::homeFolder() const {
    const fs::path home = platform::homeFolder();
    if (home.empty())
        return std::nullopt;
    return drives_.toDos(home);
}

fs::path Host::engineDataFolder(const std::string& name) const {
    return platform::engineDataFolder(name);
}

fs::path Host::presetFolder(const std::string& slug) const {
    return drives_.prefix() / "presets" / slug;
}

fs::path Host::folderInHome(const std::string& name) const {
    const fs::path home = platform::homeFolder();
    return home.empty() ? fs::path() : home / name;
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

fs::path Host::keptIwad(const fs::path& iwad) const {
    const QByteArray folder = QByteArray::fromStdString(iwad.parent_path().string());
    const QByteArray key =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return drives_.prefix() / "iwads" / key.toStdString() / iwad.filename();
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

void Host::setSystemEngineFolders(std::vector<fs::path> folders) {
    systemEngineFolders_ = std::move(folders);
}

std::vector<fs::path> Host::engineFolders() const {
    return engineSearchFolders(systemEngineFolders_);
}

std::vector<std::string> Host::findEngine(const std::string& programName) const {
    std::vector<std::string> places;
    for (const fs::path& found : findProgramIn(programName, engineFolders()))
        if (const auto folder = drives_.toDos(found.parent_path()))
            places.push_back(*folder + (folder->back() == '\\' ? "" : "\\") + programName);
    return places;
}

namespace {

// Makes a folder of the launcher's own, in the prefix, where it is
// missing: the player's alone, whatever the umask. what says what it is for.
void makeOwnFolder(const fs::path& folder, const std::string& what) {
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            throw Failure(what + ": the folder " + folder.string() +
                          " cannot be created: " + std::strerror(errno) + ".");
    }
    if (const auto open = othersMayAddTo(folder, ::geteuid()))
        throw Failure(what + ": " + open->text());
}

// Copies a file of the player's where nothing is yet; nothing to copy is
// no copy. What is there already is kept as it is.
void copyWhereMissing(const LaunchPlan::Copy& copy, const std::string& commandLine) {
    std::error_code ec;
    // The engine's own file through any link of the player's to it; one
    // that leads nowhere is none.
    if (fs::symlink_status(copy.to, ec).type() != fs::file_type::not_found ||
        fs::status(copy.from, ec).type() == fs::file_type::not_found)
        return;
    // An engine's settings: a few dozen kilobytes.
    constexpr size_t maxCopied = 4 * 1024 * 1024;
    try {
        createNewFile(copy.to, copy.to.string(),
                      readRegularFile(copy.from, copy.from.string(), maxCopied));
    } catch (const Failure& failure) {
        throw Failure("Cannot start " + inQuotes(commandLine) + ": " + failure.what());
    }
}

// Makes the folder of a file kept in the launcher's own folders.
void makeKeptFolder(const PlannedFile& file) {
    if (file.kept)
        makeOwnFolder(file.place.parent_path(),
                      "Cannot write " + file.name + ": its folder cannot be written");
}

// This process's environment as "NAME=value" texts, with the changes
// made; empty when there are none (the program then inherits it as it is).
std::vector<std::string> environmentWith(const std::vector<EnvironmentChange>& changes) {
    if (changes.empty())
        return {};
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const EnvironmentChange& change) { return change.name == name; }))
            environment.push_back(text);
    }
    for (const EnvironmentChange& change : changes)
        if (change.value)
            environment.push_back(change.name + "=" + *change.value);
    return environment;
}

// Makes a link in a folder of the launcher's own, replacing whatever was
// there under that name: the folder is the player's alone.
void makeLink(const LaunchPlan::Link& link) {
    makeOwnFolder(link.place.parent_path(), "Cannot give the engine " + link.target.string());
    std::error_code ec;
    if (fs::is_symlink(link.place, ec) && fs::read_symlink(link.place, ec) == link.target && !ec)
        return;
    fs::remove(link.place, ec);
    fs::create_symlink(link.target, link.place, ec);
    if (ec)
        throw Failure("Cannot give the engine " + link.target.string() + ": the link " +
                      link.place.string() + " cannot be made: " + ec.message() + ".");
}

} // namespace

void Host::createResponseFile(const PlannedFile& file) const {
    makeKeptFolder(file);
    platform::createIfMissing(file.place, file.name);
}

void Host::makePlannedFiles(const LaunchPlan& plan) const {
    makeKeptFolder(plan.responseFile);
    if (plan.folderKept)
        makeOwnFolder(plan.folder, "Cannot start " + inQuotes(plan.commandLine) +
                                       ": others may add files to the game's folder, and "
                                       "Bolt Rig's own folder for it cannot be used");
    replaceFile(plan.responseFile.place, plan.responseFile.name, plan.responseFile.content);
    if (plan.newFile) {
        createNewFile(plan.newFile->place, plan.newFile->name, plan.newFile->content);
        // Made by another user since the launch was planned (while the player
        // read a message), in any letter case: the game might read theirs.
        if (const auto theirs = otherUsersFile(plan.newFile->place.parent_path(),
                                               plan.newFile->place.filename().string()))
            throw Failure(othersModemConfiguration(plan.commandLine, *theirs));
    }
    for (const LaunchPlan::Link& link : plan.links)
        makeLink(link);
    for (const fs::path& folder : plan.folders)
        makeOwnFolder(folder, "Cannot start " + inQuotes(plan.commandLine));
    for (const LaunchPlan::Copy& copy : plan.copies)
        copyWhereMissing(copy, plan.commandLine);
    // Written whole, never through a link.
    if (plan.demoRecord && !plan.demoRecord->content.empty()) {
        makeKeptFolder(*plan.demoRecord);
        replaceFile(plan.demoRecord->place, plan.demoRecord->name, plan.demoRecord->content);
    }
}

void Host::startEngine(const LaunchPlan& plan,
                       std::function<void(const EarlyStop&)> stoppedAtOnce) const {
    // An engine is watched for its first seconds: one that stops at
    // once, or says it cannot go on, is told, with what it printed.
    fs::path log = "/dev/null";
    try {
        log = newEngineLog(privateFolder());
    } catch (const Failure&) {
        // No folder of the launcher's own: the engine is watched, unheard.
    }
    try {
        startWatched(
            plan.program, plan.arguments, plan.folder, log, watches_.get(),
            stoppedAtOnce ? std::move(stoppedAtOnce) : [](const EarlyStop&) {}, plan.failureWords,
            environmentWith(plan.environment));
    } catch (const Failure& failure) {
        throw Failure("Cannot start " + inQuotes(plan.commandLine) + ": " + plan.program.string() +
                      " cannot be started: " + failure.what() + ".");
    }
    ++programsStarted_;
}

void Host::carryOut(const LaunchPlan& plan,
                    std::function<void(const EarlyStop&)> stoppedAtOnce) const {
    makePlannedFiles(plan);

    QStringList arguments;
    for (const std::string& argument : plan.arguments)
        arguments << QString::fromStdString(argument);
    switch (plan.start) {
    case LaunchPlan::Start::Nothing:
        return;
    case LaunchPlan::Start::Program:
        startEngine(plan, std::move(stoppedAtOnce));
        return;
    case LaunchPlan::Start::DosBox:
        arguments << QStringLiteral("-conf")
                  << QString::fromStdString(writePrivateFile(plan.privateFolder, "dosbox", ".conf",
                                                             plan.dosBoxConfiguration)
                                                .string());
        break;
    }
    // Started detached, with no shell in between: no character in a path
    // or an argument changes what runs.
    QProcess process;
    process.setProgram(QString::fromStdString(plan.program.string()));
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(plan.folder.string()));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw Failure("Cannot start " + inQuotes(plan.commandLine) + ": " + plan.program.string() +
                      " cannot be started: " + process.errorString().toStdString() + ".");
    ++programsStarted_;
}

} // namespace platform
