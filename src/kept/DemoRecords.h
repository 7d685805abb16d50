#pragma once

#include "plan/LaunchChoices.h"
#include "platform/files/FileIdentity.h"
#include "state/AppState.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class LaunchFacts;
struct LaunchPlan;
class WorkProgress;
} // namespace platform

// A demo plays back right only with the files it was recorded with. Beside
// each demo a launch records, NAME.txt says what that was:
//
//     # What the demo RUN1 was recorded with, as Bolt Rig launched it.
//     [demo]
//     game=doom2
//     iwad=freedoom2.wad
//     iwadsize=28592816
//     iwadsha256=1d1d...
//     engine=Crispy Doom
//     compat=
//     wad=C:\MODS\BROWSED.WAD
//     wadsize=1234
//     wadsha256=...
//     file=C:\MODS\MAPS.WAD
//     filesize=52031
//     filesha256=9f2c...
//
// A file: its DOS path as the launch named it, its size and SHA-256.
struct RecordedFile {
    std::string path;
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const RecordedFile&) const = default;
};

struct DemoRecord {
    std::string game;   // the game's word ("doom2")
    RecordedFile iwad;  // its file name alone as path
    std::string engine; // the engine family's name ("Crispy Doom", "a DOS game")
    std::string compatibility;
    std::optional<RecordedFile> wad; // the browsed WAD
    std::vector<RecordedFile> files; // Files of Extras, in order
};

// The files of one launch's question read once each: by their identity
// (device, inode, size and times), so that a file named many times is
// hashed once, and a file whose size is not the one looked for is not read
// at all. Told of
// the bytes read to progress, where given; a cancel is a Cancelled.
class FileHashes {
public:
    explicit FileHashes(platform::WorkProgress* progress = nullptr) : progress_(progress) {}
    // Where the bytes read from now on are told (the runner of the moment).
    void tell(platform::WorkProgress* progress) { progress_ = progress; }
    // The file at host as path names it, with its size and SHA-256;
    // nothing when it cannot be read, or when size is given and the file's
    // is another.
    std::optional<RecordedFile> recorded(const std::string& path, const std::filesystem::path& host,
                                         std::optional<std::uint64_t> size = {});

private:
    platform::WorkProgress* progress_;
    std::map<platform::FileIdentity, std::string> known_; // each file's SHA-256
};

// The record of what a planned launch loads: the IWAD the engine is given
// (or a DOS game finds in its folder), the browsed WAD and Files of Extras,
// each with its size and hash, the engine family and the level. Nothing
// when its IWAD cannot be told.
std::optional<DemoRecord> recordOfLaunch(GameId game, const LaunchChoices& choices,
                                         const platform::LaunchPlan& plan, const AppState& state,
                                         const platform::LaunchFacts& facts,
                                         FileHashes* hashes = nullptr);

// The record's text, as written beside the demo.
std::string demoRecordText(const DemoRecord& record, const std::string& demoName);

// The record beside a demo (NAME.txt in its folder, any letter case), when
// there is one of the player's that reads as one and names at most
// maxRecordedFiles files; nothing otherwise.
std::optional<DemoRecord> recordBeside(const std::filesystem::path& demo,
                                       const platform::LaunchFacts& facts);

// What differs between a demo's record and a launch's, in the player's
// words: a line for the IWAD, one for the files, one for the engine; none
// when all are the same.
std::vector<std::string> demoDifferences(const DemoRecord& recorded, const DemoRecord& now);

// The files of a record that are there as they were recorded: each passes
// what adding it to the Files would ask (a WAD, a patch or an archive; no
// other user can change it) and has the size and hash recorded. The
// browsed WAD's path (or empty) and Files in order.
std::pair<std::string, std::vector<std::string>>
recordedFilesThere(const DemoRecord& record, const platform::LaunchFacts& facts,
                   FileHashes* hashes = nullptr);

// The first bytes of a demo file, for demoHeaderText; empty when it
// cannot be read.
std::string demoHeaderOf(const std::filesystem::path& demo);

// What a demo holds, from its header: "MAP02, Ultra-Violence, 1 player";
// empty for a file that is no demo Bolt Rig can read.
std::string demoHeaderText(GameId game, const std::string& header);
