#include "platform/dos/CommandLine.h"

namespace platform {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

std::optional<CommandSplit>
splitCommandLine(std::string_view line, const std::function<bool(const std::string&)>& namesFile) {
    size_t start = 0;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    if (start == line.size())
        return std::nullopt;

    if (line[start] == '"') {
        const size_t close = line.find('"', start + 1);
        const size_t end = close == std::string_view::npos ? line.size() : close;
        std::string program(line.substr(start + 1, end - start - 1));
        if (program.empty() || !namesFile(program))
            return std::nullopt;
        const size_t tailStart = close == std::string_view::npos ? line.size() : close + 1;
        return CommandSplit{std::move(program), tailStart, std::string(line.substr(tailStart))};
    }

    size_t end = start;
    while (end < line.size()) {
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        std::string candidate(line.substr(start, end - start));
        if (namesFile(candidate))
            return CommandSplit{std::move(candidate), end, std::string(line.substr(end))};
        while (end < line.size() && isBlank(line[end]))
            ++end;
    }
    return std::nullopt;
}

std::vector<std::string> splitArguments(std::string_view tail) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < tail.size() && isBlank(tail[i]))
            ++i;
        if (i >= tail.size())
            break;
        std::string arg;
        bool quoted = false;
        while (i < tail.size() && (quoted || !isBlank(tail[i]))) {
            if (tail[i] == '\\') {
                size_t slashes = 0;
                while (i < tail.size() && tail[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < tail.size() && tail[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (tail[i] == '"') {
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
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace platform
