// Properties of the level statistics readers on any bytes, read as
// levelstat.txt and as a -statdump file. Nothing crashes or reads past
// what it was given; every level read names a map; no count or time is
// negative or larger than the text could say; no more levels are read
// than the text has lines.

#include "FuzzDrives.h"
#include "platform/engines/LevelStats.h"
#include "platform/engines/WadDirectory.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

void check(const platform::LevelStatsRead& read, const std::string& text) {
    const long lines = long(std::count(text.begin(), text.end(), '\n'));
    FUZZ_CHECK(long(read.levels.size()) <= lines);
    FUZZ_CHECK(read.skipped >= 0 && read.skipped <= lines + 1);
    for (const platform::LevelStats& level : read.levels) {
        FUZZ_CHECK(platform::isMapName(level.map));
        FUZZ_CHECK(level.levelTime >= 0);
        for (const int count : {level.kills, level.totalKills, level.items, level.totalItems,
                                level.secrets, level.totalSecrets})
            FUZZ_CHECK(count >= 0 && count <= 999999999);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(platform::readLevelStat(text), text);
    check(platform::readStatDump(text), text);
    return 0;
}
