#include "platform/Host.h"

#include "platform/dos/CommandLine.h"
#include "platform/dos/DosBox.h"
#include "platform/Failure.h"
#include "platform/files/FilePlace.h"
#include "platform/engines/IwadSearch.h"
#include "platform/dos/ProgramKind.h"
#include "platform/engines/ResponseArguments.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string joined(const std::vector<std::string>& items, const std::string& last) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " " + last + " " : ", ") + items[i];
    return out;
}

// Response files are a few lines of switches; anything far larger is not one.
constexpr size_t maxResponseFileSize = 1024 * 1024;
// A script is read this far to see whether it passes its own IWAD.
constexpr size_t maxScriptSize = 256 * 1024;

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

// Makes a folder the player alone may use, or says why it cannot be one.
std::string closedFolder(const fs::path& parent, const fs::path& folder) {
    if (std::string why = openToOthers(parent); !why.empty())
        return why;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folder.string() +
               " cannot be created: " + std::error_code(errno, std::generic_category()).message();
    return openToOthers(folder);
}

// A program that passes its own IWAD: a script that names -iwad, as
// Debian's freedoom1 and freedoom2 do.
bool passesItsOwnIwad(const fs::path& program) {
    char head[2] = {};
    {
        std::ifstream in(program, std::ios::binary);
        if (!in.read(head, 2) || head[0] != '#' || head[1] != '!')
            return false;
    }
    try {
        return readRegularFile(program, program.string(), maxScriptSize).find("-iwad") !=
               std::string::npos;
    } catch (const Failure&) {
        return false;
    }
}

} // namespace

Host::Host(DriveMap drives) : drives_(std::move(drives)), systemIwadFolders_(systemIwadFolders()) {}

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

bool Host::isFile(std::string_view dosPath) const {
    try {
        std::error_code ec;
        return fs::is_regular_file(hostPath(dosPath), ec);
    } catch (const Failure&) {
        return false;
    }
}

TextFile Host::openInput(std::string_view dosPath) const {
    return TextFile::openInput(hostPath(dosPath), std::string(dosPath));
}

void Host::createIfMissing(std::string_view dosPath) const {
    platform::createIfMissing(hostPath(dosPath), std::string(dosPath));
}

TextFile Host::openReplacing(std::string_view dosPath) const {
    return TextFile::openReplacing(hostPath(dosPath), std::string(dosPath));
}

fs::path Host::keptResponseFile(std::string_view dosPath) const {
    return keptResponseFileFor(hostPath(dosPath));
}

fs::path Host::keptResponseFileFor(const fs::path& inFolder) const {
    const QByteArray folder = QByteArray::fromStdString(inFolder.parent_path().string());
    const QByteArray key =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
    return drives_.prefix() / "responses" / key.toStdString() / inFolder.filename();
}

fs::path Host::responseFilePlace(std::string_view dosPath, std::string_view commandLine) {
    const std::string name(dosPath);
    const fs::path inFolder = hostPath(dosPath);
    if (mayReplace(inFolder)) {
        keptResponseFiles_.erase(inFolder);
        return inFolder;
    }
    // A DOS game reads the file in its folder; anything else (a native
    // engine, or a program that is missing, which the start then reports)
    // is given the switches from a file kept elsewhere.
    const auto program = findProgram(commandLine);
    if (program && program->kind == ProgramKind::Dos) {
        const DosPath file = resolveDosPath(currentDirectory_, dosPath);
        DosPath folder = file;
        if (!folder.names.empty())
            folder.names.pop_back();
        throw FolderNotWritable(
            "Cannot write " + file.text() + ": you may not write that file in its folder " +
            folder.text() + " (" + inFolder.parent_path().string() +
            "). The game there is a DOS game: it reads the options you pick from " +
            inFolder.filename().string() +
            " in its own folder and keeps your saved games there, so Bolt Rig must be able to "
            "write in that folder. Copy the game into a folder of your own on drive C (such as "
            "C:\\GAMES), then locate it there with Setup (under Info), or make the folder "
            "writable for you.");
    }
    const fs::path kept = keptResponseFileFor(inFolder);
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    if (ec)
        throw Failure("Cannot write " + name + ": its folder cannot be written, and the folder " +
                      kept.parent_path().string() + " cannot be created: " + ec.message() + ".");
    keptResponseFiles_[inFolder] = kept;
    return kept;
}

