#include "mods/ExtraFiles.h"

#include "platform/dos/LetterCase.h"
#include "platform/files/TextFile.h"

using platform::endsWithIgnoringCase;

namespace {

const std::string fileSwitch = " -file ";

} // namespace

bool isPatch(std::string_view path) {
    return endsWithIgnoringCase(path, ".deh") || endsWithIgnoringCase(path, ".bex") ||
           endsWithIgnoringCase(path, ".hhe");
}

bool isPackage(std::string_view path) {
    return endsWithIgnoringCase(path, ".pk3") || endsWithIgnoringCase(path, ".ipk3") ||
           endsWithIgnoringCase(path, ".pk7");
}

std::string whyNoPackage() {
    return "it is a PK3 package (lumps in the folders of a zip), which only engines of the "
           "ZDoom family load, and no engine Bolt Rig starts plays it. It needs such an engine, "
           "or the mod as WAD files.";
}

std::vector<std::string> wadLines(const std::string& browsedWad,
                                  const std::vector<std::string>& files) {
    std::vector<std::string> lines{browsedWad.empty() ? std::string() : fileSwitch + browsedWad};
    for (const std::string& file : files) {
        if (isPatch(file))
            continue;
        if (lines.back().empty() && lines.size() == 1)
            lines.back() = fileSwitch + file;
        else
            lines.push_back(" " + file);
    }
    return lines;
}

std::vector<std::string> patchLines(const std::vector<std::string>& files) {
    std::vector<std::string> lines;
    for (const std::string& file : files)
        if (isPatch(file))
            lines.push_back((lines.empty() ? " -deh " : " ") + file);
    return lines;
}

std::vector<std::string> wadsLoaded(const std::string& browsedWad,
                                    const std::vector<std::string>& files) {
    std::vector<std::string> wads;
    if (!browsedWad.empty())
        wads.push_back(browsedWad);
    for (const std::string& file : files)
        if (!isPatch(file))
            wads.push_back(file);
    return wads;
}

bool fitsInResponseFile(const std::string& path) {
    return !platform::hasControlCharacter(path);
}

std::string whyNoDosPath(const std::string& dosPath, const std::string& names) {
    if (names.find('\\') != std::string::npos)
        return "its name holds a backslash, which a DOS path takes for the end of a folder's "
               "name, so no game could be given it";
    if (!fitsInResponseFile(dosPath) || !fitsInResponseFile(names))
        return "its path holds a line break or another control character, and the response "
               "file keeps one switch a line";
    return {};
}
