#pragma once

// The host as a launch plan's table rows describe it, for suites that plan
// launches in memory: no file is read or written and nothing starts. DOS
// paths map to "/<drive>/..." with the names as given.

#include "plan/LaunchPlanner.h"
#include "platform/Failure.h"
#include "platform/LaunchPlan.h"
#include "platform/dos/DriveMap.h"
#include "state/LocationFile.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <set>

namespace fake {

// The print zone a response file's every line starts with: fourteen spaces.
inline const QString Z14(14, ' ');

namespace fs = std::filesystem;
using platform::LaunchPlan;
using platform::ProgramKind;

// The host as a table row describes it.
struct FakeFacts : platform::LaunchFacts {
    std::map<std::string, platform::ProgramFacts> programs;
    bool writable = true;
    bool playersPort = false;
    bool iwadFound = true;
    bool dosBoxInstalled = true;
    bool privateFolderUsable = true;
    bool gameFolderShared = false;   // others may add files to the game's folder
    bool gameFolderReadOnly = false; // the player may not write the game's folder
    std::string passedOver;          // why an IWAD was passed over
    // Files of another user's, by folder and name ("/c/GAMES/DOOM/MODEM.CFG").
    std::set<std::string> othersFiles;
    std::vector<platform::DriveFacts> driveList = {{'C', "/c", "", ""}, {'Z', "/", "", ""}};

    void put(const std::string& dosPath, ProgramKind kind) {
        platform::ProgramFacts facts;
        facts.dosPath = dosPath;
        facts.host = hostPath(dosPath);
        facts.exists = true;
        facts.kind = kind;
        programs[platform::parseDosPath(dosPath).text()] = facts;
    }