void Host::createResponseFile(std::string_view dosPath, std::string_view commandLine) {
    platform::createIfMissing(responseFilePlace(dosPath, commandLine), std::string(dosPath));
}

TextFile Host::openResponseFile(std::string_view dosPath, std::string_view commandLine) {
    return TextFile::openReplacing(responseFilePlace(dosPath, commandLine), std::string(dosPath));
}

std::optional<Host::Program> Host::findProgram(std::string_view commandLine) const {
    auto split = splitCommandLine(
        commandLine, [this](const std::string& candidate) { return isFile(candidate); });
    if (!split)
        return std::nullopt;
    fs::path host = hostPath(split->program);
    const ProgramKind kind = platform::programKind(host);
    return Program{std::move(*split), std::move(host), kind};
}

std::optional<ProgramKind> Host::programKind(std::string_view commandLine) const {
    if (const auto program = findProgram(commandLine))
        return program->kind;
    return std::nullopt;
}

fs::path Host::privateFolder() const {
    std::vector<std::string> problems;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        const fs::path folder = fs::path(runtime) / "boltrig";
        const std::string why = closedFolder(runtime, folder);
        if (why.empty())
            return folder;
        problems.push_back("$XDG_RUNTIME_DIR: " + why);
    } else {
        problems.push_back("XDG_RUNTIME_DIR is not set");
    }
    const fs::path folder = drives_.prefix() / "run";
    const std::string why = closedFolder(drives_.prefix(), folder);
    if (why.empty())
        return folder;
    problems.push_back("the prefix: " + why);
    throw Refusal("Bolt Rig has no private folder for the files it makes for a game, one that "
                  "no other user may write: " +
                  joined(problems, "and") +
                  ". Log in to a desktop session (which gives you a runtime folder of your own), "
                  "or make " +
                  drives_.prefix().string() + " a folder that only you may write.");
}

void Host::setSystemIwadFolders(std::vector<fs::path> folders) {
    systemIwadFolders_ = std::move(folders);
}

void Host::start(std::string_view commandLine, const StartOptions& options) {
    const std::string line(commandLine);
    const auto program = findProgram(line);
    if (!program)
        throw Failure("Cannot start " + inQuotes(line) + ": it names no program that exists.");
    switch (program->kind) {
    case ProgramKind::Native:
        startNative(line, *program, options);
        return;
    case ProgramKind::Dos:
        startInDosBox(line, *program, options);
        return;
    case ProgramKind::WindowsPe:
        throw Failure("Cannot start " + inQuotes(line) + ": " + program->split.program +
                      " is a Windows program, which cannot be started on this system.");
    case ProgramKind::NotAProgram:
        break;
    }
    throw Failure("Cannot start " + inQuotes(line) + ": " + program->split.program +
                  " is not a program (no execute permission, and not a DOS program).");
}

fs::path Host::writePrivateFile(const char* kind, const char* extension,
                                const std::string& content) {
    const fs::path folder = privateFolder();
    removeOldCopies(folder);
    const fs::path file =
        folder /
        (std::string(kind) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++launches_) +
         "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
         extension);
    createPrivateFile(file, content);
    return file;
}

std::string Host::readResponseFile(const std::string& commandLine, const std::string& name) const {
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + inQuotes(commandLine) + ": the response file " + name +
                      " " + why);
    };
    fs::path source;
    try {
        source = hostPath(name);
    } catch (const Failure& failure) {
        fail(std::string("cannot be found: ") + failure.what());
    }
    if (const auto kept = keptResponseFiles_.find(source); kept != keptResponseFiles_.end())
        source = kept->second;
    try {
        return readRegularFile(source, name, maxResponseFileSize);
    } catch (const Failure& failure) {
        fail(std::string("cannot be read: ") + failure.what());
    }
    return {};
}

