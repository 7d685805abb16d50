/*
 * Turns the mod files given on the command line into a text card. It settles the game, gathers
 * maps, titles and engine needs from the files into one FilesRead, looks for a text file that
 * describes the mod, and then builds the card line by line. Pictures that were asked for are
 * written after the card's text is complete. The caller's string is set only at the very end, so a
 * platform::Failure on the way leaves a single "Refused:" line in it instead of half a card.
 */
#include "app/CardPrinter.h"

#include "app/PlanPrinter.h"
#include "kept/PlayRecord.h"
#include "launch/GamePicture.h"
#include "mods/ExtraFiles.h"
#include "mods/MapDrawing.h"
#include "mods/MapInfo.h"
#include "mods/ModArchives.h"
#include "mods/ModFiles.h"
#include "plan/EngineTable.h"
#include "plan/ModPicture.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/dos/DriveMap.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/FilePlace.h"
#include "state/GameTable.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include <map>

namespace fs = std::filesystem;

namespace {

// A line of the card, its outside text shown as in a line of the program's.
std::string shown(const std::string& text) {
    return platform::shownInLine(text);
}

// "C:\MODS\A.WAD" gives "A.WAD". Without a backslash rfind returns npos, and npos + 1 wraps round
// to 0, so the whole text comes back.
std::string nameOf(const std::string& dosPath) {
    return dosPath.substr(dosPath.rfind('\\') + 1);
}

// A map of the files: the last file that has it (as the engines load
// them), and its format.
struct CardMap {
    // Has already been through shown(), so it goes into the card as it stands; the host path below
    // is what the lumps are read from again when the map is drawn.
    std::string file;
    fs::path host;
    std::string format;
};

// What the files hold, read once each.
struct FilesRead {
    // Sorted by map name, so the card lists MAP01 before MAP02 whatever order the files came in,
    // and begin() is the first map by name.
    std::map<std::string, CardMap> maps;
    // One table for each source of titles, kept apart so that titleOf can rank them; inside a
    // table the title of a later file replaces that of an earlier one.
    std::map<std::string, std::string> umapinfo, dehacked, hexen;
    std::vector<std::string> needs;
};

// Takes the files in the order given, which must be the load order, since a later assignment to
// the same map is what makes the last file win. A patch can add only titles, and a file for which
// wadMaps returns nothing adds nothing.
FilesRead readFiles(GameId game, const std::vector<std::string>& files,
                    const platform::Host& host) {
    const GameRow& row = gameRow(game);
    FilesRead read;
    for (const std::string& file : files) {
        const fs::path path = host.hostPath(file);
        const std::string name = shown(nameOf(file));
        if (isPatch(file)) {
            // A patch's titles are found with the help of the game's level strings. For a game
            // that has none the patch is still skipped here, so it never reaches the WAD reading
            // below.
            if (row.levelStrings)
                for (auto& [map, title] : dehackedMapTitles(host.patchText(path), row.levelStrings))
                    read.dehacked[map] = title;
            continue;
        }
        const auto maps = host.wadMaps(path);
        if (!maps)
            continue;
        for (const std::string& map : maps->maps) {
            // The format is known only from the map's own lumps. A map whose lumps cannot be read
            // is listed as Doom format, and is refused later if its drawing is asked for.
            const auto lumps = platform::readMapLumps(path, map);
            const bool hexen = lumps && lumps->format == platform::MapLumps::Format::Hexen;
            read.maps[map] = {name, path, hexen ? "Hexen format" : "Doom format"};
        }
        // Entered after the binary maps, so a name that one file holds in both forms is listed as
        // UDMF.
        for (const std::string& map : maps->udmfMaps)
            read.maps[map] = {name, path, "UDMF"};
        for (auto& [map, title] : umapinfoTitles(maps->umapinfo))
            read.umapinfo[map] = title;
        if (row.levelStrings)
            for (auto& [map, title] : dehackedMapTitles(maps->dehacked, row.levelStrings))
                read.dehacked[map] = title;
        // These titles come with a map number, while the other tables use lump names: 7 becomes
        // MAP07 and 12 becomes MAP12, so that titleOf finds them.
        for (const HexenMap& map : hexenMapInfo(maps->mapinfo))
            read.hexen[(map.map < 10 ? "MAP0" : "MAP") + std::to_string(map.map)] = map.title;
        // What it needs of an engine, for every engine at once.
        if (maps->hasDehacked)
            if (const std::string told = enginesWhere([game](const EngineFamily& family) {
                    // An engine family counts here when it has a switch for this game. If none
                    // has, the list is empty and no line about the lump is added.
                    return family.dehLumpSwitch[game] != nullptr;
                });
                !told.empty())
                read.needs.push_back(name + " has a DEHACKED lump: " + told +
                                     " applies it only when told, and is told; the other "
                                     "engines apply it by themselves.");
        if (!maps->complevel.empty() && row.hasCompatLevels)
            read.needs.push_back(
                name + " is made for compatibility level \"" + shown(maps->complevel) +
                "\" (its COMPLVL lump): " + enginesThat(&EngineFamily::readsComplevel) +
                " start at that level; the others may not play it as made.");
        if (!maps->umapinfo.empty())
            read.needs.push_back(
                name + " has a UMAPINFO lump: " + enginesThat(&EngineFamily::readsUmapinfo) +
                " read it; the others play its maps as the game's own.");
        // A file with UDMF maps alone is reported as a whole. In a mixed file just the first UDMF
        // map is named: with MAP01 binary and MAP02 and MAP03 in UDMF, the line speaks of MAP02.
        if (maps->maps.empty() && !maps->udmfMaps.empty())
            read.needs.push_back(name + " holds only maps in the UDMF format: no engine Bolt "
                                        "Rig knows plays it.");
        else if (!maps->udmfMaps.empty())
            read.needs.push_back(name + "'s " + maps->udmfMaps.front() +
                                 " is in the UDMF format, which no engine Bolt Rig knows plays: "
                                 "it is never warped to.");
    }
    return read;
}

// Ranks the sources: UMAPINFO first, then DEHACKED, then the Hexen titles. A map found in none of
// them gets an empty title, which the card leaves out.
std::string titleOf(const FilesRead& read, const std::string& map) {
    for (const auto* titles : {&read.umapinfo, &read.dehacked, &read.hexen})
        if (const auto found = titles->find(map); found != titles->end())
            return found->second;
    return {};
}

// Writes a picture as a PNG file, replacing what is there as the
// program's own files are replaced.
void writePng(const QImage& image, const QByteArray& path) {
    // The PNG is made in memory first, so a picture that cannot be encoded leaves the file already
    // there untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw platform::Failure("Cannot make the picture for " + path.toStdString() + ".");
    platform::replaceFile(path.toStdString(), path.toStdString(), bytes.toStdString());
}

} // namespace

