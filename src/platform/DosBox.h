#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One drive that DOSBox mounts: its letter and the host folder behind it.
using DosBoxMount = std::pair<char, std::filesystem::path>;

// The DOSBox configuration that runs one DOS command line: it mounts the
// drives, makes the DOS current directory current, runs the command and
// closes DOSBox when the program ends. Only an [autoexec] section is
// written, so the player's own configuration stays in force for the rest.
// A folder DOSBox cannot mount (a double quote or a line break in its host
// path) is a failure that names the drive and the folder.
std::string dosBoxConfiguration(const std::vector<DosBoxMount>& mounts,
                                const std::string& currentDirectory,
                                const std::string& commandLine);

} // namespace platform
