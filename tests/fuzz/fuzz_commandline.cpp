// Properties of the argument splitter: every argument stands where it says
// within the line, is no longer than the stretch it came from, and the
// stretches follow one another without overlapping.

#include "FuzzDrives.h"
#include "platform/dos/CommandLine.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    size_t last = 0;
    for (const platform::Argument& arg : platform::splitArgumentsAt(line)) {
        FUZZ_CHECK(arg.start >= last);
        FUZZ_CHECK(arg.start < arg.end && arg.end <= line.size());
        FUZZ_CHECK(arg.text.size() <= arg.end - arg.start);
        FUZZ_CHECK(line[arg.start] != ' ' && line[arg.start] != '\t');
        last = arg.end;
    }
    return 0;
}
