/*
 * Makes, writes out, reads back and compares the records of what demos were recorded with, and
 * reads a demo's own header. recordOfLaunch turns a planned launch into a DemoRecord,
 * demoRecordText gives its text, and recordBeside parses such text back. The record read can then
 * go to demoDifferences, against a launch of now, or to recordedFilesThere, which finds the files
 * still present unchanged. Sizes and hashes come from FileHashes, which callers can share between
 * calls so that a file is not hashed again.
 */
#include "kept/DemoRecords.h"

#include "mods/ExtraFiles.h"
#include "mods/ModFiles.h"
#include "plan/EngineTable.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/LaunchPlan.h"
#include "platform/ShownText.h"
#include "platform/WorkProgress.h"
#include "platform/files/FilePlace.h"
#include "platform/files/SectionFile.h"
#include "platform/files/ZipArchive.h"
#include "state/GameTable.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A few dozen lines: anything larger is no record.
constexpr size_t maxRecordSize = 64 * 1024;

// Nineteen digits at most, because the largest such number, 9999999999999999999, still fits in 64
// bits and std::stoull cannot throw. Empty, longer or other text gives 0.
std::uint64_t numberOf(const std::string& text) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoull(text);
}

// What a file is called in a message: its name alone.
std::string shortName(const std::string& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // kept. "C:\MODS\MAPS.WAD" gives "MAPS.WAD".
    return path.substr(path.find_last_of("\\/") + 1);
}

// The files a record names, for a question that must fit on the screen:
// the first few by name, in their direction, the rest counted.
std::string namesOf(const DemoRecord& record) {
    // Ten files give eight names and " and 2 more". The browsed WAD comes first and counts as one
    // of them.
    constexpr size_t named = 8;
    std::vector<std::string> names;
    if (record.wad)
        names.push_back(shortName(record.wad->path));
    for (const RecordedFile& file : record.files)
        names.push_back(shortName(file.path));
    if (names.empty())
        return "no file beside the IWAD";
    std::string text;
    for (size_t i = 0; i < names.size() && i < named; ++i)
        text += (i ? ", " : "") + platform::shownInLine(names[i]);
    if (names.size() > named)
        text += " and " + std::to_string(names.size() - named) + " more";
    return text;
}

} // namespace

