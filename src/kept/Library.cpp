/*
 * Keeps an index of the WADs, zips and patches under the player's chosen folders in a database
 * belonging to the prefix. scanLibrary walks the folders, compares each file with the identity
 * stored when it was last read, and reads only new or changed ones through readCard; libraryRows
 * then answers from the database alone. A file that is not found again keeps its row, marked gone.
 * Favourites and tags live in a table of their own, keyed by path, so a scan that replaces a row
 * leaves them alone.
 */
#include "kept/Library.h"

#include "kept/LibraryDatabase.h"
#include "mods/ExtraFiles.h"
#include "mods/MapInfo.h"
#include "mods/ModFiles.h"
#include "mods/ModText.h"
#include "platform/Failure.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/LookOnce.h"
#include "platform/files/TrustedPlace.h"
#include "state/GameTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// How many rows a transaction writes.
constexpr int batchSize = 100;

// Works byte by byte. tolower is undefined for a negative value, hence the cast for bytes above
// 0x7f.
std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Goes by the extension alone, in any letter case, so "FIX.BEX" is a patch. An empty answer means
// the scan passes the file over.
std::string kindOf(const fs::path& file) {
    const std::string extension = lowered(file.extension().string());
    if (extension == ".wad")
        return "wad";
    if (extension == ".zip")
        return "zip";
    if (extension == ".deh" || extension == ".bex")
        return "patch";
    return {};
}

// What a file looked like when its card was read. All four values must match for the scan to skip
// it: a file moved into the old one's place shows by its inode, one edited in place by its size or
// its time, which is in whole seconds.
struct Identity {
    std::int64_t device = 0, inode = 0, size = 0, written = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const fs::path& file) {
    // stat follows links, so a link to a file has the identity of the file it leads to. Anything
    // but a regular file has none.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Identity{std::int64_t(st.st_dev), std::int64_t(st.st_ino), std::int64_t(st.st_size),
                    std::int64_t(st.st_mtim.tv_sec)};
}

// A file's row as its card reads it: title, author, game, maps.
void readCard(LibraryRow& row, const fs::path& prefix) {
    // The file name is only the fallback: a title from the mod's text replaces it, and failing
    // that the first of the WAD's own map titles.
    row.title = row.path.filename().string();
    for (const fs::path& file : filesOfRow(row))
        if (const auto open = platform::openToOtherUsers(file); open && row.othersCanChange.empty())
            row.othersCanChange = open->text();
    if (const auto text = modTextOf(row.path, prefix / "unpacked")) {
        if (!text->fields.title.empty())
            row.title = text->fields.title;
        row.author = text->fields.author;
    }
    // Zips and patches stop here, so their map count stays as it was and no game is set from their
    // contents.
    if (row.kind != "wad")
        return;
    if (const auto maps = platform::readWadMaps(row.path)) {
        row.maps = int(maps->maps.size() + maps->udmfMaps.size());
        const auto titles = umapinfoTitles(maps->umapinfo);
        for (const auto& [map, title] : titles)
            row.mapTitles += title + "\n";
        // Still equal to the file name means that no text gave a title, so a map's title may stand
        // in.
        if (row.title == row.path.filename().string() && !titles.empty())
            row.title = titles.begin()->second;
        // Lumps decide first. Only if they settle nothing does the first map's name count: "E1M1"
        // has four characters and starts with 'E', so it gives Doom, while "MAP01" leaves the game
        // unset.
        row.game = gameOfFiles({row.path});
        // Maps by episode and map are Doom's, unless a lump of Heretic's
        // own says otherwise (gameOfFiles reads those).
        if (!row.game && !maps->maps.empty() && maps->maps.front().size() == 4 &&
            maps->maps.front()[0] == 'E')
            row.game = GameId::Doom;
    }
}

// The reverse of the word the scan stores. An empty or unknown word gives no game, which is how a
// row without one comes back.
std::optional<GameId> gameOfWord(const std::string& word) {
    for (GameId game : AllGames)
        if (word == gameRow(game).word)
            return game;
    return std::nullopt;
}

} // namespace

