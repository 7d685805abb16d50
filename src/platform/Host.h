#pragma once

#include "platform/dos/CommandLine.h"
#include "platform/dos/DriveMap.h"
#include "platform/engines/NetworkGame.h"
#include "platform/dos/ProgramKind.h"
#include "platform/files/TextFile.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a start needs to know beyond its command line.
struct StartOptions {
    // The game, as the player calls it ("Doom II"), for messages.
    std::string game;
    // The game's IWAD names, in order of preference. A native engine does
    // not know which game was chosen, so it is given the first of these
    // found; a DOS game finds its own.
    std::vector<std::string> iwadNames;
    // A game over the network, or none.
    NetworkGame network;
};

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
    // Creates the file empty where none is; a file that is there stays as it is.
    void createIfMissing(std::string_view dosPath) const;
    // Collects a new file's lines; closing it replaces the old file whole.
    TextFile openReplacing(std::string_view dosPath) const;

    // The response file (a DOS path such as C:\GAMES\DOOM\Bolt_Rig.cfg)
    // that the program of commandLine reads as "@Bolt_Rig.cfg" in its
    // folder: created where missing when a launch dialog opens, and written
    // whole at each launch. Where that folder can be written, the file lives
    // there. A native program never reads the folder's file (it is given the
    // switches), so for any program but a DOS one whose folder the player
    // cannot write, the file is kept in a per-user folder of the launcher's
    // and nothing is written into the program's folder. A DOS program reads
    // the file, and keeps its saves, in its own folder: there a folder that
    // cannot be written is a FolderNotWritable failure that says so.
    void createResponseFile(std::string_view dosPath, std::string_view commandLine);
    TextFile openResponseFile(std::string_view dosPath, std::string_view commandLine);

    // Where a response file is kept instead of the folder named by dosPath.
    std::filesystem::path keptResponseFile(std::string_view dosPath) const;

    // The kind of the program a command line names, or nothing when it
    // names no program that exists.
    std::optional<ProgramKind> programKind(std::string_view commandLine) const;

    // Whether the player's own DOSBox configuration sets the serial port
    // COMn (to anything but dummy or disabled): a DOS game's network launch
    // then leaves it, and what is dialled through it, as the player has them.
    bool playersSerialPort(int comPort) const;

    // Starts a command line as a new process, maximized with the focus
    // where the host can ask for it, and returns without waiting. A command
    // line that cannot be started is a failure naming it and the cause.
    void start(std::string_view commandLine, const StartOptions& options = {});

    // The private folder for the files the launcher makes for started
    // programs: $XDG_RUNTIME_DIR/boltrig, else the prefix's "run" folder,
    // each used only when it and the folder holding it belong to the
    // player and no one else may write them. A Refusal names both when
    // neither may be used.
    std::filesystem::path privateFolder() const;

    // Where a native engine's IWAD is looked for after the game's folder and
    // the player's own folders (the system's folders unless changed).
    void setSystemIwadFolders(std::vector<std::filesystem::path> folders);

private:
    // The program a command line names: the split, its host path and kind.
    struct Program {
        CommandSplit split;
        std::filesystem::path host;
        ProgramKind kind;
    };
    // Nothing when the command line names no program that exists.
    std::optional<Program> findProgram(std::string_view commandLine) const;

    void startNative(const std::string& commandLine, const Program& program,
                     const StartOptions& options);
    void startInDosBox(const std::string& commandLine, const Program& program,
                       const StartOptions& options);
    // A network game that calls must have an address that can be reached.
    void checkAddress(const std::string& commandLine, const NetworkGame& network) const;
    // The IWAD argument a native program needs, or none where it passes its own.
    std::vector<std::string> iwadArguments(const std::string& commandLine, const Program& program,
                                           const StartOptions& options) const;
    // The text of the response file an "@name" argument names.
    std::string readResponseFile(const std::string& commandLine, const std::string& name) const;

    // Where the response file dosPath lives for the program of commandLine.
    std::filesystem::path responseFilePlace(std::string_view dosPath, std::string_view commandLine);
    // Where a response file in the folder of inFolder (a host path) is kept instead.
    std::filesystem::path keptResponseFileFor(const std::filesystem::path& inFolder) const;
    // Writes a file for one launch into the private folder (one per launch,
    // named after its kind) and clears out those of earlier days.
    std::filesystem::path writePrivateFile(const char* kind, const char* extension,
                                           const std::string& content);
    // The player's own DOSBox configuration, or empty.
    std::string playerDosBoxConfiguration(const QString& dosbox) const;
    // Starts a host program detached, in the host path of the current directory.
    void startDetached(const std::string& commandLine, const QString& program,
                       const QStringList& arguments) const;

    DriveMap drives_;
    std::string currentDirectory_ = "C:\\";
    unsigned launches_ = 0;
    std::vector<std::filesystem::path> systemIwadFolders_;
    // The player's DOSBox configuration file, once DOSBox has named it.
    mutable std::optional<std::string> dosBoxConfigurationPath_;
    // Response files kept in the per-user folder: host path in the game's
    // folder -> host path where the file really is.
    std::map<std::filesystem::path, std::filesystem::path> keptResponseFiles_;
};

} // namespace platform
