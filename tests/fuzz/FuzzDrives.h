#pragma once

// A small drive map of temporary folders, made once per fuzz run: drive C
// with a few games and WADs, drive D in a folder whose name has a space,
// and drive E pointing nowhere.

#include "platform/dos/DriveMap.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzDrives {
public:
    FuzzDrives() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/boltrig-fuzz-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "prefix/dosdevices");
        for (const char* folder : {"c/GAMES/DOOM", "c/Games/doom2", "c/WADS", "d d/HERETIC"})
            fs::create_directories(root_ / folder);
        std::ofstream(root_ / "c/GAMES/DOOM/DOOM.EXE") << "MZ";
        std::ofstream(root_ / "c/WADS/MyLevel.wad") << "PWAD";
        fs::create_directory_symlink(root_ / "c", root_ / "prefix/dosdevices/c:");
        fs::create_directory_symlink(root_ / "d d", root_ / "prefix/dosdevices/d:");
        fs::create_directory_symlink(root_ / "gone", root_ / "prefix/dosdevices/e:");
    }
    ~FuzzDrives() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    platform::DriveMap map() const { return platform::DriveMap(root_ / "prefix"); }
    std::filesystem::path driveC() const { return root_ / "c"; }

private:
    std::filesystem::path root_;
};

// Stops the run with a message when a property does not hold.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