    platform::ProgramFacts program(const std::string& dosPath) const override {
        if (const auto it = programs.find(platform::parseDosPath(dosPath).text());
            it != programs.end())
            return it->second;
        platform::ProgramFacts facts;
        facts.dosPath = dosPath;
        facts.host = hostPath(dosPath);
        return facts;
    }
    fs::path hostPath(std::string_view dosPath) const override {
        const platform::DosPath path = platform::parseDosPath(dosPath);
        fs::path host = "/" + std::string(1, char(path.drive - 'A' + 'a'));
        for (const std::string& name : path.names)
            host /= name;
        return host;
    }
    bool mayReplace(const fs::path&) const override { return writable; }
    fs::path keptResponseFile(const fs::path& inFolder) const override {
        return "/kept" / inFolder.filename();
    }
    bool playersSerialPort(int) const override { return playersPort; }
    std::vector<fs::path> iwadFolders(const fs::path& gameFolder) const override {
        return {gameFolder, "/usr/share/games/doom"};
    }
    std::optional<fs::path> findIwad(const std::vector<std::string>& names,
                                     const std::vector<fs::path>& folders,
                                     std::string* passed) const override {
        if (passed)
            *passed = passedOver;
        if (!iwadFound)
            return std::nullopt;
        return folders.back() / names.front();
    }
    fs::path engineFolder(const fs::path& gameFolder) const override {
        return gameFolderShared ? "/kept" : gameFolder;
    }
    fs::path recordFolder(const fs::path& gameFolder) const override {
        return gameFolderReadOnly ? "/kept" : engineFolder(gameFolder);
    }
    fs::path runsFolder() const override { return "/prefix/runs"; }
    std::optional<platform::OtherUsersFile> otherUsersFile(const fs::path& folder,
                                                           const std::string& name) const override {
        if (!othersFiles.count((folder / name).string()))
            return std::nullopt;
        return platform::OtherUsersFile{folder / name, "user 1001 (alice)"};
    }
    std::optional<platform::OtherUsersFile> otherUsersEntry(const fs::path& entry) const override {
        return otherUsersFile(entry.parent_path(), entry.filename().string());
    }
    std::vector<platform::DriveFacts> drives() const override { return driveList; }
    // A WAD whose name says SPRITES replaces sprites.
    bool replacesSpritesOrFlats(const fs::path& wad) const override {
        return wad.filename().string().find("SPRITES") != std::string::npos;
    }
    fs::path dosBox() const override { return dosBoxInstalled ? "/usr/bin/dosbox" : ""; }
    fs::path privateFolder() const override {
        if (!privateFolderUsable)
            throw platform::Refusal("Bolt Rig has no private folder");
        return "/run/boltrig";
    }
    int meetingPort() const override { return 2342; }
    std::vector<std::string> localAddresses() const override { return {"192.0.2.2"}; }
    // Demo files by their paths ("/c/GAMES/DOOM/DEMO1.lmp"), found by
    // their names in any letter case.
    std::set<std::string> demos;
    std::optional<fs::path> demoFile(const fs::path& folder,
                                     const std::string& name) const override {
        for (const fs::path file : demos)
            if (file.parent_path() == folder &&
                QString::fromStdString(file.filename().string())
                        .compare(QString::fromStdString(name + ".lmp"), Qt::CaseInsensitive) == 0)
                return file;
        return std::nullopt;
    }
    // Entries of folders by path ("/c/GAMES/DOOM/DEMO1.lmp"), found by their
    // names in any letter case.
    std::map<std::string, platform::EntryFacts> entries;
    std::vector<platform::EntryFacts> entriesNamed(const fs::path& folder,
                                                   const std::string& name) const override {
        std::vector<platform::EntryFacts> found;
        for (const auto& [path, entry] : entries)
            if (fs::path(path).parent_path() == folder &&
                QString::fromStdString(fs::path(path).filename().string())
                        .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                found.push_back(entry);
        return found;
    }
    // Folders others may add to, beside the game's folder when it is shared.
    std::set<std::string> sharedFolders;
    std::string sharedFolder(const fs::path& folder) const override {
        const bool shared =
            sharedFolders.count(folder.string()) || (gameFolderShared && folder == "/c/GAMES/DOOM");
        return shared ? "the group may write it" : "";
    }
    // Files another user owns (by path, with the owner) or can change (owner empty).
    std::map<std::string, std::string> changeable;
    std::optional<platform::OthersHold> othersCanChange(const fs::path& file) const override {
        const auto it = changeable.find(file.string());
        if (it == changeable.end())
            return std::nullopt;
        return platform::OthersHold{it->second, file.string() + " can be changed by another user"};
    }
    fs::path keptIwad(const fs::path& iwad) const override {
        return "/prefix/iwads" / iwad.filename();
    }
    fs::path engineDataFolder(const std::string& name) const override {
        return "/home/player/.local/share" / fs::path(name);
    }
    fs::path presetFolder(const std::string& slug) const override {
        return "/prefix/presets" / fs::path(slug);
    }
    fs::path folderInHome(const std::string& name) const override {
        return "/home/player" / fs::path(name);
    }
    std::vector<platform::EnvironmentChange> wadFoldersClosedToOthers() const override {
        return {};
    }
    // WADs' maps by path ("/c/MODS/A.WAD"); any other file is no WAD.
    std::map<std::string, platform::WadMaps> wads;
    std::optional<platform::WadMaps> wadMaps(const fs::path& wad) const override {
        const auto it = wads.find(wad.string());
        if (it == wads.end())
            return std::nullopt;
        return it->second;
    }
    // Lumps by "path:NAME"; any other has none.
    std::map<std::string, std::string> lumps;
    std::optional<std::string> wadLump(const fs::path& wad, const std::string& name,
                                       size_t maxSize) const override {
        const auto it = lumps.find(wad.string() + ":" + name);
        if (it == lumps.end() || it->second.size() > maxSize)
            return std::nullopt;
        return it->second;
    }
    // Patches' texts by path; any other file has none.
    std::map<std::string, std::string> patches;
    std::string patchText(const fs::path& patch) const override {
        const auto it = patches.find(patch.string());
        return it == patches.end() ? std::string() : it->second;
    }
};

// Doom located as a program in C:\GAMES\DOOM, the other games nowhere.
inline AppState locatedAt(const std::string& program) {
    AppState state;
    GameState& doom = state[GameId::Doom];
    doom.GameDir = "C:\\GAMES\\DOOM";
    doom.ExePath = doom.GameDir + "\\" + program + std::string(DirectCommandSuffix);
    doom.DirPath = doom.GameDir + std::string(SerialCommandSuffix);
    return state;
}

// The connection dialogs' results: "answer", "dial <address>", "wait",
// "call <address>", or nothing.
inline void connectBy(AppState& state, const QString& how) {
    state.ModemPortArg = 2;
    state.UartArg = Uart::Chip16550;
    state.SerialPortArg = 1;
    if (how == "answer")
        state.DialArg = {DialMode::Answer, {}};
    else if (how.startsWith("dial "))
        state.DialArg = {DialMode::Dial, how.mid(5).toStdString()};
    else if (how.startsWith("call "))
        state.PeerAddress = how.mid(5).toStdString();
}

inline QStringList listOf(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

// The lines of DOSBox's configuration that begin with "serial".
inline QString serialSetting(const LaunchPlan& plan) {
    for (const QString& line : QString::fromStdString(plan.dosBoxConfiguration).split('\n'))
        if (line.startsWith("serial"))
            return line;
    return {};
}

// The message of the failure a call raises, or empty.
template <class Call> QString refusalOf(Call call) {
    try {
        call();
    } catch (const platform::Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

} // namespace fake
