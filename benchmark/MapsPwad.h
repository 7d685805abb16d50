/*
 * Builds the whole WAD in memory and returns it as one string. Lump bytes and directory entries
 * grow side by side, and the header comes last because it needs both final sizes.
 */
#pragma once

// The benchmark's PWAD: 32 maps (MAP01 to MAP32), each map's eleven lumps,
// the ten after its marker of 64 zero bytes each.

#include <cstdint>
#include <cstdio>
#include <string>

inline std::string mapsPwad() {
    std::string data, directory;
    auto lump = [&](const std::string& name, std::uint32_t size) {
        // Offsets count from the start of the file, hence the 12 for the header: MAP01 and its
        // THINGS both get 12, LINEDEFS gets 76.
        const std::uint32_t entry[2] = {std::uint32_t(12 + data.size()), size};
        directory.append(reinterpret_cast<const char*>(entry), 8);
        directory += (name + std::string(8, '\0')).substr(0, 8);
        data += std::string(size, '\0');
    };
    for (int map = 1; map <= 32; ++map) {
        char name[8];
        std::snprintf(name, sizeof name, "MAP%02d", map);
        lump(name, 0);
        for (const char* part : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS",
                                 "NODES", "SECTORS", "REJECT", "BLOCKMAP"})
            lump(part, 64);
    }
    // Each directory entry is 16 bytes, so 5632 bytes give 352 lumps.
    const std::uint32_t header[2] = {std::uint32_t(directory.size() / 16),
                                     std::uint32_t(12 + data.size())};
    return "PWAD" + std::string(reinterpret_cast<const char*>(header), 8) + data + directory;
}
