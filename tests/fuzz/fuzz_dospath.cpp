// Properties of the DOS path resolver: parsing never crashes; a parsed path
// reads back to itself; its names are never empty, "." or "..", nor hold a
// separator; and a host path it resolves to never leaves its drive's root.

#include "FuzzDrives.h"
#include "platform/Failure.h"

#include <cstdint>

namespace {

void checkParsed(const platform::DosPath& path, const platform::DriveMap& map) {
    FUZZ_CHECK(path.drive >= 'A' && path.drive <= 'Z');
    for (const auto& name : path.names) {
        FUZZ_CHECK(!name.empty() && name != "." && name != "..");
        FUZZ_CHECK(name.find_first_of("\\/") == std::string::npos);
        FUZZ_CHECK(name.find('\0') == std::string::npos);
    }
    FUZZ_CHECK(platform::parseDosPath(path.text()).text() == path.text());
    try {
        const auto host = map.toHost(path);
        const auto root = map.driveRoot(path.drive);
        auto h = host.begin();
        for (auto r = root.begin(); r != root.end(); ++r, ++h)
            FUZZ_CHECK(h != host.end() && *h == *r);
        for (; h != host.end(); ++h)
            FUZZ_CHECK(*h != ".." && *h != ".");
    } catch (const platform::Failure&) {
        // an unmapped or broken drive
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    static const platform::DriveMap map = drives.map();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        checkParsed(platform::parseDosPath(text), map);
    } catch (const platform::Failure&) {
    }
    try {
        checkParsed(platform::resolveDosPath("C:\\GAMES\\DOOM", text), map);
    } catch (const platform::Failure&) {
    }
    platform::matchesPattern(text, "*.wad");
    platform::matchesPattern("DOOM1.WAD", text);
    return 0;
}
