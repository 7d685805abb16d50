#pragma once

#include "platform/LaunchPlan.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/TextFile.h"

#include <QObject>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct EarlyStop;
struct EngineEnd;

// The host binding: the services the program asks for in DOS terms (the
// current directory, text files named by DOS paths), the facts a launch is
// planned from, and carrying out a launch's plan.
class Host : public LaunchFacts {
public:
    explicit Host(DriveMap drives);

    const DriveMap& driveMap() const { return drives_; }

    // The current directory, a DOS path; "C:\" until changed.
    const std::string& currentDirectory() const { return currentDirectory_; }
    // Changes the current directory; a path that is empty or does not lead
    // to an existing folder is a failure.
    void changeDirectory(std::string_view dosPath);

    // The host path of a DOS path, relative ones taken from the current directory.
    std::filesystem::path hostPath(std::string_view dosPath) const override;
    bool isFolder(std::string_view dosPath) const;
    bool isFile(std::string_view dosPath) const;

    TextFile openInput(std::string_view dosPath, size_t maxSize = SIZE_MAX) const;
    // Creates the file empty where none is; a file that is there stays as it is.
    void createIfMissing(std::string_view dosPath) const;
    // Collects a new file's lines; closing it replaces the old file whole.
    TextFile openReplacing(std::string_view dosPath) const;

    // What a launch is planned from.
    std::shared_ptr<void> lookOnce() const override;
    ProgramFacts program(const std::string& dosPath) const override;
    bool mayReplace(const std::filesystem::path& file) const override;
    std::filesystem::path keptResponseFile(const std::filesystem::path& inFolder) const override;
    bool playersSerialPort(int comPort) const override;
    std::vector<std::filesystem::path>
    iwadFolders(const std::filesystem::path& gameFolder) const override;
    std::optional<std::filesystem::path> findIwad(const std::vector<std::string>& names,
                                                  const std::vector<std::filesystem::path>& folders,
                                                  std::string* passedOver) const override;
    std::filesystem::path engineFolder(const std::filesystem::path& gameFolder) const override;
    std::filesystem::path runsFolder() const override;
    std::filesystem::path recordFolder(const std::filesystem::path& gameFolder) const override;
    std::optional<OtherUsersFile> otherUsersFile(const std::filesystem::path& folder,
                                                 const std::string& name) const override;
    std::optional<OtherUsersFile>
    otherUsersEntry(const std::filesystem::path& entry) const override;
    std::vector<DriveFacts> drives() const override;
    bool replacesSpritesOrFlats(const std::filesystem::path& wad) const override;
    std::filesystem::path dosBox() const override;
    std::filesystem::path privateFolder() const override;
    int meetingPort() const override;
    std::vector<std::string> localAddresses() const override;
    std::optional<std::filesystem::path> demoFile(const std::filesystem::path& folder,
                                                  const std::string& name) const override;
    std::vector<EntryFacts> entriesNamed(const std::filesystem::path& folder,
                                         const std::string& name) const override;
    std::string sharedFolder(const std::filesystem::path& folder) const override;
    std::optional<OthersHold> othersCanChange(const std::filesystem::path& file) const override;
    std::filesystem::path keptIwad(const std::filesystem::path& iwad) const override;
    std::filesystem::path engineDataFolder(const std::string& name) const override;
    std::vector<EnvironmentChange> wadFoldersClosedToOthers() const override;
    // Read once for a file as it is (the same inode, size and time).
    std::optional<WadMaps> wadMaps(const std::filesystem::path& wad) const override;
    std::string patchText(const std::filesystem::path& patch) const override;
    std::optional<std::string> wadLump(const std::filesystem::path& wad, const std::string& name,
                                       size_t maxSize) const override;
    std::filesystem::path presetFolder(const std::string& slug) const override;
    std::filesystem::path folderInHome(const std::string& name) const override;

    // The player's home as a DOS path, where a drive reaches it.
    std::optional<std::string> homeFolder() const;

    // The player's demos in a folder (the player's or root's regular files,
    // links not followed), by name without ".lmp": names of 1 to 8 letters
    // or digits, sorted without regard to case; of more than a thousand,
    // the newest thousand.
    std::vector<std::string> demoNames(const std::filesystem::path& folder) const;
    // Its two steps: the names in the folder that can be a demo's (its
    // entries read once, nothing looked at), and of them, what demoNames
    // lists. The second looks at each name and may run on any thread.
    static constexpr size_t mostDemos = 1000;
    static std::vector<std::string> demoCandidates(const std::filesystem::path& folder);
    static std::vector<std::string> newestDemos(const std::filesystem::path& folder,
                                                const std::vector<std::string>& candidates);

