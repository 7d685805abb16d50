#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Whether a file is a WAD: a regular file whose first four bytes are "IWAD"
// or "PWAD". Opened without blocking; a pipe or a device is none.
bool isWad(const std::filesystem::path& file);

// The names of a WAD's lumps, in its directory's order, read without
// blocking and bounded: a file that is no WAD, or whose directory does not
// fit in it or holds more than maxLumps entries, gives none. Its bytes are
// never trusted further than that.
std::vector<std::string> wadLumpNames(const std::filesystem::path& file,
                                      std::size_t maxLumps = 65536);

} // namespace platform
