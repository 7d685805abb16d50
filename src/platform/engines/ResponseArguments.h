#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The switches of a response file as a native engine's arguments. Each line
// holds one switch: it is split as a command line is (white space
// separates, double quotes group), except that a DOS absolute path (a drive
// letter, a colon, a backslash) runs to the end of its line, spaces
// included, as the launcher writes " -file C:\My Wads\a.wad"; it becomes
// the host path that toHost gives, one argument. Lines whose first word is
// dropped(word) are left out whole.
std::vector<std::string>
responseArguments(std::string_view text, const std::function<bool(std::string_view)>& dropped,
                  const std::function<std::string(const std::string&)>& toHost);

} // namespace platform
