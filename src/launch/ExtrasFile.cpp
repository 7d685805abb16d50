/*
 * Keeps each game's Extras files between runs, in one small text file under the host's drive
 * prefix: a [word] section a game, a file= line a path. readExtras() fills the game's GameExtras
 * in AppState and returns a message, not an exception, for a file it refuses or fails to read.
 * writeExtras() replaces the whole file, so it first reads the sections back to carry the other
 * games' lines over. Both ask whether other users can get at the place before opening it.
 */
#include "launch/ExtrasFile.h"

#include "launch/OptionTables.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/TextFile.h"
#include "platform/files/TrustedPlace.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file of a few paths a game: anything larger is no file of this kind.
constexpr size_t maxExtrasSize = 256 * 1024;

const std::string fileKey = "file=";

fs::path placeOf(const platform::Host& host) {
    return host.driveMap().prefix() / ExtrasFileName;
}

// Every section's lines, by game word, in the order the file has them.
using Sections = std::map<std::string, std::vector<std::string>>;

// The last header read decides where a line goes. Lines before the first header, and those after
// an empty [], are dropped; two sections of one word run together.
Sections readSections(const fs::path& place) {
    Sections sections;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target has gone is still opened, not
    // taken for a file that was never written.
    if (fs::symlink_status(place, ec).type() == fs::file_type::not_found)
        return sections;
    platform::TextFile in = platform::TextFile::openInput(place, place.string(), maxExtrasSize);
    std::string section;
    while (!in.atEnd()) {
        const std::string line = in.readLine();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (!line.empty() && line.front() != '#' && !section.empty())
            sections[section].push_back(line);
    }
    in.close();
    return sections;
}

} // namespace

std::string readExtras(GameId game, AppState& state, const platform::Host& host) {
    GameExtras& extras = state.extrasOf(game);
    // Reset before any check, so that a refused or broken file leaves default extras, not those of
    // an earlier read.
    extras = GameExtras{};
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsers(place))
        return "Bolt Rig does not read what it remembers of the Extras (" + place.string() +
               "): " + open->text();
    try {
        Sections sections = readSections(place);
        // A game without a section gets an empty list from operator[]. "file=C:\A.WAD" gives
        // "C:\A.WAD"; a bare "file=" is skipped.
        for (const std::string& line : sections[gameRow(game).word])
            if (line.rfind(fileKey, 0) == 0 && line.size() > fileKey.size())
                extras.Files.push_back(line.substr(fileKey.size()));
    } catch (const platform::Failure& failure) {
        return std::string(failure.what()) +
               " Bolt Rig remembers no Extras until it is mended or removed.";
    }
    return {};
}

void writeExtras(GameId game, const AppState& state, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsersForWriting(place))
        throw platform::Failure("Bolt Rig does not write what it remembers of the Extras (" +
                                place.string() + "): " + open->text());
    Sections sections;
    try {
        sections = readSections(place);
    } catch (const platform::Failure&) {
        // A broken file is written anew with what the dialogs hold.
    }
    std::vector<std::string>& lines = sections[gameRow(game).word];
    lines.clear();
    for (const std::string& file : state.extrasOf(game).Files)
        lines.push_back(fileKey + file);

    platform::TextFile out = platform::TextFile::openReplacing(place, place.string());
    out.writeLine("# What Bolt Rig's Extras dialogs hold, a section a game.");
    // Sections go out in the order of AllGames, not the map's; a section whose word belongs to no
    // game is not written.
    for (GameId each : AllGames) {
        const auto it = sections.find(gameRow(each).word);
        if (it == sections.end() || it->second.empty())
            continue;
        out.writeLine("[" + it->first + "]");
        for (const std::string& line : it->second)
            out.writeLine(line);
    }
    out.close();
}
