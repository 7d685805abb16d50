// Properties of the zip listing reader on any bytes: nothing crashes or
// reads past what it was given; a listing either fails as a Failure or
// gives members whose sizes are what they are; and the check of what may
// be unpacked never lets a member through whose path could leave the
// folder it is unpacked in, or that is a link or encrypted.

#include "platform/Failure.h"
#include "platform/files/ZipArchive.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Whether a stored name could reach outside the folder, as a path.
bool leaves(std::string name) {
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name.empty() || name.front() == '/')
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ArchiveMember> members;
    try {
        members =
            platform::listArchiveBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::Failure&) {
        return 0;
    }
    const std::string why = platform::whyNotUnpacked(members);
    if (!why.empty())
        return 0;
    std::uint64_t total = 0;
    for (const platform::ArchiveMember& member : members) {
        if (leaves(member.name) || member.link || member.encrypted)
            std::abort();
        total += member.size;
    }
    if (total > platform::MaxUnpackedBytes)
        std::abort();
    return 0;
}
