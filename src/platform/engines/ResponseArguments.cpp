/*
 * Goes through a response file line by line, splits each line into words and gathers them as
 * arguments, with DOS paths passed through toHost. dropped may be left empty to keep every line,
 * but toHost must be callable.
 */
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
        // A DOS line ending leaves an empty line between its two characters, skipped below for
        // having no words.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::vector<Argument> words = splitArgumentsAt(line);
        if (words.empty() || (dropped && dropped(words.front().text)))
            continue;
        for (Argument& word : words) {
            if (!isDosAbsolute(word.text)) {
                arguments.push_back(std::move(word.text));
                continue;
            }
            // A path that was not quoted holds the rest of the line.
            std::string path = std::move(word.text);
            if (line[word.start] != '"') {
                // In "-file C:\My Wads\a.wad" the second word is just "C:\My"; the path is cut
                // again from its start to the last character that is not blank, and the words
                // after it are skipped as part of it.
                const size_t last = line.find_last_not_of(" \t");
                path = std::string(line.substr(word.start, last + 1 - word.start));
            }
            arguments.push_back(toHost(path));
            if (line[word.start] != '"')
                break;
        }
    }
    return arguments;
}

} // namespace platform