std::vector<LibraryFolder> libraryFolders(const fs::path& prefix) {
    std::vector<LibraryFolder> folders;
    struct stat st {};
    // With no database file there is nothing to list, so the database is not opened at all.
    if (::lstat(libraryPlace(prefix).c_str(), &st) != 0)
        return folders;
    auto opened = openLibraryDatabase(prefix);
    platform::Database::Statement read(*opened.database,
                                       "SELECT path, gone FROM folders ORDER BY rowid");
    while (read.step())
        folders.push_back({read.text(0), read.integer(1) != 0});
    return folders;
}

void addLibraryFolder(const fs::path& prefix, const fs::path& folder) {
    std::error_code ec;
    // Made absolute and tidied so that the stored path does not depend on the working directory:
    // "/mods/./a/../b" is kept as "/mods/b". If that fails, the folder is stored as given.
    const fs::path whole = fs::absolute(folder, ec).lexically_normal();
    auto opened = openLibraryDatabase(prefix);
    platform::Database::Statement add(*opened.database,
                                      "INSERT OR IGNORE INTO folders (path, gone) VALUES (?, 0)");
    add.bind(1, (ec ? folder : whole).string());
    add.step();
}

// Paths are compared as text, so the folder must be given as it is stored, the way libraryFolders
// returns it. Its rows and its entry go in one transaction, so neither is left without the other.
// The marks stay, and favourites and tags show again if the same paths are scanned later.
void removeLibraryFolder(const fs::path& prefix, const fs::path& folder) {
    auto opened = openLibraryDatabase(prefix);
    platform::Database& database = *opened.database;
    database.transaction([&] {
        platform::Database::Statement rows(database, "DELETE FROM mods WHERE folder = ?");
        rows.bind(1, folder.string());
        rows.step();
        platform::Database::Statement gone(database, "DELETE FROM folders WHERE path = ?");
        gone.bind(1, folder.string());
        gone.step();
    });
}

std::vector<LibraryRow> libraryRows(const fs::path& prefix) {
    std::vector<LibraryRow> rows;
    struct stat st {};
    if (::lstat(libraryPlace(prefix).c_str(), &st) != 0)
        return rows;
    auto opened = openLibraryDatabase(prefix);
    // The LEFT JOIN keeps mods that were never marked, and COALESCE reads their missing marks as
    // not favourite and no tags. The column numbers below follow this list from 0, so a column
    // added in the middle shifts all those after it.
    platform::Database::Statement read(
        *opened.database,
        "SELECT mods.path, folder, kind, patch, size, written, title, author, game, maps,"
        " map_titles, gone, COALESCE(favourite, 0), COALESCE(tags, ''), others"
        " FROM mods LEFT JOIN marks ON marks.path = mods.path ORDER BY mods.path");
    while (read.step()) {
        LibraryRow row;
        row.path = read.text(0);
        row.folder = read.text(1);
        row.kind = read.text(2);
        row.patch = read.text(3);
        row.size = read.integer(4);
        row.written = read.integer(5);
        row.title = read.text(6);
        row.author = read.text(7);
        row.game = gameOfWord(read.text(8));
        row.maps = int(read.integer(9));
        row.mapTitles = read.text(10);
        row.gone = read.integer(11) != 0;
        row.favourite = read.integer(12) != 0;
        row.tags = read.text(13);
        row.othersCanChange = read.text(14);
        rows.push_back(std::move(row));
    }
    return rows;
}

