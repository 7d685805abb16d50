#pragma once

#include <filesystem>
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

// Reads what classifyProgram needs from a host file.
ProgramKind programKind(const std::filesystem::path& file);

} // namespace platform
