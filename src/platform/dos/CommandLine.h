#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A command line taken apart as Windows takes it: the program, then the
// argument tail exactly as it stands, leading space included.
struct CommandSplit {
    std::string program;  // the program path, without quotes
    size_t tailStart = 0; // where the tail begins in the command line
    std::string tail;     // the command line from tailStart on
};

// Finds the program of a command line: a quoted path, or else the shortest
// run of space-separated words for which namesFile is true. No program
// found gives nothing.
std::optional<CommandSplit>
splitCommandLine(std::string_view line, const std::function<bool(const std::string&)>& namesFile);

// Splits an argument tail into arguments by the Windows rules: white space
// separates, double quotes group, backslashes escape only before a quote.
std::vector<std::string> splitArguments(std::string_view tail);

} // namespace platform
