#pragma once

#include "platform/dos/ProgramKind.h"
#include "platform/engines/LevelStats.h"
#include "platform/engines/NetworkGame.h"
#include "platform/engines/WadDirectory.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file a launch writes: its name as the player knows it (a DOS path, for
// messages), where it goes on this host, and its bytes.
struct PlannedFile {
    std::string name;
    std::filesystem::path place;
    std::string content;
    // Kept in a folder of the launcher's own (made where missing) instead
    // of the game's folder.
    bool kept = false;
};

// A variable of the environment a program starts with: set to a value, or
// removed (no value).
struct EnvironmentChange {
    std::string name;
    std::optional<std::string> value;
};

// Everything one launch does, decided in memory before anything is written
// or started. The host carries it out as it stands: it reads back nothing
// it wrote and looks nothing up again.
struct LaunchPlan {
    // What the player is told before anything starts, and may launch
    // anyway: what the loaded files need that the engine does not do.
    std::vector<std::string> cautions;
    // Written whole before anything starts.
    PlannedFile responseFile;
    // Created only where nothing is (the serial driver's MODEM.CFG). Another
    // user's file of that name, letter case aside, that appears before it is
    // made stops the launch.
    std::optional<PlannedFile> newFile;
    // Links made, or made anew, in folders of the launcher's own before the
    // program starts: an IWAD from a folder others may add to is given to
    // an engine through one, so that nothing beside it is read.
    struct Link {
        std::filesystem::path place;
        std::filesystem::path target;
    };
    std::vector<Link> links;
    // Folders of the launcher's own made, the player's alone, where missing
    // before the program starts (a preset's saved games and settings).
    std::vector<std::filesystem::path> folders;
    // Files copied into those folders where nothing is there yet, from a
    // regular file of the player's that is there (an engine's settings, for
    // a preset's own to start from); a copy with nothing to copy is none.
    struct Copy {
        std::filesystem::path from;
        std::filesystem::path to;
    };
    std::vector<Copy> copies;
    // A demo recorded: what it is recorded with, written beside it
    // (NAME.txt) as the program starts. A demo played back: its file.
    std::optional<PlannedFile> demoRecord;
    std::filesystem::path demoPlayed;

    enum class Start {
        Nothing, // no Game Type was picked
        Program, // a native program, started directly
        DosBox   // a DOS program, run in DOSBox
    };
    Start start = Start::Nothing;
    // The launch command as the player knows it, for messages.
    std::string commandLine;
    // The host program to start (the engine itself, or DOSBox), taken whole.
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // The host folder it starts in, and whether that is a folder of the
    // launcher's own (made where missing) instead of the game's folder.
    std::filesystem::path folder;
    bool folderKept = false;
    // A native engine that writes the statistics of the levels it plays
    // starts in a new folder of this launch's own, made in folder (the
    // prefix's runs, where the oldest are cleared out), and writes them
    // there as statsFile, in statsWriting's format, read when it ends.
    bool folderOfItsOwn = false;
    LevelStatsWriting statsWriting = LevelStatsWriting::None;
    std::string statsFile;
    // For DOSBox: the configuration of this run, written into privateFolder
    // and given after the arguments.
    std::string dosBoxConfiguration;
    std::filesystem::path privateFolder;

    // Non-empty when the player waits for the other one: what to tell them
    // before the game starts.
    std::string waitingMessage;
    // What a native engine prints when it cannot go on although it stays
    // open, in an error window of its own (the meeting port taken by
    // another program): watched for in its first seconds.
    std::vector<std::string> failureWords;
    // What the environment it starts with changes: a native engine looks
    // for WADs by name in the folders of $DOOMWADDIR and $DOOMWADPATH too
    // (Crispy Doom NERVE.WAD), and is given none that others may add to.
    std::vector<EnvironmentChange> environment;
};

// What the host finds at a program's place, looked at once.
struct ProgramFacts {
    std::string dosPath;        // the program as the launch names it
    std::filesystem::path host; // its host path
    bool exists = false;        // something is there
    ProgramKind kind = ProgramKind::NotAProgram;
    // Why it cannot be used although something is there (a named pipe, a
    // folder, a path that does not resolve); empty when it can.
    std::string refusal;
    // Who else can change it, and what to do about it; empty when no other
    // user (root aside) can.
    std::string whyOthersCanChangeIt;

    // Whether it is there, can be used, and is a program of that kind.
    bool is(ProgramKind wanted) const { return exists && refusal.empty() && kind == wanted; }
};

// A drive of the drive map, as DOSBox would mount it.
struct DriveFacts {
    char letter = 'C';
    std::filesystem::path root;
    std::string unusable; // why it cannot be mounted; empty when it can
    // Why other users may add entries to it, or empty: DOSBox reads every
    // entry of a drive's root when it mounts it, so such a drive is
    // mounted only when the launch reaches it.
    std::string shared;
};

// A file another user put in a folder that a launch uses.
struct OtherUsersFile {
    std::filesystem::path path;
    std::string owner; // "user 1001 (alice)"
};