// Opens the file once and takes size, identity and hash from that one descriptor, so that they
// describe the same file even if the name is given to another meanwhile. Each way out closes the
// descriptor.
std::optional<RecordedFile> FileHashes::recorded(const std::string& path, const fs::path& host,
                                                 std::optional<std::uint64_t> size) {
    int fd = -1;
    try {
        fd = platform::openRegularFile(host, path);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
    struct stat st {};
    // A size that differs from the one asked for settles the matter before any hashing, which is
    // the slow part.
    if (::fstat(fd, &st) != 0 || (size && std::uint64_t(st.st_size) != *size)) {
        ::close(fd);
        return std::nullopt;
    }
    const platform::FileIdentity identity = platform::identityOf(st);
    if (const auto it = known_.find(identity); it != known_.end()) {
        ::close(fd);
        // The path returned is the caller's own: only the hash is kept, so two names for one file
        // share the hash but keep their names.
        return RecordedFile{path, identity.size, it->second};
    }
    try {
        const std::string sha = platform::descriptorSha256(fd, path, progress_);
        ::close(fd);
        known_[identity] = sha;
        return RecordedFile{path, identity.size, sha};
    } catch (const platform::Cancelled&) {
        ::close(fd);
        // A cancel has to reach the caller; answered as nothing, it would look like a file that
        // cannot be read.
        throw;
    } catch (const platform::Failure&) {
        ::close(fd);
        return std::nullopt;
    }
}

// The IWAD decides whether there is a record at all: without one that can be found and read,
// nothing is returned. A browsed WAD or an Extras file that FileHashes cannot read is merely left
// out.
std::optional<DemoRecord> recordOfLaunch(GameId game, const LaunchChoices& choices,
                                         const platform::LaunchPlan& plan, const AppState& state,
                                         const platform::LaunchFacts& facts, FileHashes* shared) {
    // Hashes kept for this call alone, when the caller shares none.
    FileHashes own;
    FileHashes& hashes = shared ? *shared : own;
    auto recorded = [&](const std::string& path, const fs::path& host) {
        return hashes.recorded(path, host);
    };
    DemoRecord record;
    const GameRow& row = gameRow(game);
    record.game = row.word;
    // The IWAD an engine is given, or the one a DOS game finds beside it.
    fs::path iwad;
    const auto given = std::find(plan.arguments.begin(), plan.arguments.end(), "-iwad");
    const GameState where = launchedGame(state[game], choices.extras.Engine);
    const platform::ProgramFacts program = facts.program(locatedProgram(where));
    // "-iwad" as the very last argument has no path after it and counts as not given; the search
    // in the game's folder is then made instead.
    if (given != plan.arguments.end() && given + 1 != plan.arguments.end()) {
        iwad = *(given + 1);
    } else {
        // A search that fails leaves iwad empty, which ends below as no record rather than as an
        // error.
        try {
            if (const auto found =
                    facts.findIwad(row.iwadNames, {facts.hostPath(where.GameDir)}, nullptr))
                iwad = *found;
        } catch (const platform::Failure&) {
        }
    }
    if (iwad.empty())
        return std::nullopt;
    // A link the launcher made to it names the IWAD by its own name.
    std::error_code ec;
    const fs::path target = fs::canonical(iwad, ec);
    // The file is read at its resolved place but recorded by the file name the launch gave. When
    // the path cannot be resolved, it is tried as it stands.
    const auto iwadFile = recorded(iwad.filename().string(), ec ? iwad : target);
    if (!iwadFile)
        return std::nullopt;
    record.iwad = *iwadFile;
    record.engine = engineFamily(program, choices.extras.PlayedAs).name;
    record.compatibility = choices.extras.Compatibility;
    if (!state.WadArg.empty())
        record.wad = recorded(state.WadArg, facts.hostPath(state.WadArg));
    for (const std::string& file : choices.extras.Files)
        if (auto each = recorded(file, facts.hostPath(file)))
            record.files.push_back(*each);
    return record;
}

// The order of lines matters to recordBeside: a file's size and sha256 lines carry no name of
// their own, and belong to the path line before them.
std::string demoRecordText(const DemoRecord& record, const std::string& demoName) {
    std::string text = "# What the demo " + demoName +
                       " was recorded with, as Bolt Rig launched it.\r\n[demo]\r\n";
    auto line = [&](const std::string& key, const std::string& value) {
        text += key + "=" + value + "\r\n";
    };
    // For the key "file" this writes file=, filesize= and filesha256=, the three lines that repeat
    // for each of the Files.
    auto file = [&](const std::string& key, const RecordedFile& each) {
        line(key, each.path);
        line(key + "size", std::to_string(each.size));
        line(key + "sha256", each.sha256);
    };
    line("game", record.game);
    file("iwad", record.iwad);
    line("engine", record.engine);
    line("compat", record.compatibility);
    if (record.wad)
        file("wad", *record.wad);
    for (const RecordedFile& each : record.files)
        file("file", each);
    return text;
}

// For RUN1.LMP it looks for RUN1.txt in the same folder. Entries that are not plain files, or that
// have another owner, are passed over, and a file that others can change is not read. All refusals
// look alike to the caller: no record.
std::optional<DemoRecord> recordBeside(const fs::path& demo, const platform::LaunchFacts& facts) {
    const std::string name = demo.stem().string() + ".txt";
    fs::path place;
    // When several entries match the name, the last suitable one is taken.
    for (const platform::EntryFacts& entry : facts.entriesNamed(demo.parent_path(), name))
        if (entry.kind == platform::EntryFacts::Kind::File && entry.othersOwner.empty())
            place = entry.path;
    if (place.empty() || facts.othersCanChange(place))
        return std::nullopt;
    platform::Sections sections;
    try {
        sections = platform::readSections(place, maxRecordSize);
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
    const auto section = sections.find("demo");
    if (section == sections.end())
        return std::nullopt;
    DemoRecord record;
    // The file that size and sha256 lines now apply to; null until a path line was seen, so that
    // earlier ones are ignored. A push_back may move the elements of record.files, but last is set
    // anew right after each one, before it is used again.
    RecordedFile* last = nullptr;
    for (const std::string& line : section->second) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // The split is at the first equals sign, so a path may hold further ones.
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "game")
            record.game = value;
        else if (key == "engine")
            record.engine = value;
        else if (key == "compat")
            record.compatibility = value;
        else if (key == "iwad" || key == "wad" || key == "file") {
            // Size 0 and an empty hash stand until their lines come. If these are missing the
            // record is still returned, with those values.
            RecordedFile file{value, 0, {}};
            if (key == "iwad") {
                record.iwad = file;
                last = &record.iwad;
            } else if (key == "wad") {
                record.wad = file;
                last = &*record.wad;
            } else {
                record.files.push_back(file);
                last = &record.files.back();
            }
        } else if (last && key.ends_with("size") && !key.ends_with("sha256"))
            last->size = numberOf(value);
        else if (last && key.ends_with("sha256"))
            last->sha256 = value;
    }
    // Game and IWAD are the least a record must name; the engine may be absent. The browsed WAD
    // counts towards maxRecordedFiles together with the Files.
    if (record.game.empty() || record.iwad.path.empty() ||
        record.files.size() + (record.wad ? 1 : 0) > maxRecordedFiles)
        return std::nullopt;
    return record;
}

