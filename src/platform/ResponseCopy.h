#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Rewrites a response file for a native engine: every DOS absolute path in
// it (a drive letter, a colon, a backslash, up to the next white space, or
// up to the closing quote when it stands in quotes) becomes the host path
// that toHost gives. A host path with white space is put in double quotes.
// A host path that holds a double quote cannot be written and is a failure.
std::string translateDosPaths(std::string_view text,
                              const std::function<std::string(const std::string&)>& toHost);

} // namespace platform
