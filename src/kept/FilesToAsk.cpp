/*
 * Stores a list of host paths in a small section file in the prefix and gives it back one time,
 * removing the file once it has been read. Saving and taking share placeOf, and both test the
 * place for other users' access before its contents are touched. Each path is one "file=" line of
 * the "ask" section, escaped on the way in and unescaped on the way out, so that a line-based file
 * can carry any path.
 */
#include "kept/FilesToAsk.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/SectionFile.h"
#include "platform/files/TrustedPlace.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A few paths: anything larger is no file of this kind.
constexpr size_t maxFilesToAskSize = 64 * 1024;
const std::string fileKey = "file=";
const std::string section = "ask";

fs::path placeOf(const platform::Host& host) {
    return host.driveMap().prefix() / FilesToAskFileName;
}

// A host path as one line of printable ASCII: any other byte, and '%', as
// %XX, so that a name with a line break or no UTF-8 comes back as it was.
std::string encoded(const std::string& path) {
    std::string text;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // A space is escaped as well, so "my maps" is kept as "my%20maps". '%' itself becomes
        // "%25", or decoded would take a name like "a%41" for an escape.
        if (byte > 0x20 && byte < 0x7f && byte != '%') {
            text += c;
        } else {
            // Room for '%', two hex digits and the closing zero. byte has to be unsigned here: a
            // negative char would print as eight digits and be cut short.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            text += escape;
        }
    }
    return text;
}

std::string decoded(const std::string& text) {
    std::string path;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, which is also why stoi below cannot throw. A '%'
        // without two hex digits after it is kept as it stands. In "a%20b" the escape starts at 1,
        // i moves to 3, and the loop's own step goes on to the 'b'.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            path += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        path += text[i];
    }
    return path;
}

} // namespace

void keepFilesToAsk(const std::vector<std::string>& hostPaths, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsersForWriting(place))
        throw platform::Refusal("Bolt Rig does not keep the files to ask about again (" +
                                place.string() + "): " + open->text());
    std::vector<std::string> lines;
    for (const std::string& path : hostPaths)
        lines.push_back(fileKey + encoded(path));
    platform::writeSections(place, maxFilesToAskSize,
                            "# The files a start was given, for the next start to ask about.",
                            {section}, {{section, lines}});
}

std::vector<std::string> takeFilesToAsk(const platform::Host& host) {
    const fs::path place = placeOf(host);
    std::error_code ec;
    // symlink_status does not follow a link, so a link that leads nowhere still counts as present
    // and goes on to the check below.
    if (!fs::exists(fs::symlink_status(place, ec)))
        return {};
    if (const auto open = platform::openToOtherUsers(place))
        throw platform::Refusal("Bolt Rig does not read the files to ask about again (" +
                                place.string() + "): " + open->text());
    std::vector<std::string> paths;
    // The lines are read in full before the file is removed, so a read that throws leaves the file
    // for another try.
    const platform::Sections sections = platform::readSections(place, maxFilesToAskSize);
    if (const auto found = sections.find(section); found != sections.end())
        for (const std::string& line : found->second)
            if (line.starts_with(fileKey) && line.size() > fileKey.size())
                paths.push_back(decoded(line.substr(fileKey.size())));
    // Asked again once: gone, whatever the answer.
    if (!fs::remove(place, ec) && ec)
        throw platform::Failure("Cannot remove " + place.string() + ": " + ec.message() + ".");
    return paths;
}