// Gives at most three lines, in the order IWAD, files, engine.
std::vector<std::string> demoDifferences(const DemoRecord& recorded, const DemoRecord& now) {
    std::vector<std::string> lines;
    // The IWAD is compared by its bytes, not its name: a renamed copy is no difference, while the
    // same name with another hash is worded "of other bytes".
    if (recorded.iwad.sha256 != now.iwad.sha256 || recorded.iwad.size != now.iwad.size)
        lines.push_back("It was recorded with the IWAD " + recorded.iwad.path +
                        (recorded.iwad.path == now.iwad.path ? " of other bytes" : "") +
                        "; this launch gives " + now.iwad.path + ".");
    // Here path, size and hash must all agree, and the Files must be in the same order: the same
    // two WADs the other way round are a difference.
    auto sameFiles = [](const DemoRecord& a, const DemoRecord& b) {
        if (a.wad.has_value() != b.wad.has_value() || (a.wad && !(*a.wad == *b.wad)))
            return false;
        return a.files == b.files;
    };
    if (!sameFiles(recorded, now))
        lines.push_back("It was recorded with " + namesOf(recorded) + "; this launch loads " +
                        namesOf(now) + ".");
    if (recorded.engine != now.engine || recorded.compatibility != now.compatibility) {
        auto engine = [](const DemoRecord& record) {
            return record.engine + (record.compatibility.empty()
                                        ? std::string()
                                        : " at compatibility " + record.compatibility);
        };
        lines.push_back("It was recorded with " + engine(recorded) + "; this launch starts " +
                        engine(now) + ".");
    }
    return lines;
}

// Checks each file by itself, so one that is gone or changed is left out and the others are still
// returned. The IWAD and the engine are not looked at.
std::pair<std::string, std::vector<std::string>>
recordedFilesThere(const DemoRecord& record, const platform::LaunchFacts& facts,
                   FileHashes* given) {
    FileHashes own;
    FileHashes& hashes = given ? *given : own;
    auto there = [&](const RecordedFile& file) {
        try {
            const fs::path host = facts.hostPath(file.path);
            if (!notAModFile(host, file.path).empty() || facts.othersCanChange(host))
                return false;
            // The recorded size goes along, so that a file of another length is turned down
            // without being hashed. What is left is compared by hash.
            const auto now = hashes.recorded(file.path, host, file.size);
            return now && *now == file;
        } catch (const platform::Cancelled&) {
            // Passed on, as a cancelled check must not be taken for a missing file.
            throw;
        } catch (const platform::Failure&) {
            return false;
        }
    };
    std::pair<std::string, std::vector<std::string>> found;
    if (record.wad && there(*record.wad))
        found.first = record.wad->path;
    for (const RecordedFile& file : record.files)
        if (there(file))
            found.second.push_back(file.path);
    return found;
}

std::string demoHeaderOf(const fs::path& demo) {
    try {
        const int fd = platform::openRegularFile(demo, demo.string());
        char bytes[32];
        // One read of up to 32 bytes. A shorter file gives what it has, and demoHeaderText judges
        // whether that is enough; an empty file or a failed read gives an empty string.
        const ssize_t got = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        return got > 0 ? std::string(bytes, size_t(got)) : std::string();
    } catch (const platform::Failure&) {
        return {};
    }
}

// The game's row says how the header is laid out. For a versioned game, bytes 109, 3, 1, 2 are
// read as skill 3, episode 1 and map 2: "MAP02" or "E1M2" by the warp rule, then the row's fourth
// skill name and the count of players.
std::string demoHeaderText(GameId game, const std::string& header) {
    const GameRow& row = gameRow(game);
    if (header.size() < 7)
        return {};
    // The cast keeps bytes from 128 up positive where char is signed; they would otherwise turn
    // into negative numbers.
    auto byte = [&](size_t i) { return int(static_cast<unsigned char>(header[i])); };
    // A versioned header has one byte before the skill, which shifts skill, episode and map by
    // one.
    const size_t at = row.demoVersioned ? 1 : 0;
    if (row.demoVersioned && (byte(0) < 104 || byte(0) > 111))
        return {};
    // After the level: deathmatch, respawn, fast, no monsters and the
    // console player in Doom's; then who plays.
    const size_t players0 = row.demoVersioned ? 9 : 3;
    // With four slots of one byte each, a versioned header ends at 9 + 4 = 13. The length is
    // checked against this before the slots are read.
    const size_t end = players0 + size_t(row.demoPlayerBytes * row.demoPlayerSlots);
    if (header.size() < end)
        return {};
    // Steps slot by slot and looks at the first byte of each: anything but 0 is a player.
    int players = 0;
    for (size_t i = players0; i < end; i += size_t(row.demoPlayerBytes))
        players += byte(i) != 0;
    const int skill = byte(at), episode = byte(at + 1), map = byte(at + 2);
    // The skill is used as an index into row.skills below, so it must be in range. Maps up to 99
    // keep the MAP form at two digits.
    if (skill < 0 || size_t(skill) >= row.skills.size() || map < 1 || map > 99)
        return {};
    char level[16];
    if (row.warpRule == WarpRule::EpisodeMap)
        std::snprintf(level, sizeof level, "E%dM%d", episode, map);
    else
        std::snprintf(level, sizeof level, "MAP%02d", map);
    return std::string(level) + ", " + row.skills[size_t(skill)] + ", " + std::to_string(players) +
           (players == 1 ? " player" : " players");
}
