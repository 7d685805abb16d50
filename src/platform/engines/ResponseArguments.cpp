#include "platform/engines/ResponseArguments.h"

#include "platform/dos/CommandLine.h"
#include "platform/dos/DriveMap.h"

namespace platform {

std::vector<std::string>
responseArguments(std::string_view text, const std::function<bool(std::string_view)>& dropped,
                  const std::function<std::string(const std::string&)>& toHost) {
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::vector<std::string> line = splitArguments(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || (dropped && dropped(line.front())))
            continue;
        for (std::string& argument : line)
            arguments.push_back(isDosAbsolute(argument) ? toHost(argument) : std::move(argument));
    }
    return arguments;
}

} // namespace platform
