#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A DOS path taken apart: its drive letter (upper case) and the names below
// the drive's root, with "." and ".." already applied.
struct DosPath {
    char drive = 'C';
    std::vector<std::string> names;

    // "C:\" at a drive's root, otherwise "C:\GAMES\DOOM" with no trailing backslash.
    std::string text() const;
};

// True for text that starts with a drive letter, a colon and a backslash.
bool isDosAbsolute(std::string_view text);

// Parses a DOS path with a drive. Names are separated by one or more
// backslashes (or slashes); ".." never climbs above the drive's root.
// An empty path or one without a drive is a failure that names the path.
DosPath parseDosPath(std::string_view text);

// Resolves name against a DOS directory as DOS does: a name with a drive
// stands alone, one that starts with a backslash is taken from the root of
// the directory's drive, anything else lies inside the directory.
DosPath resolveDosPath(std::string_view directory, std::string_view name);

// Matches a file name against a DOS wildcard pattern ("*.wad", "DOOM?.EXE")
// without regard to letter case.
bool matchesPattern(std::string_view name, std::string_view pattern);

// The drive map: one symbolic link per drive in <prefix>/dosdevices, named
// "c:" to "z:", pointing at a host folder. Every DOS path the program uses
// becomes a host path here and nowhere else.
class DriveMap {
public:
    explicit DriveMap(std::filesystem::path prefix);

    // $BOLTRIG_PREFIX (made absolute), else $XDG_DATA_HOME/boltrig, else
    // ~/.local/share/boltrig.
    static std::filesystem::path defaultPrefix();

    const std::filesystem::path& prefix() const { return prefix_; }
    std::filesystem::path devicesFolder() const { return prefix_ / "dosdevices"; }

    // Creates the devices folder and, where missing, "c:" -> ../drive_c (with
    // that folder) and "z:" -> /. Links that exist are never changed. A
    // prefix that another user could change is left as it is (see refusal()).
    void prepare() const;

    // Why the drive map is not used, or empty when it is: the devices
    // folder, or a folder above it, can be changed by another user, who
    // would then decide what every DOS path means. A map that is refused
    // has no drives, and every path through it is a Refusal with this text.
    const std::string& refusal() const;

    // The mapped drive letters, upper case, in order.
    std::vector<char> drives() const;

    // The link that maps a drive ("<prefix>/dosdevices/c:"), whether or not it exists.
    std::filesystem::path linkOf(char letter) const;

    // The host folder behind a drive; a failure if it is unmapped or gone.
    std::filesystem::path driveRoot(char letter) const;

    // The host path of a DOS path. Each name is looked up among the entries
    // of its folder: an exact match first, else the first match in byte
    // order that ignores letter case; a name that does not exist keeps the
    // case it was given.
    std::filesystem::path toHost(const DosPath& path) const;
    std::filesystem::path toHost(std::string_view dosPath) const;
    // The host path of a DOS path whose names are the host's own, letter
    // case and all, as a path the launcher keeps names a file it was given:
    // no name is looked up, so a file of another case is not taken for it.
    std::filesystem::path toHostExactly(const DosPath& path) const;

    // The DOS path of an existing host file or folder: on the drive whose
    // folder holds it most closely (drive Z:, the whole system, last), its
    // names as they are on the host. Nothing when no drive reaches it.
    std::optional<std::string> toDos(const std::filesystem::path& host) const;

    // The names of the folders and of the files matching pattern inside a DOS
    // directory, sorted without regard to case. Several patterns are
    // separated by semicolons ("*.wad;*.deh"). The pattern "*.exe" also
    // lists files that carry an execute permission.
    std::vector<std::string> folders(std::string_view dosDirectory) const;
    std::vector<std::string> files(std::string_view dosDirectory, std::string_view pattern) const;

private:
    // driveRoot, toHost and toDos looked at anew; the public ones keep their
    // answers while a LookOnce scope lives.
    std::filesystem::path lookAtDriveRoot(char letter) const;
    std::filesystem::path lookForHost(const DosPath& path) const;
    std::optional<std::string> lookForDos(const std::filesystem::path& host) const;

    // The sorted names of the entries of a DOS directory that are wanted.
    std::vector<std::string>
    entries(std::string_view dosDirectory,
            const std::function<bool(const std::filesystem::directory_entry&)>& wanted) const;

    std::filesystem::path prefix_;
    // The answer of refusal(), once asked.
    mutable std::optional<std::string> refusal_;
};

} // namespace platform
