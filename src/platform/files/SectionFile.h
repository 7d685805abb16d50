#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A small text file of the launcher's own in sections, one a game:
//
//     # what the file is
//     [doom2]
//     key=value
//
// Lines before the first section, empty lines and lines starting with '#'
// are not read.
using Sections = std::map<std::string, std::vector<std::string>>;

// Every section's lines; a file that is missing has none. A file larger
// than maxSize, or one that is not text, is a failure that names it.
Sections readSections(const std::filesystem::path& place, size_t maxSize);

// Replaces the file whole: the comment, then the sections named in order
// that have lines. A failure names the file and why.
void writeSections(const std::filesystem::path& place, const std::string& comment,
                   const std::vector<std::string>& order, const Sections& sections);

// Replaces one section's lines and writes the file whole, the other
// sections as they were read; a file that cannot be read is written anew
// with this section alone. A failure to write names the file and why.
void replaceSection(const std::filesystem::path& place, size_t maxSize, const std::string& comment,
                    const std::vector<std::string>& order, const std::string& section,
                    std::vector<std::string> lines);

// The value after key ("skill=") on the first line of a section that has
// the key, or nothing when none has it.
std::optional<std::string> valueIn(const std::vector<std::string>& lines, const std::string& key);

} // namespace platform
