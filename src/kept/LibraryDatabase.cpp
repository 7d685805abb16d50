#include "kept/LibraryDatabase.h"

namespace fs = std::filesystem;

namespace {

// The schema, a step a version: 1 the play record, 2 the library.
constexpr int schemaVersion = 2;

void migrate(platform::Database& database, int from) {
    if (from == 0) {
        database.execute("CREATE TABLE sessions ("
                         " id INTEGER PRIMARY KEY,"
                         " mod TEXT NOT NULL, game TEXT NOT NULL, preset TEXT NOT NULL,"
                         " engine TEXT NOT NULL, skill INTEGER NOT NULL,"
                         " pistol_start INTEGER NOT NULL, started INTEGER NOT NULL,"
                         " seconds INTEGER NOT NULL, statistics INTEGER NOT NULL)");
        database.execute("CREATE INDEX sessions_of_mod ON sessions (mod, game)");
        database.execute("CREATE TABLE levels ("
                         " session INTEGER NOT NULL REFERENCES sessions (id),"
                         " map TEXT NOT NULL, secret_exit INTEGER NOT NULL,"
                         " time INTEGER NOT NULL,"
                         " kills INTEGER NOT NULL, total_kills INTEGER NOT NULL,"
                         " items INTEGER NOT NULL, total_items INTEGER NOT NULL,"
                         " secrets INTEGER NOT NULL, total_secrets INTEGER NOT NULL)");
        database.execute("CREATE INDEX levels_of_session ON levels (session)");
    }
    if (from == 1) {
        // The player's folders; a folder that is gone is marked, its rows
        // kept, until the player removes it.
        database.execute("CREATE TABLE folders (path TEXT PRIMARY KEY, gone INTEGER NOT NULL)");
        // A row a mod: a WAD (with the patch of its name beside it), a zip,
        // a patch alone; read again only when its identity changes.
        database.execute("CREATE TABLE mods ("
                         " path TEXT PRIMARY KEY, folder TEXT NOT NULL, kind TEXT NOT NULL,"
                         " patch TEXT NOT NULL, device INTEGER NOT NULL, inode INTEGER NOT NULL,"
                         " size INTEGER NOT NULL, written INTEGER NOT NULL,"
                         " title TEXT NOT NULL, author TEXT NOT NULL, game TEXT NOT NULL,"
                         " maps INTEGER NOT NULL, map_titles TEXT NOT NULL,"
                         " others TEXT NOT NULL, gone INTEGER NOT NULL)");
        database.execute("CREATE INDEX mods_of_folder ON mods (folder)");
        // What the player marks a mod with, apart from what a scan reads:
        // a rescan never loses it.
        database.execute("CREATE TABLE marks (path TEXT PRIMARY KEY,"
                         " favourite INTEGER NOT NULL, tags TEXT NOT NULL)");
        // What the library did once: "offered" the folders of Files.
        database.execute("CREATE TABLE done (what TEXT PRIMARY KEY)");
    }
}

} // namespace

fs::path libraryPlace(const fs::path& prefix) {
    return prefix / LibraryFileName;
}

platform::Database::Opened openLibraryDatabase(const fs::path& prefix) {
    return platform::Database::open(libraryPlace(prefix), schemaVersion, migrate);
}