    // A file a list of the player's names for an engine to load (the Files
    // of Extras), as it is now: there, gone (nothing at the path as it was
    // added, letter case and all), or there but another user's or one
    // another user can change.
    struct ListedFile {
        enum class State { There, Gone, OthersFile, OthersCanChange };
        State state = State::Gone;
        std::filesystem::path host;
        std::string why; // for another user's, and one others can change
    };
    ListedFile listedFile(const std::string& dosPath) const;

    // Where this system has a native engine of that program name: in the
    // system's games folder, then on PATH, each as a DOS path that keeps the
    // name (a link is not followed to another name).
    std::vector<std::string> findEngine(const std::string& programName) const;
    // The folders findEngine looks in, in order, for messages.
    std::vector<std::filesystem::path> engineFolders() const;

    // Creates a launch's response file where it is missing, as opening a
    // launch dialog does; a file that is there is never emptied.
    void createResponseFile(const PlannedFile& file) const;
    // Carries out a plan: writes the response file whole, creates what the
    // plan asks, and starts the program in a session of its own, maximized with the focus
    // where the host can ask for it. A failure names what failed. A native
    // engine, or DOSBox, that stops with a failure within its first seconds
    // is told to stoppedAtOnce, later, from the event loop, and its end,
    // whenever it comes, to ended (with the folder it ran in: a new one of
    // the launch's own where the plan asks for one).
    void carryOut(const LaunchPlan& plan, std::function<void(const EarlyStop&)> stoppedAtOnce = {},
                  std::function<void(const EngineEnd&)> ended = {}) const;

    // A host that only plans (boltrig --print-plan) starts nothing ahead of
    // time: DOSBox is asked for the player's configuration only when a
    // launch needs it (a DOS network game), not when a DOS program is seen.
    void setPlanningOnly() { planningOnly_ = true; }

    // For tests: where a native engine's IWAD is looked for after the game's
    // folder and the player's own folders, instead of the system's folders.
    void setSystemIwadFolders(std::vector<std::filesystem::path> folders);
    // For tests: the system's games folder that findEngine looks in before PATH.
    void setSystemEngineFolders(std::vector<std::filesystem::path> folders);

    // For tests: how many programs carryOut has started. A launch that was
    // refused started none, which a test can tell at once, without waiting
    // to see whether a stand-in writes its record.
    int programsStarted() const { return programsStarted_; }

private:
    // carryOut's parts: what the plan makes before anything starts (the
    // response file written is returned, to be flushed to disk after the
    // start), and a native engine started under the watch.
    std::filesystem::path makePlannedFiles(const LaunchPlan& plan) const;
    void startEngine(const LaunchPlan& plan, const std::vector<std::string>& arguments,
                     std::function<void(const EarlyStop&)> stoppedAtOnce,
                     std::function<void(const EngineEnd&)> ended) const;
    // The launcher's own folder for a game in a host folder, in the prefix.
    std::filesystem::path keptFolder(const std::filesystem::path& gameFolder) const;

    DriveMap drives_;
    std::string currentDirectory_ = "C:\\";
    std::vector<std::filesystem::path> systemIwadFolders_;
    std::vector<std::filesystem::path> systemEngineFolders_;
    // Asks DOSBox, once and off the window's thread, which configuration
    // file it reads for the player; started when a DOS program is first
    // looked at, so that the answer is there by the time a launch is planned.
    void askForDosBoxConfiguration() const;
    // DOSBox's answer: the file's path, or empty.
    mutable std::optional<std::shared_future<std::string>> dosBoxConfigurationPath_;
    mutable int programsStarted_ = 0;
    bool planningOnly_ = false;
    // What WADs told of their maps, by path, with what the file was then.
    struct KnownWad {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec written;
        std::optional<WadMaps> maps;
    };
    mutable std::unordered_map<std::string, KnownWad> knownWads_; // by host path
    // What watches the engines this host started: gone with the host.
    std::unique_ptr<QObject> watches_ = std::make_unique<QObject>();
};

} // namespace platform
