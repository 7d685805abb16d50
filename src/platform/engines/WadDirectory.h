#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether a file is a WAD: a regular file whose first four bytes are "IWAD"
// or "PWAD". Opened without blocking; a pipe or a device is none.
bool isWad(const std::filesystem::path& file);
// The same of a file's first four bytes.
bool isWadHead(std::string_view head);

// The names of a WAD's lumps, in its directory's order, read without
// blocking and bounded: a file that is no WAD, or whose directory does not
// fit in it or holds more than maxLumps entries, gives none. Its bytes are
// never trusted further than that.
std::vector<std::string> wadLumpNames(const std::filesystem::path& file,
                                      std::size_t maxLumps = 65536);

// What a WAD tells of its maps: the maps it holds, by lump name in its
// directory's order (a lump named ExMy or MAPxx directly followed by a
// THINGS lump), and the text of its last MAPINFO and UMAPINFO lumps where
// they are at most maxInfoSize bytes and lie within the file, and whether
// it holds a DEHACKED lump (a DeHackEd patch of its own), with the text of
// its DEHACKED lumps in order, at most maxDehackedSize bytes. Read as
// wadLumpNames reads: nothing for a file that is no WAD or whose directory
// does not fit in it.
struct WadMaps {
    std::vector<std::string> maps;
    std::string mapinfo;
    std::string umapinfo;
    bool hasDehacked = false;
    std::string dehacked;
    // Maps in the UDMF text format (a map lump directly followed by
    // TEXTMAP), which no engine here plays; and the text of its COMPLVL
    // lump ("boom"), trimmed, where it has one of at most 16 bytes.
    std::vector<std::string> udmfMaps;
    std::string complevel;
};
inline constexpr std::size_t maxInfoSize = 64 * 1024;
inline constexpr std::size_t maxDehackedSize = 1024 * 1024;
std::optional<WadMaps> readWadMaps(const std::filesystem::path& file, std::size_t maxLumps = 65536);

// The bytes of a WAD's last lump of this name (the one the engines use),
// where it is at most maxSize bytes and lies within the file; nothing
// otherwise, or for a file that is no WAD. Read as wadLumpNames reads.
std::optional<std::string> readLastLump(const std::filesystem::path& file, std::string_view name,
                                        std::size_t maxSize);

// What a map's picture is drawn from: its VERTEXES and LINEDEFS lumps
// (each at most maxMapLump bytes and within the file), and its format: a
// BEHAVIOR lump among its lumps makes it Hexen's, a TEXTMAP one UDMF (drawn
// from nothing here). The map is the last of that name in the WAD (the one
// the engines play), its lumps those after its marker up to the next map.
// Nothing for a file that is no WAD, or a map it does not hold. Read as
// wadLumpNames reads.
struct MapLumps {
    enum class Format { Doom, Hexen, Udmf };
    Format format = Format::Doom;
    std::string vertexes;
    std::string linedefs;
};
inline constexpr std::size_t maxMapLump = 4 * 1024 * 1024;
std::optional<MapLumps> readMapLumps(const std::filesystem::path& file, std::string_view map);

// Whether a lump name is a map's: ExMy (one digit each) or MAPxx.
bool isMapName(std::string_view name);

} // namespace platform
