#pragma once

// WADs made by the tests: a PWAD of named lumps, and the lumps of a WAD the
// machine has (Freedoom's), read from its directory.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace wads {

// A WAD's lump: its name and its bytes.
using Lump = std::pair<std::string, std::string>;

inline void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

inline void put16(std::string& out, int v) {
    out.push_back(char(v & 0xff));
    out.push_back(char((v >> 8) & 0xff));
}

// A post of a picture: the row it starts at (or its step, below a taller
// one's) and its pixels' palette indexes.
struct Post {
    int top;
    std::string pixels;
};

// A picture in the Doom picture format (TITLEPIC), a column of posts each.
inline std::string doomPictureOf(int width, int height,
                                 const std::vector<std::vector<Post>>& columns) {
    std::string out;
    put16(out, width);
    put16(out, height);
    put16(out, 0);
    put16(out, 0);
    std::string data;
    std::vector<uint32_t> starts;
    const size_t header = 8 + size_t(width) * 4;
    for (const auto& posts : columns) {
        starts.push_back(uint32_t(header + data.size()));
        for (const Post& post : posts) {
            data.push_back(char(post.top));
            data.push_back(char(post.pixels.size()));
            data.push_back('\0');
            data += post.pixels;
            data.push_back('\0');
        }
        data.push_back(char(0xff));
    }
    for (const uint32_t start : starts)
        put32(out, start);
    return out + data;
}

// A map's VERTEXES and LINEDEFS lumps, in the Doom format (14 bytes a line)
// or Hexen's (16): each line from one vertex to another, one-sided or not.
struct MapLineOf {
    int from, to;
    bool twoSided = false;
};
inline std::pair<std::string, std::string>
mapLumpsOf(const std::vector<std::pair<int, int>>& vertices, const std::vector<MapLineOf>& lines,
           bool hexen = false) {
    std::string vertexes, linedefs;
    for (const auto& [x, y] : vertices) {
        put16(vertexes, x);
        put16(vertexes, y);
    }
    for (const MapLineOf& line : lines) {
        put16(linedefs, line.from);
        put16(linedefs, line.to);
        put16(linedefs, line.twoSided ? 4 : 1);       // flags
        linedefs += std::string(hexen ? 6 : 4, '\0'); // the special, its tag or arguments
        put16(linedefs, 0);                           // the front side
        put16(linedefs, line.twoSided ? 1 : 0xffff);  // the back side
    }
    return {vertexes, linedefs};
}

// A PWAD holding the lumps in order.
inline std::string pwad(const std::vector<Lump>& lumps) {
    std::string data, directory;
    for (const auto& [name, bytes] : lumps) {
        put32(directory, uint32_t(12 + data.size()));
        put32(directory, uint32_t(bytes.size()));
        directory += (name + std::string(8, '\0')).substr(0, 8);
        data += bytes;
    }
    std::string out = "PWAD";
    put32(out, uint32_t(lumps.size()));
    put32(out, uint32_t(12 + data.size()));
    return out + data + directory;
}

// A PWAD of empty lumps with these names.
inline std::string pwadOf(const std::vector<std::string>& names) {
    std::vector<Lump> lumps;
    for (const std::string& name : names)
        lumps.emplace_back(name, std::string());
    return pwad(lumps);
}

// Every lump of a WAD file, in its directory's order; none when it cannot
// be read.
inline std::vector<Lump> lumpsOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    const std::string in((std::istreambuf_iterator<char>(stream)),
                         std::istreambuf_iterator<char>());
    auto get32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | uint8_t(in[at + size_t(i)]);
        return size_t(v);
    };
    std::vector<Lump> lumps;
    if (in.size() < 12)
        return lumps;
    const size_t count = get32(4), directory = get32(8);
    for (size_t i = 0; i < count && directory + 16 * (i + 1) <= in.size(); ++i) {
        const size_t at = directory + 16 * i;
        lumps.emplace_back(std::string(in.c_str() + at + 8, ::strnlen(in.c_str() + at + 8, 8)),
                           in.substr(get32(at), get32(at + 4)));
    }
    return lumps;
}

// A PWAD holding one map of a WAD, renamed: its marker and the ten lumps
// after it. Empty when the map is not there.
inline std::string mapAs(const std::filesystem::path& wad, const std::string& map,
                         const std::string& as) {
    const std::vector<Lump> lumps = lumpsOf(wad);
    for (size_t i = 0; i + 10 < lumps.size(); ++i)
        if (lumps[i].first == map) {
            std::vector<Lump> level(lumps.begin() + long(i), lumps.begin() + long(i) + 11);
            level.front().first = as;
            return pwad(level);
        }
    return {};
}

} // namespace wads
