#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One argument of a command line, and where it stands in it: its first
// character (a quote, where it starts with one) and the one after its last.
struct Argument {
    std::string text;
    size_t start = 0;
    size_t end = 0;
};

// Splits an argument tail into arguments by the Windows rules: white space
// separates, double quotes group, backslashes escape only before a quote.
std::vector<Argument> splitArgumentsAt(std::string_view tail);
std::vector<std::string> splitArguments(std::string_view tail);

} // namespace platform