// An entry of a folder as it is, links not followed.
struct EntryFacts {
    std::filesystem::path path;
    enum class Kind { File, Folder, Link, Other };
    Kind kind = Kind::File;
    // Whose it is: empty for the player's or root's, else "user 1001 (alice)".
    std::string othersOwner;
};

// How another user can change a file a launch reads: the user who owns it
// (empty when it is the player's or root's), and the whole of why, with
// what to do.
struct OthersHold {
    std::string owner;
    std::string why;
};

// The questions a launch asks of the host while it is planned. The planning
// itself does no I/O: everything it knows of the machine comes from here.
class LaunchFacts {
public:
    virtual ~LaunchFacts() = default;
    // A scope in which the answers below are each looked at once: a plan
    // holds one while it is made (see LookOnce). Nothing for facts that
    // look at nothing.
    virtual std::shared_ptr<void> lookOnce() const { return nullptr; }
    virtual ProgramFacts program(const std::string& dosPath) const = 0;
    // The host path of an absolute DOS path; a failure when it has none.
    virtual std::filesystem::path hostPath(std::string_view dosPath) const = 0;
    // Whether the player may create and replace the file at a host path.
    virtual bool mayReplace(const std::filesystem::path& file) const = 0;
    // Where a response file whose folder cannot be written is kept instead.
    virtual std::filesystem::path keptResponseFile(const std::filesystem::path& inFolder) const = 0;
    // Whether the player's own DOSBox configuration sets the serial port COMn.
    virtual bool playersSerialPort(int comPort) const = 0;
    // The folders an engine's IWAD is looked for in, and the first IWAD found.
    virtual std::vector<std::filesystem::path>
    iwadFolders(const std::filesystem::path& gameFolder) const = 0;
    // An IWAD another user can change is passed over; passedOver gets why.
    virtual std::optional<std::filesystem::path>
    findIwad(const std::vector<std::string>& names,
             const std::vector<std::filesystem::path>& folders, std::string* passedOver) const = 0;
    // Where a native engine starts: in the game's folder where no other
    // user may add entries to it (an engine reads more than its IWAD from
    // where it starts), else in a folder of the launcher's own for that game.
    virtual std::filesystem::path engineFolder(const std::filesystem::path& gameFolder) const = 0;
    // Where a native engine records demos: where it starts, unless that is
    // a game's folder the player may not write (/usr/games), then the
    // launcher's own folder for that game.
    virtual std::filesystem::path recordFolder(const std::filesystem::path& gameFolder) const = 0;
    // Where the folders of the launches that collect level statistics are
    // made (the prefix's runs).
    virtual std::filesystem::path runsFolder() const = 0;
    // A file in folder named name, letter case aside, that belongs to
    // neither the player nor root; nothing when there is none.
    virtual std::optional<OtherUsersFile> otherUsersFile(const std::filesystem::path& folder,
                                                         const std::string& name) const = 0;
    // The same for the entry at a host path, as it is named: what a native
    // engine opens by its path.
    virtual std::optional<OtherUsersFile>
    otherUsersEntry(const std::filesystem::path& entry) const = 0;
    virtual std::vector<DriveFacts> drives() const = 0;
    // Whether a WAD replaces sprites or flats (it holds S_START or F_START
    // and their kin); a file that is no WAD does not.
    virtual bool replacesSpritesOrFlats(const std::filesystem::path& wad) const = 0;
    // DOSBox's program, or empty when it is not installed.
    virtual std::filesystem::path dosBox() const = 0;
    // The private folder for per-launch files; a Refusal when there is none.
    virtual std::filesystem::path privateFolder() const = 0;
    virtual int meetingPort() const = 0;
    virtual std::vector<std::string> localAddresses() const = 0;
    // The demo NAME.lmp in a folder, the name's and the extension's letter
    // case aside, as the file is named there; nothing when there is none.
    virtual std::optional<std::filesystem::path> demoFile(const std::filesystem::path& folder,
                                                          const std::string& name) const = 0;
    // The entries of a folder named name, letter case aside: a game may
    // write any of them.
    virtual std::vector<EntryFacts> entriesNamed(const std::filesystem::path& folder,
                                                 const std::string& name) const = 0;
    // Why other users may add entries to a folder (see othersMayAddTo), or
    // empty when no one else may.
    virtual std::string sharedFolder(const std::filesystem::path& folder) const = 0;
    // How another user owns or can change a file a launch reads, or nothing.
    virtual std::optional<OthersHold> othersCanChange(const std::filesystem::path& file) const = 0;
    // The link in a folder of the launcher's own through which an engine is
    // given an IWAD from a folder others may add to.
    virtual std::filesystem::path keptIwad(const std::filesystem::path& iwad) const = 0;
    // Where a native engine keeps its settings and saves, by the name it
    // keeps them under; empty when the player has no data folder.
    virtual std::filesystem::path engineDataFolder(const std::string& name) const = 0;
    // How the environment's WAD folders ($DOOMWADDIR, $DOOMWADPATH) change
    // for an engine so that none is a folder others may add to; nothing when
    // every one is closed to them.
    virtual std::vector<EnvironmentChange> wadFoldersClosedToOthers() const = 0;
    // What a WAD tells of its maps (see readWadMaps); nothing for a file
    // that is no WAD.
    virtual std::optional<WadMaps> wadMaps(const std::filesystem::path& wad) const = 0;
    // A DeHackEd patch's text (a .deh or .bex file), at most
    // maxDehackedSize bytes of it; empty for anything that is no regular
    // file or cannot be read.
    virtual std::string patchText(const std::filesystem::path& patch) const = 0;
    // A WAD's last lump of a name, at most maxSize bytes (see readLastLump).
    virtual std::optional<std::string> wadLump(const std::filesystem::path& wad,
                                               const std::string& name, size_t maxSize) const = 0;
    // The folder of the launcher's own where a preset keeps what is its own
    // (its saved games, its engines' settings), by the preset's slug.
    virtual std::filesystem::path presetFolder(const std::string& slug) const = 0;
    // A folder of that name in the player's home, where an engine keeps its
    // settings there (DSDA-Doom's ".dsda-doom"); empty when there is no home.
    virtual std::filesystem::path folderInHome(const std::string& name) const = 0;
};

