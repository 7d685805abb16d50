// Properties of the map picture readers on any bytes: a WAD's map lumps read
// from a file of them, and the bytes split into VERTEXES and LINEDEFS read
// as either format's lines. Nothing crashes or reads past what it was
// given; every lump read is within its bound; every line lies within the
// unit square, and there are no more lines than records.

#include "FuzzDrives.h"
#include "mods/MapDrawing.h"
#include "platform/engines/WadDirectory.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

void checkLines(std::string_view vertexes, std::string_view linedefs, bool hexen) {
    const auto lines = mapLines(vertexes, linedefs, hexen);
    if (!lines)
        return;
    FUZZ_CHECK(!lines->empty() && lines->size() <= linedefs.size() / (hexen ? 16 : 14));
    for (const MapLine& line : *lines)
        for (const float at : {line.x1, line.y1, line.x2, line.y2})
            FUZZ_CHECK(at >= 0.0f && at <= 1.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = drives.driveC() / "MAP.WAD";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    for (const char* map : {"MAP01", "E1M1"})
        if (const auto lumps = platform::readMapLumps(file, map)) {
            FUZZ_CHECK(lumps->vertexes.size() <= platform::maxMapLump &&
                       lumps->linedefs.size() <= platform::maxMapLump);
            FUZZ_CHECK(lumps->vertexes.size() + lumps->linedefs.size() <= size);
            checkLines(lumps->vertexes, lumps->linedefs,
                       lumps->format == platform::MapLumps::Format::Hexen);
        }
    // The bytes themselves as a map's two lumps, split where the first
    // byte says.
    if (size > 1) {
        const size_t split = 1 + size_t(data[0]) * (size - 1) / 256;
        const std::string_view rest(bytes.data() + 1, size - 1);
        for (const bool hexen : {false, true})
            checkLines(rest.substr(0, split - 1), rest.substr(split - 1), hexen);
    }
    return 0;
}
