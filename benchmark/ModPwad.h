/*
 * Generates the mod's lumps as byte strings and packs them into one WAD string. The picture,
 * palette and map builders write fixed patterns, so each call gives the same bytes, and benchMod
 * hands their results to pwadOfLumps.
 */
#pragma once

// The benchmark's mod: a PWAD with a palette, a 320x200 TITLEPIC (a post a
// column) and E1M1, a map of about 2 MB of lines (a grid of rooms: 65,536
// vertices, 130,000 lines, every tenth one-sided).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes the lowest byte first whatever the host's byte order; bits above the given byte count are
// dropped.
inline void putLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

inline std::string pwadOfLumps(const std::vector<std::pair<std::string, std::string>>& lumps) {
    std::string data, directory;
    for (const auto& [name, bytes] : lumps) {
        putLittle(directory, std::uint32_t(12 + data.size()), 4);
        putLittle(directory, std::uint32_t(bytes.size()), 4);
        directory += (name + std::string(8, '\0')).substr(0, 8);
        data += bytes;
    }
    std::string out = "PWAD";
    putLittle(out, std::uint32_t(lumps.size()), 4);
    putLittle(out, std::uint32_t(12 + data.size()), 4);
    return out + data + directory;
}

inline std::string benchTitlepic() {
    std::string out, columns;
    putLittle(out, 320, 2);
    putLittle(out, 200, 2);
    putLittle(out, 0, 4);
    // Column offsets count from the lump's start, past the size fields and the offset table: the
    // first is 1288, and at 205 bytes a column the second is 1493.
    const std::size_t header = 8 + 320 * 4;
    for (int x = 0; x < 320; ++x) {
        putLittle(out, std::uint32_t(header + columns.size()), 4);
        // One post: top row 0, 200 pixels, a padding byte; after the pixels come another padding
        // byte and the 0xff that ends the column.
        columns += {char(0), char(200), char(0)};
        for (int y = 0; y < 200; ++y)
            columns += char((x + y) % 256);
        columns += {char(0), char(0xff)};
    }
    return out + columns;
}

inline std::string benchPalette() {
    std::string out;
    for (int i = 0; i < 256 * 14; ++i)
        out += {char(i), char(255 - i), char(i / 2)};
    return out;
}

inline std::string benchMod() {
    std::string vertexes, linedefs;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Coordinates run from -8192 to 8128, stored as 16-bit two's complement.
            putLittle(vertexes, std::uint32_t(std::uint16_t(x * 64 - 8192)), 2);
            putLittle(vertexes, std::uint32_t(std::uint16_t(y * 64 - 8192)), 2);
        }
    int lines = 0;
    for (int y = 0; y < 256 && lines < 130000; ++y)
        for (int x = 0; x + 1 < 256 && lines < 130000; ++x) {
            // The first line runs along row y, the second along column y, by swapping the roles of
            // x and y. Lines come in pairs, so the count stops at exactly 130,000.
            for (const auto& [from, to] : {std::pair{y * 256 + x, y * 256 + x + 1},
                                           std::pair{x * 256 + y, (x + 1) * 256 + y}}) {
                putLittle(linedefs, std::uint32_t(from), 2);
                putLittle(linedefs, std::uint32_t(to), 2);
                putLittle(linedefs, 1, 2);
                putLittle(linedefs, 0, 4);
                putLittle(linedefs, 0, 2);
                // 0xffff as the second side means none.
                putLittle(linedefs, lines % 10 == 0 ? 0xffff : 1, 2);
                ++lines;
            }
        }
    // Order matters: the empty E1M1 marker must precede its map's lumps.
    return pwadOfLumps({{"PLAYPAL", benchPalette()},
                        {"TITLEPIC", benchTitlepic()},
                        {"E1M1", ""},
                        {"THINGS", std::string(10, '\0')},
                        {"LINEDEFS", linedefs},
                        {"VERTEXES", vertexes}});
}
