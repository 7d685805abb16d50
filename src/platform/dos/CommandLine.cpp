/*
 * Splits the argument tail of a command line in one pass from left to right, keeping for each
 * argument both its unquoted text and its range in the original. splitArgumentsAt() does the work,
 * and splitArguments() drops the ranges.
 */
#include "platform/dos/CommandLine.h"

namespace platform {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::vector<Argument> splitArgumentsAt(std::string_view tail) {
    std::vector<Argument> args;
    size_t i = 0;
    while (true) {
        while (i < tail.size() && isBlank(tail[i]))
            ++i;
        if (i >= tail.size())
            break;
        const size_t start = i;
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes, so a quote that is never closed runs to the
        // end of the tail.
        while (i < tail.size() && (quoted || !isBlank(tail[i]))) {
            if (tail[i] == '\\') {
                size_t slashes = 0;
                while (i < tail.size() && tail[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < tail.size() && tail[i] == '"') {
                    // Before a quote, each pair of backslashes gives one, and an odd one left over
                    // makes the quote literal: three and a quote give \" as text. After an even
                    // number the quote is left for the next turn, where it opens or closes a
                    // group.
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (tail[i] == '"') {
                // Inside quotes, a doubled quote is one literal quote and the group stays open.
                if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(tail[i++]);
            }
        }
        // Added even when the text is empty, so "" counts as an argument. For "a b" c the first
        // has the text a b and the range 0 to 5, quotes included.
        args.push_back({std::move(arg), start, i});
    }
    return args;
}

std::vector<std::string> splitArguments(std::string_view tail) {
    std::vector<std::string> args;
    for (Argument& arg : splitArgumentsAt(tail))
        args.push_back(std::move(arg.text));
    return args;
}

} // namespace platform
