#include "mods/MapDrawing.h"

#include <algorithm>
#include <climits>

namespace {

uint16_t little16(std::string_view bytes, size_t at) {
    return uint16_t(static_cast<unsigned char>(bytes[at]) |
                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

} // namespace

std::vector<MapLine> MapDrawing::placedLines() const {
    std::vector<MapLine> placed;
    placed.reserve(lines.size());
    for (const Line& line : lines)
        placed.push_back({x[line.from], y[line.from], x[line.to], y[line.to], line.oneSided});
    return placed;
}

std::optional<MapDrawing> mapDrawing(std::string_view vertexes, std::string_view linedefs,
                                     bool hexenFormat) {
    const size_t record = hexenFormat ? 16 : 14;
    if (vertexes.empty() || vertexes.size() % 4 != 0 || linedefs.empty() ||
        linedefs.size() % record != 0)
        return std::nullopt;
    const size_t points = vertexes.size() / 4;
    auto vertexX = [&](size_t i) { return int(int16_t(little16(vertexes, i * 4))); };
    auto vertexY = [&](size_t i) { return int(int16_t(little16(vertexes, i * 4 + 2))); };
    // The lines whose vertices are the map's, and the box around them.
    MapDrawing drawing;
    drawing.lines.reserve(linedefs.size() / record);
    int left = INT_MAX, right = INT_MIN, bottom = INT_MAX, top = INT_MIN;
    for (size_t at = 0; at + record <= linedefs.size(); at += record) {
        const uint16_t from = little16(linedefs, at), to = little16(linedefs, at + 2);
        if (from >= points || to >= points)
            continue;
        drawing.lines.push_back({from, to, little16(linedefs, at + record - 2) == 0xFFFF});
        for (const size_t v : {size_t(from), size_t(to)}) {
            left = std::min(left, vertexX(v));
            right = std::max(right, vertexX(v));
            bottom = std::min(bottom, vertexY(v));
            top = std::max(top, vertexY(v));
        }
    }
    if (drawing.lines.empty())
        return std::nullopt;
    // Fitted to the square, its shape kept, centred; the map's y is north.
    // A vertex no line uses may lie outside the box: it is kept within the
    // square, as is one that rounding would put a hair out.
    const float width = float(right - left), height = float(top - bottom);
    const float scale = 1.0f / std::max({width, height, 1.0f});
    const float offsetX = (1.0f - width * scale) / 2, offsetY = (1.0f - height * scale) / 2;
    drawing.x.resize(points);
    drawing.y.resize(points);
    for (size_t i = 0; i < points; ++i) {
        drawing.x[i] = std::clamp(offsetX + float(vertexX(i) - left) * scale, 0.f, 1.f);
        drawing.y[i] = std::clamp(offsetY + float(top - vertexY(i)) * scale, 0.f, 1.f);
    }
    return drawing;
}

std::optional<std::vector<MapLine>> mapLines(std::string_view vertexes, std::string_view linedefs,
                                             bool hexenFormat) {
    const auto drawing = mapDrawing(vertexes, linedefs, hexenFormat);
    if (!drawing)
        return std::nullopt;
    return drawing->placedLines();
}
