// Properties of the command-line splitter: a split command line re-joins to
// the original (leading blanks, the program with its quotes, the tail), and
// splitting the tail into arguments never crashes.

#include "FuzzDrives.h"
#include "platform/dos/CommandLine.h"

#include <cstdint>

namespace {

// Stands in for the drive map: names ending in ".exe" or "engine" exist.
bool namesFile(const std::string& candidate) {
    auto endsWith = [&](const std::string& suffix) {
        if (candidate.size() < suffix.size())
            return false;
        for (size_t i = 0; i < suffix.size(); ++i) {
            char c = candidate[candidate.size() - suffix.size() + i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            if (c != suffix[i])
                return false;
        }
        return true;
    };
    return endsWith(".exe") || endsWith("engine");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    if (const auto split = platform::splitCommandLine(line, namesFile)) {
        FUZZ_CHECK(split->tailStart <= line.size());
        FUZZ_CHECK(line.substr(split->tailStart) == split->tail);
        FUZZ_CHECK(namesFile(split->program));
        std::string head = line.substr(0, split->tailStart);
        head.erase(0, head.find_first_not_of(" \t"));
        if (!head.empty() && head.front() == '"') {
            const std::string closed = "\"" + split->program + "\"";
            FUZZ_CHECK(head == closed || head == "\"" + split->program);
        } else {
            FUZZ_CHECK(head == split->program);
        }
        platform::splitArguments(split->tail);
    }
    for (const std::string& arg : platform::splitArguments(line))
        FUZZ_CHECK(arg.size() <= line.size());
    return 0;
}
