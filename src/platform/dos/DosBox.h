#pragma once

#include "platform/dos/DriveMap.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One drive that DOSBox mounts: its letter and the host folder behind it.
using DosBoxMount = std::pair<char, std::filesystem::path>;

// Why DOSBox cannot mount a host folder (a double quote or a line break in
// its path), or empty when it can.
std::string unmountable(const std::filesystem::path& folder);

// Why a DOS program in DOSBox cannot reach a DOS path as it stands, or
// empty when it can: its drive must be one of mounted, and each name must
// be one DOS can use as it is (at most eight characters, optionally a dot
// and at most three more, of letters, digits and ! # $ % & ' ( ) - @ ^ _ `
// { } ~). DOSBox would show any other host name as a made-up short alias.
std::string unreachableInDosBox(const DosPath& path, const std::set<char>& mounted);

// The message for a path DOSBox cannot reach as it stands (why, from
// unreachableInDosBox), with what the player can do about it.
std::string dosBoxCannotReach(const DosPath& path, const std::string& why);

// What one DOSBox run needs: the drives, the DOS current directory, the
// command line to run, and settings of its own ("serial1=modem ...").
struct DosBoxRun {
    std::vector<DosBoxMount> mounts;
    std::string currentDirectory;
    std::string commandLine;
    std::vector<std::pair<std::string, std::string>> serialSettings; // key, value
};

// The DOSBox configuration that runs one DOS command line: its serial
// settings, if any, then an [autoexec] section that mounts the drives
// (unmounting first what the player's own configuration mounted under the
// same letters), makes the DOS current directory current, runs the command
// and closes DOSBox when the program ends; every "%" in them is doubled, so
// that DOSBox's batch expansion gives it back as it was. The player's own
// configuration stays in force for everything else. A folder that cannot be mounted or
// a command line with a line break is a failure naming it.
std::string dosBoxConfiguration(const DosBoxRun& run);

} // namespace platform
