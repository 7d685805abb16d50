#include "platform/dos/ProgramKind.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size())
        return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = name[name.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

bool isMz(std::string_view head) {
    return head.size() >= 2 &&
           ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'));
}

constexpr size_t headerOffsetField = 0x3C;

} // namespace

ProgramKind classifyProgram(std::string_view head, std::string_view signature,
                            std::string_view name, bool executable) {
    if (executable && (head.substr(0, 4) == "\x7f"
                                            "ELF" ||
                       head.substr(0, 2) == "#!"))
        return ProgramKind::Native;
    if (isMz(head)) {
        if (signature == std::string_view("PE\0\0", 4))
            return ProgramKind::WindowsPe;
        return ProgramKind::Dos;
    }
    if (endsWithIgnoringCase(name, ".com") || endsWithIgnoringCase(name, ".exe"))
        return ProgramKind::Dos;
    return ProgramKind::NotAProgram;
}

ProgramKind programKind(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(64, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    std::string signature;
    if (isMz(head) && head.size() >= headerOffsetField + 4) {
        uint32_t offset = 0;
        for (int i = 3; i >= 0; --i)
            offset = (offset << 8) | uint8_t(head[headerOffsetField + size_t(i)]);
        in.clear();
        in.seekg(std::streamoff(offset));
        signature.assign(4, '\0');
        in.read(signature.data(), 4);
        signature.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    }
    std::error_code ec;
    const auto perms = fs::status(file, ec).permissions();
    const bool executable =
        !ec && (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                   fs::perms::none;
    return classifyProgram(head, signature, file.filename().string(), executable);
}

} // namespace platform
