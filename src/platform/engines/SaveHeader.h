#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the start of a saved game says: its description (24 bytes), the
// game's version text (16 bytes: "version 109" in Doom, Doom II and
// Heretic, "HXS Ver 2.37" in Hexen), then in the first three games the
// skill, episode and map it was saved on.
struct SaveHeader {
    bool readable = false;   // false: too short, or not a save of these games
    std::string description; // printable text only, anything else as '?'
    bool hasLevel = false;   // skill, episode and map were read
    int skill = 0;           // 0 to 4
    int episode = 0;
    int map = 0;
};

// Reads a save's header: opened without blocking and read at most a few
// dozen bytes, its bytes never trusted. Nothing when there is no regular
// file there (nothing, a folder, a named pipe); an unreadable header when
// the file is short, empty or of another kind.
std::optional<SaveHeader> readSaveHeader(const std::filesystem::path& file);

} // namespace platform
