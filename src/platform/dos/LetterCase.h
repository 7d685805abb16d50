#pragma once

#include <string_view>

namespace platform {

// DOS names know no letter case: these compare them as DOS does, ASCII
// letters alike in either case and every other byte as it is.

inline char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

inline bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           sameIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

} // namespace platform
