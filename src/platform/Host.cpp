/*
 * Answers the launcher's questions about the host, most of them put in DOS terms. A DOS path is
 * resolved against the current directory and mapped through the drive map in hostPath, which the
 * file tests, the openers and the program check all go through. Questions about host paths mostly
 * go on to functions of the platform namespace, with the player's identity or the kept system
 * folders added. Folders of the launcher's own are named under the drive map's prefix. DOSBox is
 * asked for its configuration file once, in the background: seeing a DOS program starts that
 * early, and the serial port question collects the answer.
 */
#include "platform/Host.h"

#include "platform/Failure.h"
#include "platform/dos/DosBox.h"
#include "platform/engines/EngineData.h"
#include "platform/engines/EngineSearch.h"
#include "platform/engines/IwadSearch.h"
#include "platform/files/FilePlace.h"
#include "platform/files/LookOnce.h"
#include "platform/files/LookedFile.h"
#include "platform/files/PrivateFolder.h"
#include "platform/files/TrustedPlace.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The player's own DOSBox configuration is read this far at most.
constexpr size_t maxConfigurationSize = 1024 * 1024;

} // namespace

Host::Host(DriveMap drives)
    : drives_(std::move(drives)), systemIwadFolders_(systemIwadFolders()),
      systemEngineFolders_(systemEngineFolders()) {}

// The current directory is assigned last, so a path that fails at any step leaves the old one in
// force.
void Host::changeDirectory(std::string_view dosPath) {
    if (dosPath.empty())
        throw Failure("Cannot change to the folder \"\": the path is empty.");
    // The inner failures say only why; the catch below puts the path in front. The empty path is
    // refused before this block, so its message is not wrapped twice.
    try {
        const DosPath path = resolveDosPath(currentDirectory_, dosPath);
        const fs::path host = drives_.toHost(path);
        std::error_code ec;
        // With the error code, a folder that cannot be examined counts as missing instead of
        // throwing a filesystem_error, which the catch below would let through.
        if (!fs::is_directory(host, ec))
            throw Failure("the folder " + host.string() + " does not exist.");
        currentDirectory_ = path.text();
    } catch (const Failure& failure) {
        throw Failure("Cannot change to the folder \"" + std::string(dosPath) +
                      "\": " + failure.what());
    }
}

// The key holds all that the result depends on: after a change of directory, the same relative
// text makes another key and cannot get the old folder's answer.
fs::path Host::hostPath(std::string_view dosPath) const {
    // A plan names each file's DOS path several times over: the text as
    // given is enough of a key while the current directory stays.
    return platform::lookOnce<fs::path>(
        "host path of", {drives_.prefix().native(), currentDirectory_, dosPath},
        [&] { return drives_.toHost(resolveDosPath(currentDirectory_, dosPath)); });
}

// A path that maps to no host path gives false, not a failure, so callers cannot tell it from a
// missing folder.
bool Host::isFolder(std::string_view dosPath) const {
    try {
        struct stat st {};
        return lookedStat(hostPath(dosPath), &st) == 0 && S_ISDIR(st.st_mode);
    } catch (const Failure&) {
        return false;
    }
}

bool Host::isFile(std::string_view dosPath) const {
    try {
        struct stat st {};
        return lookedStat(hostPath(dosPath), &st) == 0 && S_ISREG(st.st_mode);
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

// The pointer hides the type from callers, yet still destroys a LookOnce when the last copy goes.
std::shared_ptr<void> Host::lookOnce() const {
    return std::make_shared<LookOnce>();
}

// A path that cannot be mapped, or a program that is refused, is told in the facts and not thrown,
// so a caller has to look at them before it starts anything.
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
            // A DOS program runs in DOSBox: ask it now what a launch will need.
            if (facts.kind == ProgramKind::Dos && !planningOnly_)
                askForDosBoxConfiguration();
        }
    } catch (const Failure& refused) {
        // A refused file counts as there, so that its reason is shown and it is not taken for a
        // missing program.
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
    // 16 hex digits are the first 64 bits of the hash. The path is hashed as spelled, so another
    // spelling of the same folder gives another key.
    const QByteArray key =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return drives_.prefix() / "responses" / key.toStdString();
}

fs::path Host::keptResponseFile(const fs::path& inFolder) const {
    return keptFolder(inFolder.parent_path()) / inFolder.filename();
}

fs::path Host::engineFolder(const fs::path& gameFolder) const {
    if (othersMayAddTo(gameFolder, thePlayer()))
        return keptFolder(gameFolder);
    return gameFolder;
}

fs::path Host::runsFolder() const {
    return drives_.prefix() / "runs";
}

