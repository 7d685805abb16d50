// Properties of the location file reader on any file content: it never
// crashes, never changes the file, and either derives all four games'
// launch commands or leaves every game without a location and says why.

#include "FuzzDrives.h"
#include "platform/Host.h"
#include "state/LocationFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    static platform::Host host(drives.map());
    const std::string content(reinterpret_cast<const char*>(data), size);
    const auto file = drives.driveC() / "BoltRig.cfg";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;

    AppState state;
    const std::string message = ReadLocationFile(state, host);

    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(after == content);
    for (GameId game : AllGames) {
        const GameState& g = state[game];
        if (message.empty()) {
            FUZZ_CHECK(g.ExePath.size() >= DirectCommandSuffix.size());
            FUZZ_CHECK(g.ExePath.substr(g.ExePath.size() - DirectCommandSuffix.size()) ==
                       DirectCommandSuffix);
            FUZZ_CHECK(g.DirPath == g.GameDir + std::string(SerialCommandSuffix));
        } else {
            FUZZ_CHECK(g.ExePath.empty() && g.DirPath.empty() && g.GameDir.empty());
        }
    }
    return 0;
}
