#pragma once

#include "state/AppState.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The player's collection: the folders they added, and a row for every mod
// under them, four folders deep: a WAD (with the DeHackEd patch of its
// name beside it), a zip, a patch alone. Kept in library.sqlite with the
// play record; each row is read from its file once for each identity the
// file has (device, inode, size, modification time), and never trusted:
// what the file says is read as the card reads it.

// How deep under a folder the library looks: the folder and four below.
inline constexpr int libraryDepth = 4;

struct LibraryFolder {
    std::filesystem::path path;
    bool gone = false; // not there at the last scan: its rows are kept, marked
};

struct LibraryRow {
    std::filesystem::path path;   // the WAD, zip or patch
    std::filesystem::path folder; // the library folder it was found under
    std::string kind;             // "wad", "zip", "patch"
    std::filesystem::path patch;  // the patch beside a WAD of its name; empty: none
    std::int64_t size = 0;
    std::int64_t written = 0; // modification time, seconds since 1970
    std::string title;        // its text's, else UMAPINFO's first, else the file's name
    std::string author;
    std::optional<GameId> game; // as its maps tell it
    int maps = 0;
    std::string mapTitles; // its maps' titles, a line each, for the search
    // Why another user could change it (as the trust rule says it); empty
    // when no one could. Such a row is listed with that mark and not played.
    std::string othersCanChange;
    bool gone = false; // not found at the last scan
    bool favourite = false;
    std::string tags; // free words, as the player typed them
};

// The folders, in the order they were added.
std::vector<LibraryFolder> libraryFolders(const std::filesystem::path& prefix);
// Adds a folder (its absolute, normal form); one already there is kept.
void addLibraryFolder(const std::filesystem::path& prefix, const std::filesystem::path& folder);
// Removes a folder and the rows found under it; marks stay with their paths.
void removeLibraryFolder(const std::filesystem::path& prefix, const std::filesystem::path& folder);

// Every row, with its marks, by path. Nothing when there is no library yet
// (nothing is made by reading).
std::vector<LibraryRow> libraryRows(const std::filesystem::path& prefix);

// How far a scan is: files looked at of all found, and how many were read
// (their identity new or changed).
struct LibraryScan {
    int done = 0;
    int total = 0;
    int read = 0;
    bool cancelled = false;
};

// Scans every folder: a file whose identity is what the library has is not
// read again; one that changed, or is new, is read; a row whose file is
// gone, or a folder that is gone, is marked, not removed. Rows are written
// a batch at a time, each in a transaction, so that a scan stopped at any
// point leaves the rows of the batches before it. progress is called after
// each file, from the thread that scans; cancel, when set, stops the scan
// before the next file. Safe to run off the GUI thread: it opens its own
// connection. A Failure says why the library cannot be opened.
LibraryScan scanLibrary(const std::filesystem::path& prefix,
                        const std::function<void(const LibraryScan&)>& progress,
                        const std::atomic<bool>* cancel = nullptr);

// The player's marks on a row.
void setFavourite(const std::filesystem::path& prefix, const std::filesystem::path& path,
                  bool favourite);
void setTags(const std::filesystem::path& prefix, const std::filesystem::path& path,
             const std::string& tags);

// The files a row plays, in load order: the WAD then its patch; a zip; a
// patch.
std::vector<std::filesystem::path> filesOfRow(const LibraryRow& row);

// Whether the library has offered the player the folders of the files in
// their games' Files (it does once, the first time it opens), and marks it
// offered.
bool folderOfferMade(const std::filesystem::path& prefix);
void markFolderOfferMade(const std::filesystem::path& prefix);
