#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of a host service: its message names what failed (a path, a
// command line) and why, in words a player can act on.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(printable(message)) {}

    // Messages name paths, command lines and typed text as they came, which
    // may hold control characters (a line break would break the message, a
    // NUL cut it short) or bytes that are no UTF-8 (a cut character would
    // show as garbage). Those are shown as escapes instead: "\x0a".
    static std::string printable(const std::string& message);
};

// A failure that Setup cannot mend: a place that holds something other than
// a file, a folder that others control. It is reported on its own, without
// the not-found notice that sends the player to Setup.
class Refusal : public Failure {
public:
    using Failure::Failure;
};

} // namespace platform
