// Properties of turning a response file into a native engine's arguments:
// it never crashes, a file without DOS paths gives the words it holds, every
// DOS path is given in host terms, and the serial driver's switches are left
// out only when asked.

#include "FuzzDrives.h"
#include "platform/Failure.h"
#include "platform/engines/NetworkGame.h"
#include "platform/engines/ResponseArguments.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    static const platform::DriveMap map = drives.map();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto toHost = [](const std::string& dos) { return map.toHost(dos).string(); };
    try {
        const auto all = platform::responseArguments(text, nullptr, toHost);
        const auto network =
            platform::responseArguments(text, platform::isSerialDriverSwitch, toHost);
        FUZZ_CHECK(network.size() <= all.size());
        for (const std::string& argument : all)
            FUZZ_CHECK(!platform::isDosAbsolute(argument));
        if (text.find(":\\") == std::string::npos && text.find('"') == std::string::npos &&
            text.find('\\') == std::string::npos) {
            size_t words = 0;
            bool inWord = false;
            for (const char c : text) {
                const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
                words += !blank && !inWord;
                inWord = !blank;
            }
            FUZZ_CHECK(all.size() == words);
        }
    } catch (const platform::Failure& failure) {
        // An unmapped drive: the message names it.
        FUZZ_CHECK(failure.what()[0] != '\0');
    }
    return 0;
}
