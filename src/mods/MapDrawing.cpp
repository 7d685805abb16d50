#include "mods/MapDrawing.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

uint16_t little16(std::string_view bytes, size_t at) {
    return uint16_t(static_cast<unsigned char>(bytes[at]) |
                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

struct Vertex {
    int x, y;
};

} // namespace

std::optional<std::vector<MapLine>> mapLines(std::string_view vertexes, std::string_view linedefs,
                                             bool hexenFormat) {
    const size_t record = hexenFormat ? 16 : 14;
    if (vertexes.empty() || vertexes.size() % 4 != 0 || linedefs.empty() ||
        linedefs.size() % record != 0)
        return std::nullopt;
    std::vector<Vertex> points(vertexes.size() / 4);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {int16_t(little16(vertexes, i * 4)), int16_t(little16(vertexes, i * 4 + 2))};
    // The lines whose vertices are the map's, and the box around them.
    struct Line {
        Vertex a, b;
        bool oneSided;
    };
    std::vector<Line> lines;
    lines.reserve(linedefs.size() / record);
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    for (size_t at = 0; at + record <= linedefs.size(); at += record) {
        const uint16_t from = little16(linedefs, at), to = little16(linedefs, at + 2);
        if (from >= points.size() || to >= points.size())
            continue;
        const bool oneSided = little16(linedefs, at + record - 2) == 0xFFFF;
        lines.push_back({points[from], points[to], oneSided});
        for (const Vertex& v : {points[from], points[to]}) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
    }
    if (lines.empty())
        return std::nullopt;
    // Fitted to the square, its shape kept, centred; the map's y is north.
    const float width = float(right - left), height = float(top - bottom);
    const float scale = 1.0f / std::max({width, height, 1.0f});
    const float offsetX = (1.0f - width * scale) / 2, offsetY = (1.0f - height * scale) / 2;
    // (Kept within the square where rounding would put a point a hair out.)
    auto x = [&](const Vertex& v) {
        return std::clamp(offsetX + float(v.x - left) * scale, 0.f, 1.f);
    };
    auto y = [&](const Vertex& v) {
        return std::clamp(offsetY + float(top - v.y) * scale, 0.f, 1.f);
    };
    std::vector<MapLine> drawn;
    drawn.reserve(lines.size());
    for (const Line& line : lines)
        drawn.push_back({x(line.a), y(line.a), x(line.b), y(line.b), line.oneSided});
    return drawn;
}