// Starts from engineFolder's choice and adds one case: a game folder the player cannot write to
// also gives way to the kept folder. AT_EACCESS asks for the effective user, whose rights count
// when files are written.
fs::path Host::recordFolder(const fs::path& gameFolder) const {
    const fs::path folder = engineFolder(gameFolder);
    if (folder == gameFolder && ::faccessat(AT_FDCWD, gameFolder.c_str(), W_OK, AT_EACCESS) != 0)
        return keptFolder(gameFolder);
    return folder;
}

std::optional<OtherUsersFile> Host::otherUsersFile(const fs::path& folder,
                                                   const std::string& name) const {
    if (const auto theirs = platform::otherUsersFile(folder, name, thePlayer()))
        return OtherUsersFile{theirs->first, userName(theirs->second)};
    return std::nullopt;
}

std::optional<OtherUsersFile> Host::otherUsersEntry(const fs::path& entry) const {
    if (const auto owner = platform::otherUsersEntry(entry, thePlayer()))
        return OtherUsersFile{entry, userName(*owner)};
    return std::nullopt;
}

void Host::askForDosBoxConfiguration() const {
    if (dosBoxConfigurationPath_)
        return;
    const fs::path dosbox = dosBox();
    // The task copies the path and never touches the host, so it shares no state with the window's
    // thread. The last holder of a future from std::async waits for its task, so destroying the
    // host can wait for DOSBox to answer or time out.
    dosBoxConfigurationPath_ =
        std::async(std::launch::async, [dosbox]() -> std::string {
            if (dosbox.empty())
                return {};
            QProcess ask;
            ask.setStandardInputFile(QProcess::nullDevice());
            ask.start(QString::fromStdString(dosbox.string()), {QStringLiteral("-printconf")});
            if (ask.waitForFinished(5000) && ask.exitCode() == 0)
                return QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed().toStdString();
            // Reached after a timeout, a failed start or a failing exit; the short wait lets a
            // killed process be collected before its QProcess goes.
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
    // Each call waits anew and the future is kept, so an answer too late for one call can still
    // serve the next.
    if (dosBoxConfigurationPath_->wait_for(std::chrono::milliseconds(300)) !=
        std::future_status::ready)
        return false;
    std::string configuration;
    // Only an absolute path is read. With none, or with a file that cannot be read, the
    // configuration stays empty and is judged as such.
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

// Each drive gets an entry: one whose root cannot be had carries the failure's text and does not
// stop the rest. Sharing is looked at only for a drive that can be mounted.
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
                if (const auto open = othersMayAddTo(drive.root, thePlayer()))
                    drive.shared = open->text();
        } catch (const Failure& failure) {
            drive.unusable = failure.what();
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

// A start marker alone decides, compared letter case and all.
bool Host::replacesSpritesOrFlats(const fs::path& wad) const {
    for (const std::string& name : wadLumpNames(wad))
        for (const char* marker : {"S_START", "SS_START", "F_START", "FF_START"})
            if (name == marker)
                return true;
    return false;
}

// Empty when no dosbox is on PATH, which askForDosBoxConfiguration checks before starting it.
fs::path Host::dosBox() const {
    return QStandardPaths::findExecutable(QStringLiteral("dosbox")).toStdString();
}

fs::path Host::privateFolder() const {
    return platform::privateFolder(drives_.prefix(), !planningOnly_);
}

int Host::meetingPort() const {
    // Unqualified, the name would find this member, which would call itself without end.
    return platform::meetingPort();
}

std::vector<std::string> Host::localAddresses() const {
    return platform::localAddresses();
}

void Host::setSystemIwadFolders(std::vector<fs::path> folders) {
    systemIwadFolders_ = std::move(folders);
}

std::optional<std::string> Host::homeFolder() const {
    const fs::path home = platform::homeFolder();
    if (home.empty())
        return std::nullopt;
    // Also empty when no drive reaches the home folder.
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
    // Joining an empty home to the name would give a relative path, taken from the working
    // directory.
    return home.empty() ? fs::path() : home / name;
}

// The IWAD's folder makes the key and its file name stays: /games/doom/DOOM2.WAD goes to iwads,
// then the 16 digits for /games/doom, then DOOM2.WAD. IWADs of one name from two folders thus stay
// apart.
fs::path Host::keptIwad(const fs::path& iwad) const {
    const QByteArray folder = QByteArray::fromStdString(iwad.parent_path().string());
    const QByteArray key =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return drives_.prefix() / "iwads" / key.toStdString() / iwad.filename();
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

} // namespace platform
