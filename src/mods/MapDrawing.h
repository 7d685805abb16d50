#pragma once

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

// The lines of a map in the Doom format (14 bytes a line) or Hexen's (16
// bytes); nothing when a lump's size is no whole number of its records, or
// no line can be drawn.
std::optional<std::vector<MapLine>> mapLines(std::string_view vertexes, std::string_view linedefs,
                                             bool hexenFormat);
