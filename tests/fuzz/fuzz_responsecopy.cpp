// Properties of the response-file copy for native engines: translating DOS
// paths never crashes, leaves text without DOS paths as it was, and either
// gives a copy or a failure with a message.

#include "FuzzDrives.h"
#include "platform/Failure.h"
#include "platform/ResponseCopy.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    static const platform::DriveMap map = drives.map();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string copy = platform::translateDosPaths(
            text, [](const std::string& dos) { return map.toHost(dos).string(); });
        if (text.find(":\\") == std::string::npos)
            FUZZ_CHECK(copy == text);
    } catch (const platform::Failure& failure) {
        FUZZ_CHECK(failure.what()[0] != '\0');
    }
    return 0;
}
