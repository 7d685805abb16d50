#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The switches of a response file as a native engine's arguments: each
// line is split as a command line is (white space separates, double quotes
// group), and every argument that is a DOS absolute path (a drive letter,
// a colon, a backslash) becomes the host path that toHost gives. Lines whose
// first word is dropped(word) are left out whole.
std::vector<std::string>
responseArguments(std::string_view text, const std::function<bool(std::string_view)>& dropped,
                  const std::function<std::string(const std::string&)>& toHost);

} // namespace platform
