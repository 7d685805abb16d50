#pragma once

// A map that ends by itself: one square room whose floor (sector special
// 11) hurts the player, with god mode off, until the level ends, in about
// 7 s of play on skill 1 with no input. Its nodes are built by Debian's
// zdbsp, as a mapper's tool would.

#include "support/Wads.h"

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace wads {

inline const char* zdbspProgram = "/usr/bin/zdbsp";

// The room as MAP01 of a PWAD (or map, "E1M1"), its nodes built in work;
// nothing when zdbsp is missing or fails.
inline std::optional<std::string> roomThatEndsItself(const std::filesystem::path& work,
                                                     const std::string& map = "MAP01") {
    if (!std::filesystem::exists(zdbspProgram))
        return std::nullopt;
    auto name8 = [](const std::string& name) { return (name + std::string(8, '\0')).substr(0, 8); };
    std::string things;
    for (const int v : {128, 128, 90, 1, 7}) // the first player's start, on every skill
        put16(things, v);
    std::string vertexes, linedefs, sidedefs;
    const int corners[4][2] = {{0, 0}, {0, 256}, {256, 256}, {256, 0}};
    for (const auto& corner : corners) {
        put16(vertexes, corner[0]);
        put16(vertexes, corner[1]);
    }
    for (int line = 0; line < 4; ++line) {
        for (const int v : {line, (line + 1) % 4, 1, 0, 0, line, 0xffff}) // impassable, one-sided
            put16(linedefs, v);
        put16(sidedefs, 0);
        put16(sidedefs, 0);
        sidedefs += name8("-") + name8("-") + name8("STARTAN3");
        put16(sidedefs, 0);
    }
    std::string sectors;
    put16(sectors, 0);
    put16(sectors, 128);
    sectors += name8("FLOOR4_8") + name8("CEIL3_5");
    for (const int v : {160, 11, 0}) // light, the special that ends the level, tag
        put16(sectors, v);
    const std::filesystem::path in = work / "room-unbuilt.wad", out = work / "room.wad";
    std::ofstream(in, std::ios::binary) << pwad({{map, ""},
                                                 {"THINGS", things},
                                                 {"LINEDEFS", linedefs},
                                                 {"SIDEDEFS", sidedefs},
                                                 {"VERTEXES", vertexes},
                                                 {"SECTORS", sectors}});
    QProcess zdbsp;
    zdbsp.start(zdbspProgram,
                {"-o", QString::fromStdString(out.string()), QString::fromStdString(in.string())});
    if (!zdbsp.waitForFinished(20000) || zdbsp.exitCode() != 0)
        return std::nullopt;
    std::ifstream built(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(built), {});
}

} // namespace wads