// The plan as a player reads it, and as "boltrig --print-plan" prints it:
// the program, each argument on a line of its own, what the environment
// it starts with changes, the folder it starts in, DOSBox's configuration
// for a DOS program, the links made, then the response file's place and,
// to the end, its bytes as they are written (CR LF and all). In the lines
// before the bytes, control characters are shown as escapes ("\x0a").
std::string planText(const LaunchPlan& plan);

// A POSIX shell command that starts what the plan starts, as it starts it,
// for a player to copy: each word in single quotes (a ' written '\''), so
// that no character of a path changes what runs, and a word that is no
// UTF-8 as printf's octal escapes ("$(printf '\377\376bad.wad')"), so that
// its bytes survive the clipboard: cd to the folder, the
// response file written for a DOS game, DOSBox's configuration written to
// a new file of mktemp's, then the program with its arguments. Empty for a
// plan that starts nothing.
std::string shellCommand(const LaunchPlan& plan);

// Why the serial driver is not started where another user's MODEM.CFG is,
// for the command line of the launch and the file found.
std::string othersModemConfiguration(const std::string& commandLine, const OtherUsersFile& theirs);

// Where a response file goes: in the folder named by dosPath where the
// player may write there. A native program never reads the file (it is
// given the switches), so for any program but a DOS one whose folder the
// player cannot write, or where another user's file is in its place, the
// file is kept in a per-user folder of the launcher's and nothing is
// written into the program's folder. A DOS
// program reads the file, and keeps its saves, in its own folder: there a
// folder that cannot be written is a Refusal that says so.
PlannedFile responseFilePlace(const std::string& dosPath, const ProgramFacts& reader,
                              const LaunchFacts& facts);

// Why DOSBox cannot run a DOS program from where it is, with what to do, as
// a launch of it would say; empty when it can.
std::string dosBoxCannotRun(const std::string& program, const LaunchFacts& facts);

// What a launch asks this host to start, in DOS terms. A network game that
// calls has an address the launch has checked (parseAddress).
struct StartRequest {
    std::string commandLine; // as the player knows it, for messages
    std::string program;     // the program, one DOS path
    std::string tail;        // what follows it on the command line (" @Bolt_Rig.cfg")
    std::string folder;      // the DOS folder it starts in
    std::string responseFile;
    std::string responseBytes;
    NetworkGame network;
    // Whether the serial port the game uses is the player's own (a DOS
    // network game then leaves it as the player has it).
    bool playersSerialPort = false;
    std::string game; // "Doom II", for messages
    std::vector<std::string> iwadNames;
    // The switch a native engine is given the response file's WADs with:
    // "-file", or "-merge" for an engine that plays WADs with sprites or
    // flats only when they are merged into its IWAD.
    std::string wadSwitch = "-file";
    // Said after "it names no program that exists" (what the program is).
    std::string whenMissing;
    // A native engine's arguments after the response file's switches (a
    // demo's -complevel), and whether the response file's -warp is left
    // out of them (a demo played back).
    std::vector<std::string> extraArguments;
    bool leaveOutWarp = false;
    // Words a native engine is given after everything else (More Switches).
    std::vector<std::string> moreArguments;
    // The demo file a native engine plays back, where it was found; empty
    // when none is played.
    std::filesystem::path playedDemo;
};

// How this host starts a request's program: a native program directly,
// with the IWAD, the response file's switches and the network switches as
// its arguments; a DOS program in DOSBox. Fills in the plan's start; any
// check that refuses the launch is a failure naming the command line.
void planStart(LaunchPlan& plan, const StartRequest& request, const ProgramFacts& program,
               const LaunchFacts& facts);

} // namespace platform
