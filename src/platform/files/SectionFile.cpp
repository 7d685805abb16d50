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

void writeSections(const fs::path& place, size_t maxSize, const std::string& comment,
                   const std::vector<std::string>& order, const Sections& sections) {
    std::vector<std::string> lines{"# " + comment};
    size_t size = lines.front().size() + 2;
    for (const std::string& name : order) {
        const auto it = sections.find(name);
        if (it == sections.end() || it->second.empty())
            continue;
        lines.push_back("[" + name + "]");
        size += name.size() + 4;
        for (const std::string& line : it->second) {
            // A line longer than a text file's longest would not be read back either.
            if (line.size() > TextFile::maxLineLength)
                throw TooLarge("Cannot write " + place.string() + ": a line would be longer than " +
                               std::to_string(TextFile::maxLineLength) +
                               " bytes, which Bolt Rig does not read back. Nothing was changed.");
            lines.push_back(line);
            size += line.size() + 2;
        }
    }
    if (size > maxSize)
        throw TooLarge("Cannot write " + place.string() + ": it would hold " +
                       std::to_string(size) + " bytes, more than the " + std::to_string(maxSize) +
                       " that Bolt Rig reads back from a file of its kind. Nothing was changed.");
    TextFile out = TextFile::openReplacing(place, place.string());
    for (const std::string& line : lines)
        out.writeLine(line);
    out.close();
}

void replaceSection(const fs::path& place, size_t maxSize, const std::string& comment,
                    const std::vector<std::string>& order, const std::string& section,
                    std::vector<std::string> lines) {
    Sections sections;
    try {
        sections = readSections(place, maxSize);
    } catch (const Failure& failure) {
        // What it holds for the other sections is the player's: it is not
        // written over with this one alone.
        throw Failure(std::string(failure.what()) +
                      " Bolt Rig leaves it as it is and writes nothing over it, so that "
                      "nothing it holds is lost. Move it aside (or remove it) for Bolt Rig to "
                      "start a new one.");
    }
    sections[section] = std::move(lines);
    writeSections(place, maxSize, comment, order, sections);
}

std::optional<std::string> valueIn(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    return std::nullopt;
}

} // namespace platform
