#include "platform/Host.h"

#include "platform/CommandLine.h"
#include "platform/DosBox.h"
#include "platform/Failure.h"
#include "platform/ProgramKind.h"
#include "platform/ResponseCopy.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Response files are a few lines of switches; anything far larger is not one.
constexpr std::uintmax_t maxResponseFileSize = 1024 * 1024;

void removeOldCopies(const fs::path& folder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        const auto written = it->last_write_time(fec);
        const std::string name = it->path().filename().string();
        if (!fec && (name.rfind("response-", 0) == 0 || name.rfind("dosbox-", 0) == 0) &&
            now - written > std::chrono::hours(24))
            fs::remove(it->path(), fec);
    }
}

bool isRefusal(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether the player may write file, replacing it or creating it in its
// folder. Tried for real, since permission bits do not tell everything
// (read-only mounts, immutable files, access lists): an existing file is
// opened without being changed, and a probe file is created and removed.
// Anything but a refusal (a missing folder, say) is left for the real
// write to report.
bool mayWrite(const fs::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else if (isRefusal(errno))
        return false;
    const fs::path probe = file.parent_path() / ("." + file.filename().string() + ".probe-" +
                                                 std::to_string(::getpid()));
    fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return !isRefusal(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

} // namespace

Host::Host(DriveMap drives) : drives_(std::move(drives)) {}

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

TextFile Host::openOutput(std::string_view dosPath) const {
    return TextFile::openOutput(hostPath(dosPath), std::string(dosPath));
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

TextFile Host::openResponseFile(std::string_view dosPath, std::string_view commandLine,
                                ResponseWrite how) {
    auto open = [how](const fs::path& host, const std::string& name) {
        return how == ResponseWrite::Replace ? TextFile::openReplacing(host, name)
                                             : TextFile::openOutput(host, name);
    };
    const std::string name(dosPath);
    const fs::path inFolder = hostPath(dosPath);
    if (mayWrite(inFolder)) {
        TextFile file = open(inFolder, name);
        keptResponseFiles_.erase(inFolder);
        return file;
    }
    const auto program = findProgram(commandLine);
    if (!program || program->kind != ProgramKind::Native) {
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
    TextFile opened = open(kept, name);
    keptResponseFiles_[inFolder] = kept;
    return opened;
}

std::optional<Host::Program> Host::findProgram(std::string_view commandLine) const {
    auto split = splitCommandLine(
        commandLine, [this](const std::string& candidate) { return isFile(candidate); });
    if (!split)
        return std::nullopt;
    fs::path host = hostPath(split->program);
    const ProgramKind kind = programKind(host);
    return Program{std::move(*split), std::move(host), kind};
}

fs::path Host::runtimeFolder() const {
    fs::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && runtime[0] == '/' && fs::is_directory(runtime))
        folder = fs::path(runtime) / "boltrig";
    else
        folder = drives_.prefix() / "run";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw Failure("Cannot create the folder " + folder.string() + ": " + ec.message() + ".");
    fs::permissions(folder, fs::perms::owner_all, ec);
    return folder;
}

void Host::start(std::string_view commandLine) {
    const std::string line(commandLine);
    const auto program = findProgram(line);
    if (!program)
        throw Failure("Cannot start " + inQuotes(line) + ": it names no program that exists.");
    const CommandSplit& split = program->split;
    switch (program->kind) {
    case ProgramKind::Native:
        startNative(line, program->host, split.tail);
        return;
    case ProgramKind::Dos:
        startInDosBox(line, split.program, split.tail);
        return;
    case ProgramKind::WindowsPe:
        throw Failure("Cannot start " + inQuotes(line) + ": " + split.program +
                      " is a Windows program, which cannot be started on this system.");
    case ProgramKind::NotAProgram:
        break;
    }
    throw Failure("Cannot start " + inQuotes(line) + ": " + split.program +
                  " is not a program (no execute permission, and not a DOS program).");
}

fs::path Host::writePrivateFile(const std::string& commandLine, const char* kind,
                                const char* extension, const std::string& content) {
    const fs::path folder = runtimeFolder();
    removeOldCopies(folder);
    const fs::path file =
        folder /
        (std::string(kind) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++launches_) +
         "-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) +
         extension);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out)
        throw Failure("Cannot start " + inQuotes(commandLine) + ": " + file.string() +
                      " cannot be written.");
    return file;
}

void Host::startInDosBox(const std::string& commandLine, const std::string& program,
                         const std::string& tail) {
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + inQuotes(commandLine) + ": " + why);
    };
    const DosPath programPath = resolveDosPath(currentDirectory_, program);
    const DosPath directory = parseDosPath(currentDirectory_);
    // DOSBox keeps drive Z: for its own programs.
    if (programPath.drive == 'Z' || directory.drive == 'Z')
        fail(programPath.text() +
             " is a DOS program on drive Z:, which DOSBox keeps for itself. Put DOS games on "
             "another drive, such as C:.");

    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    if (dosbox.isEmpty())
        fail(programPath.text() +
             " is a DOS program, which runs in DOSBox, and DOSBox is not installed. Install the "
             "Debian package \"dosbox\" (sudo apt-get install dosbox).");

    std::vector<DosBoxMount> mounts;
    for (char letter : drives_.drives()) {
        if (letter == 'Z')
            continue;
        try {
            mounts.emplace_back(letter, drives_.driveRoot(letter));
        } catch (const Failure& failure) {
            // A broken drive the game does not use is left out; one it uses is not.
            if (letter == programPath.drive || letter == directory.drive)
                fail(failure.what());
        }
    }
    std::string configuration;
    try {
        configuration = dosBoxConfiguration(mounts, currentDirectory_, programPath.text() + tail);
    } catch (const Failure& failure) {
        fail(failure.what());
    }

    const fs::path file = writePrivateFile(commandLine, "dosbox", ".conf", configuration);
    startDetached(commandLine, dosbox,
                  {QStringLiteral("-userconf"), QStringLiteral("-conf"),
                   QString::fromStdString(file.string())});
}

std::string Host::copyResponseFile(const std::string& commandLine, const std::string& name) {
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
    std::error_code ec;
    const auto size = fs::file_size(source, ec);
    if (ec)
        fail("cannot be read: " + ec.message() + ".");
    if (size > maxResponseFileSize)
        fail("is too large to be a response file.");
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof())
        fail("cannot be read.");

    const std::string translated = translateDosPaths(
        text.str(), [this](const std::string& dos) { return hostPath(dos).string(); });

    return "@" + writePrivateFile(commandLine, "response", ".txt", translated).string();
}

void Host::startNative(const std::string& commandLine, const fs::path& program,
                       const std::string& tail) {
    QStringList arguments;
    for (const std::string& arg : splitArguments(tail)) {
        std::string hostArg = arg;
        if (arg.size() > 1 && arg[0] == '@')
            hostArg = copyResponseFile(commandLine, arg.substr(1));
        else if (isDosAbsolute(arg))
            hostArg = hostPath(arg).string();
        arguments << QString::fromStdString(hostArg);
    }
    startDetached(commandLine, QString::fromStdString(program.string()), arguments);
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