// All folders are listed before any file is read, so total is final by the first progress call.
// After that come the cards, written in batches, and last the gone marks. progress is called on
// the scanning thread, once for each file dealt with, read or not.
LibraryScan scanLibrary(const fs::path& prefix,
                        const std::function<void(const LibraryScan&)>& progress,
                        const std::atomic<bool>* cancel) {
    // A folder's entries are listed once for all its files (a WAD's text
    // file is looked for beside it in any letter case), on this thread.
    const platform::LookOnce lookingOnce;
    auto opened = openLibraryDatabase(prefix);
    platform::Database& database = *opened.database;
    std::vector<LibraryFolder> folders;
    {
        platform::Database::Statement read(database, "SELECT path FROM folders ORDER BY rowid");
        while (read.step())
            folders.push_back({read.text(0), false});
    }
    // Loaded before anything is written, so it holds the state the last scan left. It also serves
    // at the end as the list of paths that may have gone.
    std::map<std::string, Identity> known;
    {
        platform::Database::Statement read(database,
                                           "SELECT path, device, inode, size, written FROM mods");
        while (read.step())
            known[read.text(0)] = {read.integer(1), read.integer(2), read.integer(3),
                                   read.integer(4)};
    }

    // What each folder holds, four folders deep: its WADs, zips and
    // patches, a patch beside a WAD of its name the WAD's.
    std::vector<LibraryRow> found;
    for (LibraryFolder& folder : folders) {
        std::error_code ec;
        // A folder that cannot be reached, such as one on a drive that is not mounted, keeps its
        // entry and its rows; they are marked gone at the end and come back once it is there
        // again.
        folder.gone = !fs::is_directory(folder.path, ec);
        if (folder.gone)
            continue;
        // "/m/Fix.WAD" and "/m/fix.deh" share the key "/m/fix" and so form one group. The same
        // names in two different folders do not meet.
        std::map<std::string, std::vector<fs::path>> byStem; // folder + lowered stem
        for (fs::recursive_directory_iterator
                 it(folder.path, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            // Depth is 0 for what lies directly in the folder. An entry at libraryDepth is still
            // looked at, but not entered.
            if (it.depth() >= libraryDepth)
                it.disable_recursion_pending();
            if (!it->is_regular_file(ec) || kindOf(it->path()).empty())
                continue;
            byStem[(it->path().parent_path() / lowered(it->path().stem().string())).string()]
                .push_back(it->path());
        }
        for (auto& [stem, files] : byStem) {
            // A directory is listed in no fixed order; sorting makes the same files give the same
            // rows at each scan. If several patches lie beside a WAD, the last in this order is
            // the one its row keeps: MAP.DEH after MAP.BEX.
            std::sort(files.begin(), files.end());
            const auto wad = std::find_if(files.begin(), files.end(),
                                          [](const fs::path& f) { return kindOf(f) == "wad"; });
            for (const fs::path& file : files) {
                LibraryRow row;
                row.path = file;
                row.folder = folder.path;
                row.kind = kindOf(file);
                if (row.kind == "patch" && wad != files.end())
                    continue; // the WAD's row holds it
                if (row.kind == "wad")
                    for (const fs::path& other : files)
                        if (kindOf(other) == "patch")
                            row.patch = other;
                found.push_back(std::move(row));
            }
        }
    }

    LibraryScan scan;
    scan.total = int(found.size());
    // Each row with the identity its file had when it was read: one that
    // changes while it is read is read again by the next scan.
    std::vector<std::pair<LibraryRow, Identity>> batch;
    std::set<std::string> seen;
    // One transaction for a whole batch costs far less than one for each row, and the batches
    // already written survive a scan that is cancelled. The batch is emptied only after its
    // transaction has gone through.
    auto write = [&] {
        database.transaction([&] {
            for (const auto& [row, identity] : batch) {
                // Replaces the whole row and sets gone to 0, so a changed file that had been
                // marked gone is unmarked here already.
                platform::Database::Statement put(
                    database,
                    "INSERT OR REPLACE INTO mods (path, folder, kind, patch, device, inode, size,"
                    " written, title, author, game, maps, map_titles, others, gone)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
                put.bind(1, row.path.string())
                    .bind(2, row.folder.string())
                    .bind(3, row.kind)
                    .bind(4, row.patch.string())
                    .bind(5, identity.device)
                    .bind(6, identity.inode)
                    .bind(7, identity.size)
                    .bind(8, identity.written)
                    .bind(9, row.title)
                    .bind(10, row.author)
                    .bind(11, row.game ? std::string(gameRow(*row.game).word) : std::string())
                    .bind(12, std::int64_t(row.maps))
                    .bind(13, row.mapTitles)
                    .bind(14, row.othersCanChange);
                put.step();
            }
        });
        batch.clear();
    };
    for (LibraryRow& row : found) {
        // Looked at between files, so a cancel takes effect once the file being read is finished.
        if (cancel && cancel->load()) {
            scan.cancelled = true;
            break;
        }
        // Has to come before the row is moved into the batch, which takes its path away. Unchanged
        // files are noted too, as the gone marks rest on this set.
        seen.insert(row.path.string());
        const auto identity = identityOf(row.path);
        const auto was = known.find(row.path.string());
        // A file that vanished after the listing has no identity and is not read, though it still
        // counts as done. With 500 files of which 3 are new, read ends at 3 and done at 500.
        if (identity && (was == known.end() || !(was->second == *identity))) {
            readCard(row, prefix);
            batch.emplace_back(std::move(row), *identity);
            ++scan.read;
        }
        ++scan.done;
        if (int(batch.size()) >= batchSize)
            write();
        if (progress)
            progress(scan);
    }
    // Writes what is left below a full batch: of 230 rows read, the loop writes two lots of 100
    // and this the last 30. After a cancel it keeps the cards read so far.
    write();
    // A cancelled scan has not seen every file, so going on would mark those it never reached as
    // gone.
    if (scan.cancelled)
        return scan;
    // What was not found again is marked gone, and found again unmarked.
    database.transaction([&] {
        for (const LibraryFolder& folder : folders) {
            platform::Database::Statement mark(database,
                                               "UPDATE folders SET gone = ? WHERE path = ?");
            mark.bind(1, std::int64_t(folder.gone)).bind(2, folder.path.string());
            mark.step();
        }
        // Only paths known before the scan need this, as rows added by it were written with gone
        // at 0. The flag is set both ways, which also unmarks an unchanged file that is back.
        for (const auto& [path, identity] : known) {
            platform::Database::Statement mark(database, "UPDATE mods SET gone = ? WHERE path = ?");
            mark.bind(1, std::int64_t(!seen.count(path))).bind(2, path);
            mark.step();
        }
    });
    return scan;
}

// Adds a mark or changes an existing one, touching only the favourite so that the path's tags
// stay. The path must be the text stored in mods, or libraryRows will not join the two.
void setFavourite(const fs::path& prefix, const fs::path& path, bool favourite) {
    auto opened = openLibraryDatabase(prefix);
    platform::Database::Statement put(
        *opened.database, "INSERT INTO marks (path, favourite, tags) VALUES (?, ?, '')"
                          " ON CONFLICT (path) DO UPDATE SET favourite = excluded.favourite");
    put.bind(1, path.string()).bind(2, std::int64_t(favourite));
    put.step();
}

// The counterpart of setFavourite: tags are replaced as a whole, and the favourite is left as it
// was, or starts at 0 for a new mark.
void setTags(const fs::path& prefix, const fs::path& path, const std::string& tags) {
    auto opened = openLibraryDatabase(prefix);
    platform::Database::Statement put(*opened.database,
                                      "INSERT INTO marks (path, favourite, tags) VALUES (?, 0, ?)"
                                      " ON CONFLICT (path) DO UPDATE SET tags = excluded.tags");
    put.bind(1, path.string()).bind(2, tags);
    put.step();
}

// The row's own file comes first and its patch, if there is one, second.
std::vector<fs::path> filesOfRow(const LibraryRow& row) {
    std::vector<fs::path> files{row.path};
    if (!row.patch.empty())
        files.push_back(row.patch);
    return files;
}

bool folderOfferMade(const fs::path& prefix) {
    auto opened = openLibraryDatabase(prefix);
    platform::Database::Statement read(*opened.database,
                                       "SELECT COUNT(*) FROM done WHERE what = 'offered'");
    // COUNT(*) yields one row even when nothing matches, so it is the number that answers, not
    // whether a row came.
    return read.step() && read.integer(0) > 0;
}

void markFolderOfferMade(const fs::path& prefix) {
    auto opened = openLibraryDatabase(prefix);
    // OR IGNORE lets this be called again after the offer has been noted.
    opened.database->execute("INSERT OR IGNORE INTO done (what) VALUES ('offered')");
}