std::vector<std::string> Host::iwadArguments(const std::string& commandLine, const Program& program,
                                             const StartOptions& options) const {
    if (options.iwadNames.empty() || passesItsOwnIwad(program.host))
        return {};
    const std::vector<fs::path> folders =
        iwadFolders(hostPath(currentDirectory_), systemIwadFolders_);
    if (const auto iwad = findIwad(options.iwadNames, folders))
        return {"-iwad", iwad->string()};

    const std::string game = options.game.empty() ? std::string("the game") : options.game;
    std::vector<std::string> places;
    for (const fs::path& folder : folders)
        places.push_back(folder.string());
    bool free = false;
    for (const std::string& name : options.iwadNames)
        free = free || name.rfind("FREEDOOM", 0) == 0;
    throw Failure("Cannot start " + inQuotes(commandLine) + ": " + program.split.program +
                  " is an engine that plays whichever game's IWAD it finds, and no IWAD of " +
                  game + " was found. Bolt Rig looked for " + joined(options.iwadNames, "or") +
                  " (any letter case) in " + joined(places, "and") + ". " +
                  (free ? "Install the Debian package \"freedoom\" (sudo apt-get install "
                          "freedoom), or copy " +
                              game + "'s IWAD into one of those folders."
                        : "Copy " + game + "'s IWAD into one of those folders."));
}

void Host::checkAddress(const std::string& commandLine, const NetworkGame& network) const {
    if (network.type == NetworkGame::Type::None || network.role != NetworkGame::Role::Call)
        return;
    std::string why;
    if (!parseAddress(network.address, meetingPort(), &why))
        throw Failure("Cannot start " + inQuotes(commandLine) + ": the other player's address " +
                      inQuotes(network.address) + " cannot be reached: " + why + ".");
}

bool Host::playersSerialPort(int comPort) const {
    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    return !dosbox.isEmpty() &&
           !serialPortIsFree(configuredSerialPort(playerDosBoxConfiguration(dosbox), comPort));
}

void Host::startNative(const std::string& commandLine, const Program& program,
                       const StartOptions& options) {
    checkAddress(commandLine, options.network);
    const bool network = options.network.type != NetworkGame::Type::None;
    std::vector<std::string> arguments = iwadArguments(commandLine, program, options);
    auto toHost = [this](const std::string& dos) { return hostPath(dos).string(); };
    for (const std::string& arg : splitArguments(program.split.tail)) {
        if (arg.size() > 1 && arg[0] == '@') {
            // The switches themselves: not every engine reads a response file.
            const auto switches = responseArguments(
                readResponseFile(commandLine, arg.substr(1)),
                [network](std::string_view word) { return network && isSerialDriverSwitch(word); },
                toHost);
            arguments.insert(arguments.end(), switches.begin(), switches.end());
        } else {
            arguments.push_back(isDosAbsolute(arg) ? toHost(arg) : arg);
        }
    }
    for (const std::string& arg : engineNetworkArguments(options.network, meetingPort()))
        arguments.push_back(arg);
    QStringList list;
    for (const std::string& arg : arguments)
        list << QString::fromStdString(arg);
    startDetached(commandLine, QString::fromStdString(program.host.string()), list);
}

std::string Host::playerDosBoxConfiguration(const QString& dosbox) const {
    // DOSBox names the configuration file it reads for the player; the name
    // stays for the run, what the file holds is read each time.
    if (!dosBoxConfigurationPath_) {
        QProcess ask;
        ask.setStandardInputFile(QProcess::nullDevice());
        ask.start(dosbox, {QStringLiteral("-printconf")});
        std::string path;
        if (ask.waitForFinished(5000) && ask.exitCode() == 0)
            path = QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed().toStdString();
        else {
            ask.kill();
            ask.waitForFinished(1000);
        }
        dosBoxConfigurationPath_ = path;
    }
    const std::string& path = *dosBoxConfigurationPath_;
    if (path.empty() || path[0] != '/')
        return {};
    try {
        return readRegularFile(path, path, maxResponseFileSize);
    } catch (const Failure&) {
        return {};
    }
}

