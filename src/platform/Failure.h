#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of a host service: its message names what failed (a path, a
// command line) and why, in words a player can act on.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(printable(message)) {}

private:
    // Messages name paths and command lines as they came, which may hold
    // control characters; a NUL would cut the message short. They are
    // shown as escapes instead.
    static std::string printable(const std::string& message) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 && c != '\n')
                out += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
            else
                out += c;
        }
        return out;
    }
};

// A failure that Setup cannot mend: a place that holds something other than
// a file, a folder that others control. It is reported on its own, without
// the not-found notice that sends the player to Setup.
class Refusal : public Failure {
public:
    using Failure::Failure;
};

// A folder a DOS game needs to write (its response file, its saved games)
// that the player cannot write.
class FolderNotWritable : public Refusal {
public:
    using Refusal::Refusal;
};

} // namespace platform
