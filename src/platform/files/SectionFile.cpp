#include "platform/files/SectionFile.h"

#include "platform/Failure.h"
#include "platform/files/TextFile.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform {

Sections readSections(const fs::path& place, size_t maxSize) {
    Sections sections;
    std::error_code ec;
    if (fs::symlink_status(place, ec).type() == fs::file_type::not_found)
        return sections;
    TextFile in = TextFile::openInput(place, place.string(), maxSize);
    std::string section;
    while (!in.atEnd()) {
        const std::string line = in.readLine();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (!line.empty() && line.front() != '#' && !section.empty())
            sections[section].push_back(line);
    }
    in.close();
    return sections;
}

void writeSections(const fs::path& place, const std::string& comment,
                   const std::vector<std::string>& order, const Sections& sections) {
    TextFile out = TextFile::openReplacing(place, place.string());
    out.writeLine("# " + comment);
    for (const std::string& name : order) {
        const auto it = sections.find(name);
        if (it == sections.end() || it->second.empty())
            continue;
        out.writeLine("[" + name + "]");
        for (const std::string& line : it->second)
            out.writeLine(line);
    }
    out.close();
}

void replaceSection(const fs::path& place, size_t maxSize, const std::string& comment,
                    const std::vector<std::string>& order, const std::string& section,
                    std::vector<std::string> lines) {
    Sections sections;
    try {
        sections = readSections(place, maxSize);
    } catch (const Failure&) {
        // A broken file is written anew.
    }
    sections[section] = std::move(lines);
    writeSections(place, comment, order, sections);
}

std::optional<std::string> valueIn(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return std::nullopt;
}

} // namespace platform
