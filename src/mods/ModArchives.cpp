#include "mods/ModArchives.h"

#include "mods/ExtraFiles.h"
#include "mods/ModFiles.h"
#include "mods/ModText.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/FilePlace.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TrustedPlace.h"
#include "platform/files/UnpackedFolder.h"
#include "platform/files/ZipArchive.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Beside an archive's unpacked members: the name it was added by.
constexpr const char* ArchiveNameFile = ".archive";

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

// The folder of the player's own that archives are unpacked into, made
// where missing when make is true, with what killed unpacks left removed.
fs::path unpackedFolder(const platform::Host& host, bool make, const std::string& name) {
    const fs::path folder = host.driveMap().prefix() / "unpacked";
    if (!make)
        return folder;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw platform::Failure("Cannot unpack " + name + ": the folder " + folder.string() +
                                " cannot be made: " + std::strerror(errno) + ".");
    if (const auto open = platform::othersMayAddTo(folder, platform::thePlayer()))
        throw platform::Refusal("Cannot unpack " + name + ": " + open->text());
    platform::removeUnpackLeftovers(folder);
    return folder;
}

// The archive opened, once it and every folder on its way passed the rule
// that a Files WAD passes: no other user may change it.
std::unique_ptr<platform::ArchiveFile> openChecked(const fs::path& archive,
                                                   const std::string& name) {
    struct stat checked {};
    if (const auto open = platform::openToOtherUsers(archive, platform::thePlayer(), &checked))
        throw platform::Refusal(
            "Cannot add " + name + ": Bolt Rig loads no file that another user could change. " +
            platform::othersOwnership(archive) + open->text() + " Nothing of it was unpacked.");
    // The entry the walk reached: the file, not a link to it.
    std::error_code ec;
    const fs::path file = fs::canonical(archive, ec);
    return std::make_unique<platform::ArchiveFile>(ec ? archive : file, name, checked);
}

// The folder the archive's mods are in, as unpacked from the archive that
// was hashed, unpacked (again, where what is there is not what was
// unpacked) unless unpack is false.
fs::path unpackedMods(const platform::ArchiveFile& file,
                      const std::vector<platform::ArchiveMember>& mods, const fs::path& parent,
                      bool unpack, platform::WorkProgress& progress) {
    const std::string& name = file.name();
    // An archive added again, unchanged, is not read again.
    const auto known = platform::knownArchiveHash(parent, file.identity());
    const std::string sha256 = known ? *known : file.sha256(progress);
    const fs::path folder = parent / sha256;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        if (!unpack)
            throw platform::Failure(name + " is not unpacked yet: add it to the Files in Extras "
                                           "(or name it to a start of Bolt Rig) first.");
        file.unpack(mods, folder, false, progress);
    } else if (!S_ISDIR(st.st_mode)) {
        throw platform::Refusal("Cannot add " + name + ": " + folder.string() +
                                " is in the place of the folder it unpacks to.");
    } else if (!platform::unpackedAsRecorded(folder, mods, progress)) {
        if (!unpack)
            throw platform::Failure(name + " is not unpacked as it was: add it to the Files in "
                                           "Extras again (or name it to a start of Bolt Rig).");
        file.unpack(mods, folder, true, progress);
    }
    if (!known && unpack)
        platform::keepArchiveHash(parent, file.identity(), sha256);
    return folder;
}

} // namespace

