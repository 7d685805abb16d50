/*
 * Turns zip archives into the WADs and patches they hold. withArchivesOpened walks a list of files
 * and hands each archive to modFilesOfArchive, which unpacks the mod files into a folder named by
 * the archive's SHA-256 and gives back their places there. As that name comes from the contents,
 * an archive met before is found unpacked already, and a changed one gets a folder of its own.
 * Trouble is thrown, with a text that names the archive.
 */
#include "launch/ModArchives.h"

#include "launch/ExtraFiles.h"
#include "launch/ModFiles.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/TrustedPlace.h"
#include "platform/files/ZipArchive.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Goes by the name alone, after the last slash or backslash, so maps\TROPDYN.WAD passes in either
// case. A WAD's name needs five characters: a.wad counts, a bare .wad does not.
bool isModName(const std::string& member) {
    const std::string name = member.substr(member.find_last_of("/\\") + 1);
    if (isPatch(name))
        return true;
    if (name.size() < 5)
        return false;
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".wad";
}

// The member's place below the folder it is unpacked in.
fs::path placeIn(const fs::path& folder, std::string member) {
    std::replace(member.begin(), member.end(), '\\', '/');
    return (folder / fs::path(member)).lexically_normal();
}

// The folder of the player's own that archives are unpacked into.
fs::path unpackedFolder(const platform::Host& host, bool make, const std::string& name) {
    const fs::path folder = host.driveMap().prefix() / "unpacked";
    // A folder that is there already is no error, but it keeps the rights it had: 0700 holds only
    // for one made here, hence the check that follows.
    if (make && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw platform::Failure("Cannot unpack " + name + ": the folder " + folder.string() +
                                " cannot be made: " + std::strerror(errno) + ".");
    if (const auto open = platform::othersMayAddTo(folder, ::geteuid()); open && make)
        throw platform::Refusal("Cannot unpack " + name + ": " + open->text());
    return folder;
}

} // namespace

std::vector<fs::path> modFilesOfArchive(const fs::path& archive, const std::string& name,
                                        const platform::Host& host, bool unpack) {
    const std::vector<platform::ArchiveMember> members = platform::listArchive(archive, name);
    // All the members are put to this test, not just the wanted ones, and before anything is
    // written.
    if (const std::string why = platform::whyNotUnpacked(members); !why.empty())
        throw platform::Failure("Cannot add " + name + ": " + why +
                                ". Nothing of it was unpacked.");
    std::vector<platform::ArchiveMember> mods;
    for (const platform::ArchiveMember& member : members)
        if (!member.folder && isModName(member.name))
            mods.push_back(member);
    if (mods.empty())
        throw platform::Failure("Cannot add " + name +
                                ": it holds no WAD and no DeHackEd patch (a .wad, .deh, .bex or "
                                ".hhe file). Nothing of it was unpacked.");
    const fs::path folder =
        unpackedFolder(host, unpack, name) / platform::fileSha256(archive, name);
    struct stat st {};
    // lstat does not follow a link, so a symlink of this name fails the S_ISDIR test below and is
    // refused. A folder that exists is used as it stands, without unpacking again.
    if (::lstat(folder.c_str(), &st) != 0) {
        if (!unpack)
            throw platform::Failure(name + " is not unpacked yet: add it to the Files in Extras "
                                           "(or name it to a start of Bolt Rig) first.");
        platform::unpackArchive(archive, name, mods, folder);
    } else if (!S_ISDIR(st.st_mode)) {
        throw platform::Refusal("Cannot add " + name + ": " + folder.string() +
                                " is in the place of the folder it unpacks to.");
    } else if (const auto open = platform::othersMayAddTo(folder, ::geteuid())) {
        throw platform::Refusal("Cannot add " + name + ": " + open->text());
    }
    // What it holds, in its order: the WADs and patches it has, as they are.
    std::vector<fs::path> files;
    for (const platform::ArchiveMember& member : mods) {
        const fs::path place = placeIn(folder, member.name);
        // The name promised a WAD, the first bytes decide. A member that fails is left out without
        // a word; the archive is refused only when none passes.
        if (notAModFile(place, place.string()).empty())
            files.push_back(place);
    }
    if (files.empty())
        throw platform::Failure("Cannot add " + name +
                                ": none of the files it names as WADs is a WAD (whose first "
                                "four bytes are IWAD or PWAD).");
    return files;
}

// Keeps the load order: in a.wad, mods.zip, b.wad the archive's files take its place between the
// two. An archive that fails throws out of here, so no partial list is returned.
std::vector<fs::path> withArchivesOpened(const std::vector<fs::path>& files,
                                         const platform::Host& host, bool unpack) {
    std::vector<fs::path> opened;
    for (const fs::path& file : files) {
        if (!platform::isZipArchive(file)) {
            opened.push_back(file);
            continue;
        }
        for (fs::path& member : modFilesOfArchive(file, file.string(), host, unpack))
            opened.push_back(std::move(member));
    }
    return opened;
}