// The title picture is written before the map is looked up, so a refusal over the map can follow a
// title picture that is already on the disk.
int printCard(const ProgramOptions& options, std::string& out) {
    try {
        // The game's folder, where it is located, is for the IWAD's colours.
        PrintingHost printing;
        const platform::DriveMap& drives = printing.drives;
        platform::Host& host = printing.host;
        AppState& state = printing.state;
        const std::vector<fs::path> given = givenFiles(options, host);
        const std::optional<GameId> game = options.game ? options.game : gameOfFiles(given);
        if (!game)
            throw platform::Failure("--print-card needs --game: the files do not tell the game.");
        std::vector<std::string> files;
        // From here on the files go by their DOS paths, and host.hostPath turns one back wherever
        // the file itself is needed.
        addInMemory(given, drives, files);
        const FilesRead read = readFiles(*game, files, host);

        std::optional<ModText> text;
        // The assignment is also the test: the loop stops at the first file that yields a text,
        // and that text alone supplies the author, the description and the first choice of title.
        for (const std::string& file : files)
            if ((text = textOfModFile(host.hostPath(file), host)))
                break;
        // The title falls back in steps: the text file's, then the UMAPINFO title of the first map
        // by name, then the name of the first file.
        std::string title = text ? text->fields.title : "";
        if (title.empty() && !read.maps.empty())
            title = read.umapinfo.count(read.maps.begin()->first)
                        ? read.umapinfo.at(read.maps.begin()->first)
                        : "";
        if (title.empty())
            title = nameOf(files.front());
        std::string card = "Title: " + shown(title) + "\n";
        if (text && !text->fields.author.empty())
            card += "Author: " + shown(text->fields.author) + "\n";
        card += std::string("Game: ") + gameRow(*game).name + "\n";
        // Each file by its name (an archive's by the archive's too), then
        // its DOS path.
        for (const std::string& file : files) {
            std::string name = nameOf(file);
            if (const std::string archive = archiveNameOf(host.hostPath(file), host);
                !archive.empty())
                name = archive + ": " + name;
            card += "File: " + shown(name) + "  (" + shown(file) + ")\n";
        }
        if (text)
            card += "Text file: " + shown(text->source) + "\n";
        if (text && !text->fields.description.empty()) {
            std::string description = text->fields.description; // its paragraphs on one line
            std::replace(description.begin(), description.end(), '\n', ' ');
            card += "Description: " + shown(description) + "\n";
        }
        // Kept beyond this line, because --picture below writes the same picture that the card
        // names.
        const auto picture = modPicture(*game, "", files, state[*game].GameDir, host);
        card += picture ? "Picture: " + picture->lump + " of " + shown(picture->file) + "\n"
                        : "Picture: none, the game's own is shown\n";
        card += "Maps: " + std::to_string(read.maps.size()) + "\n";
        for (const auto& [map, where] : read.maps) {
            const std::string mapTitle = titleOf(read, map);
            card += "Map: " + map + (mapTitle.empty() ? "" : "  " + shown(mapTitle)) + "  (" +
                    where.file + ", " + where.format + ")\n";
        }
        if (text && !text->fields.advancedEngine.empty())
            card += "Needs: " + shown(text->fields.advancedEngine) +
                    ", as its text file says (Advanced engine needed)\n";
        for (const std::string& need : read.needs)
            card += "Needs: " + need + "\n";
        // How much of it the player finished, as the play record has it.
        try {
            // The summary is made over the names of the maps these files hold, not over all that
            // the record may list for the game.
            std::vector<std::string> lumps;
            for (const auto& [map, where] : read.maps)
                lumps.push_back(map);
            const std::string played = recordSummary(
                recordOf(host, modOfLaunch(*game, "", files, state, host), *game), lumps);
            card += "Played: " + (played.empty() ? std::string("not yet") : played) + "\n";
        } catch (const platform::Failure& failure) {
            // Caught here and not by the outer handler, so an unreadable record costs one line and
            // the rest of the card is still printed.
            card += std::string("Played: the play record cannot be read: ") + failure.what() + "\n";
        }

        if (!options.picturePath.isEmpty()) {
            // A null image stands both for files without a picture and for a picture that gives no
            // image, so one test refuses both.
            const QImage image = picture ? titleImage(*picture) : QImage();
            if (image.isNull())
                throw platform::Failure("The files have no title picture to write to " +
                                        options.picturePath.toStdString() + ".");
            writePng(image, options.picturePath);
        }
        if (!options.mapPath.isEmpty()) {
            const auto where = read.maps.find(options.mapName);
            if (where == read.maps.end())
                throw platform::Failure("The files hold no map " + shown(options.mapName) + ".");
            // Read from the file recorded last for this map, so the drawing shows the map that
            // would be played, not one it replaces.
            const auto lumps = platform::readMapLumps(where->second.host, options.mapName);
            if (lumps && lumps->format == platform::MapLumps::Format::Udmf)
                throw platform::Failure(options.mapName +
                                        " is in the UDMF format: Bolt Rig draws no picture of it.");
            // The last argument tells how to split the linedefs, as a Hexen record is 16 bytes
            // long and a Doom one 14. Lumps that could not be read end as nullopt too, and share
            // the refusal below.
            const auto lines = lumps
                                   ? mapDrawing(lumps->vertexes, lumps->linedefs,
                                                lumps->format == platform::MapLumps::Format::Hexen)
                                   : std::nullopt;
            if (!lines)
                throw platform::Failure(options.mapName + " of " + where->second.file +
                                        " has no lines that can be drawn.");
            // A new QImage has unset pixels, so it must be filled before anything is drawn on it.
            QImage image(512, 512, QImage::Format_RGB32);
            image.fill(Qt::white);
            // The painter is a temporary that ends with this statement, so it has let go of the
            // image before writePng reads it.
            QPainter(&image).drawImage(0, 0, mapImage(*lines, 512, Qt::black));
            writePng(image, options.mapPath);
        }
        out = card;
        return 0;
    } catch (const platform::Failure& failure) {
        out = std::string("Refused: ") + failure.what() + "\n";
        return 1;
    }
}
