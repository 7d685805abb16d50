#include "platform/DosBox.h"

#include "platform/DriveMap.h"
#include "platform/Failure.h"

namespace platform {

std::string dosBoxConfiguration(const std::vector<DosBoxMount>& mounts,
                                const std::string& currentDirectory,
                                const std::string& commandLine) {
    std::string out = "# Written by Bolt Rig for one launch.\n[autoexec]\n@echo off\n";
    for (const auto& [letter, folder] : mounts) {
        const std::string host = folder.string();
        if (host.find_first_of("\"\r\n") != std::string::npos)
            throw Failure(std::string("DOSBox cannot mount drive ") + letter + ": its folder " +
                          host + " has a double quote or a line break in its name.");
        out += std::string("mount ") + letter + " \"" + host + "\"\n";
    }
    if (commandLine.find_first_of("\r\n") != std::string::npos)
        throw Failure("DOSBox cannot run a command line that holds a line break.");
    const DosPath directory = parseDosPath(currentDirectory);
    std::string cd = "\\";
    for (size_t i = 0; i < directory.names.size(); ++i)
        cd += (i ? "\\" : "") + directory.names[i];
    out += std::string{directory.drive, ':', '\n'};
    out += "cd " + cd + "\n";
    out += commandLine + "\n";
    out += "exit\n";
    return out;
}

} // namespace platform