std::vector<fs::path> modFilesOfArchive(const fs::path& archive, const std::string& name,
                                        const platform::Host& host, bool unpack,
                                        const platform::WorkRunner& run) {
    const auto file = openChecked(archive, name);
    const std::vector<platform::ArchiveMember> members = file->list();
    if (const std::string why = platform::whyNotUnpacked(members); !why.empty())
        throw platform::Failure("Cannot add " + name + ": " + why +
                                ". Nothing of it was unpacked.");
    // Its WADs and patches, and the text files that say what they are
    // (small ones), unpacked together.
    std::vector<platform::ArchiveMember> mods;
    for (const platform::ArchiveMember& member : members)
        if (!member.folder &&
            (isModName(member.name) || (isTextName(member.name) && member.size <= maxModText)))
            mods.push_back(member);
    if (std::none_of(mods.begin(), mods.end(),
                     [](const platform::ArchiveMember& member) { return isModName(member.name); }))
        throw platform::Failure("Cannot add " + name +
                                ": it holds no WAD and no DeHackEd patch (a .wad, .deh, .bex or "
                                ".hhe file). Nothing of it was unpacked.");
    const fs::path parent = unpackedFolder(host, unpack, name);
    // Hashing, checking and unpacking read and write the archive's bytes:
    // the long part, carried out by the runner given.
    fs::path folder;
    platform::runWork(run, "Unpacking " + name, [&](platform::WorkProgress& progress) {
        folder = unpackedMods(*file, mods, parent, unpack, progress);
    });
    if (const auto open = platform::othersMayAddTo(folder, platform::thePlayer()))
        throw platform::Refusal("Cannot add " + name + ": " + open->text());
    // The name it was added by, for the lists: a failure to keep it changes
    // nothing but what they show.
    if (unpack)
        try {
            platform::replaceFile(folder / ArchiveNameFile, (folder / ArchiveNameFile).string(),
                                  archive.filename().string() + "\n", platform::Flush::Later);
        } catch (const platform::Failure&) {
        }
    // What it holds, in its order: the WADs and patches it has, as they are.
    std::vector<fs::path> files;
    for (const platform::ArchiveMember& member : mods) {
        if (!isModName(member.name))
            continue;
        const fs::path place = platform::memberPlace(folder, member.name);
        if (notAModFile(place, place.string()).empty())
            files.push_back(place);
    }
    if (files.empty())
        throw platform::Failure("Cannot add " + name +
                                ": none of the files it names as WADs is a WAD (whose first "
                                "four bytes are IWAD or PWAD).");
    return files;
}

std::string archiveNameOf(const fs::path& file, const platform::Host& host) {
    const fs::path unpacked = host.driveMap().prefix() / "unpacked";
    // <unpacked>/<SHA-256>/...: the folder of the archive's hash.
    const fs::path inside = file.lexically_relative(unpacked);
    if (inside.empty() || *inside.begin() == ".." ||
        std::distance(inside.begin(), inside.end()) < 2)
        return {};
    const fs::path folder = unpacked / *inside.begin();
    try {
        std::string name = platform::readRegularFile(folder / ArchiveNameFile,
                                                     (folder / ArchiveNameFile).string(), 256);
        if (const size_t end = name.find('\n'); end != std::string::npos)
            name.resize(end);
        return platform::withoutBidiControls(platform::shownInLine(name));
    } catch (const platform::Failure&) {
        return {};
    }
}

std::optional<ModText> textOfModFile(const fs::path& file, const platform::Host& host) {
    return modTextOf(file, host.driveMap().prefix() / "unpacked");
}

std::string modTitleOf(const std::vector<std::string>& files, const platform::Host& host) {
    for (const std::string& file : files)
        try {
            if (const auto text = textOfModFile(host.hostPath(file), host);
                text && !text->fields.title.empty())
                return text->fields.title;
        } catch (const platform::Failure&) {
            // a file no drive reaches: no text of it
        }
    return {};
}

std::vector<fs::path> withArchivesOpened(const std::vector<fs::path>& files,
                                         const platform::Host& host, bool unpack,
                                         const platform::WorkRunner& run) {
    std::vector<fs::path> opened;
    for (const fs::path& file : files) {
        if (!platform::isZipArchive(file)) {
            opened.push_back(file);
            continue;
        }
        for (fs::path& member : modFilesOfArchive(file, file.string(), host, unpack, run))
            opened.push_back(std::move(member));
    }
    return opened;
}
