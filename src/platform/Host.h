#pragma once

#include "platform/CommandLine.h"
#include "platform/DriveMap.h"
#include "platform/ProgramKind.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host services the program asks for in DOS terms: the current
// directory, text files named by DOS paths and starting programs.
class Host {
public:
    explicit Host(DriveMap drives);

    const DriveMap& driveMap() const { return drives_; }

    // The current directory, a DOS path; "C:\" until changed.
    const std::string& currentDirectory() const { return currentDirectory_; }
    // Changes the current directory; a path that is empty or does not lead
    // to an existing folder is a failure.
    void changeDirectory(std::string_view dosPath);

    // The host path of a DOS path, relative ones taken from the current directory.
    std::filesystem::path hostPath(std::string_view dosPath) const;
    bool isFile(std::string_view dosPath) const;

    TextFile openInput(std::string_view dosPath) const;
    TextFile openOutput(std::string_view dosPath) const;
    TextFile openReplacing(std::string_view dosPath) const;

    // How a response file is opened: emptied in place, or written to a new
    // file that takes the old one's place in one step when it is closed.
    enum class ResponseWrite { Empty, Replace };

    // Opens the response file (a DOS path such as C:\GAMES\DOOM\Bolt_Rig.cfg)
    // that the program of commandLine reads as "@Bolt_Rig.cfg" in its folder.
    // Where that folder can be written, the file lives there. A native
    // program is given a private copy and never reads the folder's file, so
    // for one whose folder the player cannot write, the file is kept in a
    // per-user folder of the launcher's and nothing is written into the
    // program's folder. A DOS program reads the file, and keeps its saves,
    // in its own folder: there a folder that cannot be written is a
    // FolderNotWritable failure that says so.
    TextFile openResponseFile(std::string_view dosPath, std::string_view commandLine,
                              ResponseWrite how);

    // Where a response file is kept instead of the folder named by dosPath.
    std::filesystem::path keptResponseFile(std::string_view dosPath) const;

    // Starts a command line as a new process, maximized with the focus
    // where the host can ask for it, and returns without waiting. A command
    // line that cannot be started is a failure naming it and the cause.
    void start(std::string_view commandLine);

    // A private folder for the files the launcher makes for started programs.
    std::filesystem::path runtimeFolder() const;

private:
    void startNative(const std::string& commandLine, const std::filesystem::path& program,
                     const std::string& tail);
    void startInDosBox(const std::string& commandLine, const std::string& program,
                       const std::string& tail);
    std::string copyResponseFile(const std::string& commandLine, const std::string& name);

    // The program a command line names: the split, its host path and kind.
    struct Program {
        CommandSplit split;
        std::filesystem::path host;
        ProgramKind kind;
    };
    // Nothing when the command line names no program that exists.
    std::optional<Program> findProgram(std::string_view commandLine) const;
    // Where a response file in the folder of inFolder (a host path) is kept instead.
    std::filesystem::path keptResponseFileFor(const std::filesystem::path& inFolder) const;
    // Writes a file for one launch into the runtime folder (one per launch,
    // named after its kind) and clears out those of earlier days.
    std::filesystem::path writePrivateFile(const std::string& commandLine, const char* kind,
                                           const char* extension, const std::string& content);
    // Starts a host program detached, in the host path of the current directory.
    void startDetached(const std::string& commandLine, const QString& program,
                       const QStringList& arguments) const;

    DriveMap drives_;
    std::string currentDirectory_ = "C:\\";
    unsigned launches_ = 0;
    // Response files kept in the per-user folder: host path in the game's
    // folder -> host path where the file really is.
    std::map<std::filesystem::path, std::filesystem::path> keptResponseFiles_;
};

} // namespace platform
