// Properties of the map readers on any bytes: a WAD's directory read from a
// file of them, and the same bytes read as UMAPINFO, as Hexen's MAPINFO and
// as a DeHackEd patch's level names.
// Nothing crashes or reads past what it was given; every map found is named
// as a map; every title is one printable line of at most 64 bytes; every
// map and warp number is a small one.

#include "FuzzDrives.h"
#include "mods/MapInfo.h"
#include "platform/engines/WadDirectory.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

bool printableLine(const std::string& title) {
    if (title.size() > 64)
        return false;
    for (const char c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = drives.driveC() / "MAPS.WAD";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    if (const auto maps = platform::readWadMaps(file, 4096)) {
        for (const std::string& map : maps->maps)
            FUZZ_CHECK(platform::isMapName(map));
        FUZZ_CHECK(maps->mapinfo.size() <= platform::maxInfoSize);
        FUZZ_CHECK(maps->umapinfo.size() <= platform::maxInfoSize);
        FUZZ_CHECK(maps->mapinfo.size() <= size && maps->umapinfo.size() <= size);
        FUZZ_CHECK(maps->dehacked.size() <= platform::maxDehackedSize + 4096);
        FUZZ_CHECK(maps->dehacked.size() <= 2 * size);
    }
    for (const auto& [map, title] : dehackedMapTitles(bytes, "HUSTR_")) {
        FUZZ_CHECK(platform::isMapName(map));
        FUZZ_CHECK(!title.empty() && printableLine(title));
    }
    for (const auto& [map, title] : umapinfoTitles(bytes)) {
        FUZZ_CHECK(!map.empty());
        FUZZ_CHECK(printableLine(title));
    }
    for (const HexenMap& map : hexenMapInfo(bytes)) {
        FUZZ_CHECK(map.map >= 1 && map.map <= 99);
        FUZZ_CHECK(map.warp >= 0 && map.warp <= 99);
        FUZZ_CHECK(printableLine(map.title));
    }
    return 0;
}
