#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A map's picture as its lines: read from its VERTEXES and LINEDEFS lumps
// and never trusted (a line whose vertex is not in the map is left out),
// fitted to the unit square, its shape kept and centred, north up.

// A line from (x1, y1) to (x2, y2), each from 0 to 1, y down as a picture
// has it; one-sided lines are the map's walls, drawn strong, two-sided ones
// its steps and windows, drawn faint.
struct MapLine {
    float x1, y1, x2, y2;
    bool oneSided;
};

// The same, as a map holds it: each vertex's place once (0 to 1, y down),
// and each line the two vertices it joins. A map of 2 MB has 100,000 lines
// and more: they are drawn from this, each vertex placed once.
struct MapDrawing {
    struct Line {
        std::uint16_t from, to;
        bool oneSided;
    };
    std::vector<float> x, y;
    std::vector<Line> lines;
    // Each line with its ends' places.
    std::vector<MapLine> placedLines() const;
};

// The lines of a map in the Doom format (14 bytes a line) or Hexen's (16
// bytes); nothing when a lump's size is no whole number of its records, or
// no line can be drawn.
std::optional<MapDrawing> mapDrawing(std::string_view vertexes, std::string_view linedefs,
                                     bool hexenFormat);
std::optional<std::vector<MapLine>> mapLines(std::string_view vertexes, std::string_view linedefs,
                                             bool hexenFormat);
