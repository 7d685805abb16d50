#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the start of a saved game says. Every one begins with its
// description (24 bytes) and a version text (16 bytes), which tells the
// rest of the header:
// - "version 109" (Doom, Doom II) or "version 130" (Heretic): the skill,
//   episode and map follow, a byte each;
// - "HXS Ver 2.37" (Hexen): a four-byte marker (101), then the map and the
//   skill;
// - "Woof 6.0.0" (Woof!): two bytes of its own, the skill, episode and
//   map, eight bytes of checksum, then the paths of the WADs it was saved
//   with, one a line, the IWAD first, up to a zero byte.
struct SaveHeader {
    bool readable = false;   // false: too short, or not a save of these games
    std::string description; // printable text only, anything else as '?'
    bool hasLevel = false;   // the skill and map were read
    int skill = 0;           // 0 to 4
    int episode = 0;         // 1 for a game of maps
    int map = 0;
    // The file name of the IWAD it names, where the save names one
    // ("freedoom2.wad"); empty otherwise.
    std::string iwad;
};

// Reads a save's header: opened without blocking and read at most a few
// hundred bytes, its bytes never trusted. Nothing when there is no regular
// file there (nothing, a folder, a named pipe); an unreadable header when
// the file is short, empty or of another kind.
std::optional<SaveHeader> readSaveHeader(const std::filesystem::path& file);

} // namespace platform
