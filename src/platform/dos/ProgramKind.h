#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

enum class ProgramKind {
    Native,    // an executable ELF image or "#!" script
    Dos,       // an MZ image without a PE header, or any file named .COM or .EXE
    WindowsPe, // a Windows image, which this host cannot start
    NotAProgram
};

// Tells the kind from the first bytes of the file (head), the four bytes at
// the offset an MZ header points to (signature), the file name and whether
// the file carries an execute permission.
ProgramKind classifyProgram(std::string_view head, std::string_view signature,
                            std::string_view name, bool executable);

// What a program file is, read from one descriptor.
struct ProgramFile {
    ProgramKind kind = ProgramKind::NotAProgram;
};

// Looks at the file a program path names (links followed) once: the file
// is opened without blocking and without following a link put at its place
// meanwhile, checked to be a regular file, and classified from that one
// descriptor. Nothing at the path gives nothing; a path that leads to
// something other than a regular file (a named pipe, a device, a folder)
// or that cannot be opened is a Refusal naming name and why.
std::optional<ProgramFile> examineProgram(const std::filesystem::path& file,
                                          const std::string& name);

} // namespace platform