void Host::startInDosBox(const std::string& commandLine, const Program& program,
                         const StartOptions& options) {
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + inQuotes(commandLine) + ": " + why);
    };
    const DosPath programPath = resolveDosPath(currentDirectory_, program.split.program);
    const DosPath directory = parseDosPath(currentDirectory_);

    // DOSBox keeps drive Z: for its own programs.
    for (const DosPath& path : {programPath, directory})
        if (path.drive == 'Z')
            fail(programPath.text() +
                 " is a DOS program on drive Z:, which DOSBox keeps for itself. Put DOS games on "
                 "another drive, such as C:.");
    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    if (dosbox.isEmpty())
        fail(programPath.text() +
             " is a DOS program, which runs in DOSBox, and DOSBox is not installed. Install the "
             "Debian package \"dosbox\" (sudo apt-get install dosbox).");

    // Every DOS path the program must reach: its folder, itself, each
    // response file and each DOS path in one. A response file that cannot
    // be read is the game's to report.
    std::vector<DosPath> reached{directory, programPath};
    for (const std::string& arg : splitArguments(program.split.tail)) {
        if (arg.size() > 1 && arg[0] == '@') {
            reached.push_back(resolveDosPath(currentDirectory_, arg.substr(1)));
            std::string text;
            try {
                text = readResponseFile(commandLine, arg.substr(1));
            } catch (const Failure&) {
            }
            for (const std::string& word :
                 responseArguments(text, nullptr, [](const std::string& dos) { return dos; }))
                if (isDosAbsolute(word))
                    reached.push_back(parseDosPath(word));
        } else if (isDosAbsolute(arg)) {
            reached.push_back(parseDosPath(arg));
        }
    }
    std::set<char> used;
    for (const DosPath& path : reached)
        used.insert(path.drive);

    DosBoxRun run;
    std::set<char> mounted;
    for (char letter : drives_.drives()) {
        if (letter == 'Z')
            continue;
        // A drive that cannot be mounted is left out, unless the game uses it.
        try {
            const fs::path root = drives_.driveRoot(letter);
            if (const std::string why = unmountable(root); !why.empty())
                throw Failure(std::string("DOSBox cannot mount drive ") + letter + ": " + why +
                              ".");
            run.mounts.emplace_back(letter, root);
            mounted.insert(letter);
        } catch (const Failure& failure) {
            if (used.count(letter))
                fail(failure.what());
        }
    }
    for (const DosPath& path : reached)
        if (const std::string why = unreachableInDosBox(path, mounted); !why.empty())
            fail("DOSBox cannot reach " + path.text() + ": " + why +
                 ". DOS programs see only short names: keep DOS games, and the WADs they load, in "
                 "folders whose names have at most eight letters or digits (and a dot and three "
                 "more), with no spaces, on another drive than Z:, such as C:\\GAMES\\DOOM; then "
                 "locate the game there with Setup, or choose the WAD again.");

    // A serial port the player set up is theirs: the launcher adds nothing to it.
    const NetworkGame& network = options.network;
    if (network.type != NetworkGame::Type::None && !playersSerialPort(network.comPort)) {
        checkAddress(commandLine, network);
        if (const auto setting = dosBoxSerialSetting(network, meetingPort()))
            run.serialSettings.emplace_back("serial" + std::to_string(network.comPort), *setting);
    }

    run.currentDirectory = currentDirectory_;
    run.commandLine = programPath.text() + program.split.tail;
    std::string configuration;
    try {
        configuration = dosBoxConfiguration(run);
    } catch (const Failure& failure) {
        fail(failure.what());
    }

    // The serial driver reads the modem's strings from the game's folder
    // when it dials or answers; one the player has is theirs.
    if (network.type == NetworkGame::Type::Modem && network.role != NetworkGame::Role::Neither) {
        const std::string name =
            directory.text() + (directory.names.empty() ? "" : "\\") + "MODEM.CFG";
        createNewFile(hostPath(name), name, modemConfiguration(network.speed));
    }

    const fs::path file = writePrivateFile("dosbox", ".conf", configuration);
    startDetached(commandLine, dosbox,
                  {QStringLiteral("-userconf"), QStringLiteral("-conf"),
                   QString::fromStdString(file.string())});
}

void Host::startDetached(const std::string& commandLine, const QString& program,
                         const QStringList& arguments) const {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QString::fromStdString(hostPath(currentDirectory_).string()));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw Failure("Cannot start " + inQuotes(commandLine) + ": " + program.toStdString() +
                      " cannot be started: " + process.errorString().toStdString() + ".");
}

} // namespace platform
