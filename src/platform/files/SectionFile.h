#pragma once

#include "platform/Failure.h"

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
// that have lines. A file is never written larger than maxSize, the most
// readSections takes back: such a file is a TooLarge failure, and the file
// there stays as it was. A failure names the file and why.
void writeSections(const std::filesystem::path& place, size_t maxSize, const std::string& comment,
                   const std::vector<std::string>& order, const Sections& sections);

// Replaces one section's lines and writes the file whole, the other
// sections as they were read. A file that cannot be read (too large, not
// text, unreadable) holds what the player kept for every section: it is
// left as it is and nothing is written over it; the failure names it, says
// why, and what to do. A failure to write names the file and why.
void replaceSection(const std::filesystem::path& place, size_t maxSize, const std::string& comment,
                    const std::vector<std::string>& order, const std::string& section,
                    std::vector<std::string> lines);

// What writeSections and replaceSection throw when the file would grow
// past what is read back: nothing was written.
class TooLarge : public Failure {
public:
    using Failure::Failure;
};

// The value after key ("skill=") on the first line of a section that has
// the key, or nothing when none has it.
std::optional<std::string> valueIn(const std::vector<std::string>& lines, const std::string& key);

} // namespace platform
