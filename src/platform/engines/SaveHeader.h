#pragma once

#include <cstddef>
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
// - an engine's own format (SaveFormat), such as "Woof 6.0.0" (Woof!).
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

// A save format of an engine's own: its version text begins with version;
// ownBytes bytes of its own come before the skill, episode and map, then,
// where namesWads, checksumBytes bytes and the paths of the WADs it was
// saved with, one a line, the IWAD first, up to a zero byte. Woof!'s is
// {"Woof ", 2, 8, true}. version nullptr: none.
struct SaveFormat {
    const char* version = nullptr;
    std::size_t ownBytes = 0;
    std::size_t checksumBytes = 0;
    bool namesWads = false;
};

// Reads a save's header, in the game's formats or in the engine's own:
// opened without blocking and read at most a few hundred bytes, its bytes
// never trusted. Nothing when there is no regular file there (nothing, a
// folder, a named pipe); an unreadable header when the file is short,
// empty or of another kind.
std::optional<SaveHeader> readSaveHeader(const std::filesystem::path& file,
                                         const SaveFormat& engineFormat);

} // namespace platform
