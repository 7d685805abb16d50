#pragma once

#include "mods/ModText.h"
#include "platform/WorkProgress.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Host;
}

// Mods come as zip archives. An archive's WADs and DeHackEd patches (by
// their names: .wad, .deh, .bex, .hhe), with its text files (.txt, of at
// most maxModText bytes each) that say what they are, are unpacked once into the prefix,
// into unpacked/<the archive's SHA-256>/, and stand in its place, in the
// archive's order; the same archive added again unpacks nothing. An
// archive that would unpack outside that folder, holds a link or an
// encrypted member, unpacks to more than 1 GiB or packs a large member
// beyond 100:1, holds more than a thousand members, or no WAD or patch, is refused with a message
// that names it and says why, and nothing of it is left behind.

// The mod files an archive holds, as host paths in its order; unpacked
// first where that was not done before, unless unpack is false (then an
// archive not unpacked yet is a failure that says so). name is the archive
// as the player knows it. A failure says what was refused and why.
//
// The archive passes the rule a Files WAD passes (no other user may change
// it or a folder on its way) before it is opened, and is opened once: what
// is hashed, listed and unpacked is that one file. Its unpacked folder
// keeps a record of what was unpacked (each member's size and SHA-256); a
// folder found that does not match it is unpacked anew, never trusted.
// Hashing and unpacking are carried out by run (see WorkRunner), and a
// cancel leaves nothing.
std::vector<std::filesystem::path> modFilesOfArchive(const std::filesystem::path& archive,
                                                     const std::string& name,
                                                     const platform::Host& host, bool unpack = true,
                                                     const platform::WorkRunner& run = {});

// The name of the archive a file of Files was unpacked from, as the
// archive was last added ("duskgate.zip"), for lists to show; empty for a
// file that is none of an unpacked archive's, or whose folder does not say.
std::string archiveNameOf(const std::filesystem::path& file, const platform::Host& host);

// The text that comes with a mod file (a host path): for a file unpacked
// from an archive, among the archive's text files (see modTextOf).
std::optional<ModText> textOfModFile(const std::filesystem::path& file, const platform::Host& host);

// The title of the mod that Files (DOS paths, in load order) make, as its
// text gives it ("Tropical Dynamite"): the first of them whose text has a
// Title; empty when none has, or none can be read.
std::string modTitleOf(const std::vector<std::string>& files, const platform::Host& host);

// The files, each zip archive among them in the place of the mod files it
// holds, in order.
std::vector<std::filesystem::path>
withArchivesOpened(const std::vector<std::filesystem::path>& files, const platform::Host& host,
                   bool unpack = true, const platform::WorkRunner& run = {});
