#pragma once

// A drive map of temporary folders for one test: drive C is a folder of its
// own, and files are put on it by DOS-like relative paths.

#include "platform/Host.h"
#include "platform/dos/DriveMap.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <string>

class TestDrives {
public:
    TestDrives() {
        namespace fs = std::filesystem;
        root_ = fs::path(dir_.path().toStdString());
        fs::create_directories(prefix() / "dosdevices");
        fs::create_directories(driveC());
        fs::create_directory_symlink(driveC(), prefix() / "dosdevices" / "c:");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((root_ / "runtime").string()));
        fs::create_directories(root_ / "runtime");
        // Native engines find their IWAD here, and nowhere of the machine's.
        fs::create_directories(iwads());
        for (const char* name : {"DOOM.WAD", "DOOM2.WAD", "HERETIC.WAD", "HEXEN.WAD"})
            std::ofstream(iwads() / name) << "IWAD";
        qputenv("DOOMWADDIR", QByteArray::fromStdString(iwads().string()));
        qunsetenv("DOOMWADPATH");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root_ / "data").string()));
    }

    std::filesystem::path root() const { return root_; }
    std::filesystem::path prefix() const { return root_ / "prefix"; }
    std::filesystem::path driveC() const { return root_ / "drive c"; }
    // A folder holding an IWAD of each game, named as its game names it.
    std::filesystem::path iwads() const { return root_ / "iwads"; }
    platform::DriveMap map() const { return platform::DriveMap(prefix()); }

    // Maps another drive letter to a new folder below the test's root.
    std::filesystem::path addDrive(char letter, const std::string& folder) {
        const auto target = root_ / folder;
        std::filesystem::create_directories(target);
        std::filesystem::create_directory_symlink(target, prefix() / "dosdevices" /
                                                              std::string{letter, ':'});
        return target;
    }

    // Writes a file below drive C (relative path with '/'), making folders.
    std::filesystem::path put(const std::string& relative, const std::string& content,
                              bool executable = false) const {
        const auto file = driveC() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        if (executable)
            std::filesystem::permissions(file, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add);
        return file;
    }

    // Copies the recording stand-in for a game to a path below drive C.
    std::filesystem::path putRecorder(const std::string& relative) const {
        std::ifstream in(BOLTRIG_TEST_SUPPORT "/record.sh", std::ios::binary);
        std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return put(relative, script, true);
    }

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
};

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool pathExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The lines a recorder wrote, or empty until it has finished.
inline QStringList recordedLines(const std::filesystem::path& record) {
    if (!pathExists(record))
        return {};
    return QString::fromStdString(readAll(record)).split('\n', Qt::SkipEmptyParts);
}

// The arguments a recorder was started with.
inline QStringList recordedArguments(const std::filesystem::path& record) {
    QStringList arguments;
    for (const QString& line : recordedLines(record))
        if (line.startsWith("arg="))
            arguments << line.mid(4);
    return arguments;
}

// What a native engine is given for a response file holding these
// switches: the game's IWAD first, then each switch's words.
inline QStringList engineArguments(const std::filesystem::path& iwad, const QStringList& switches) {
    QStringList arguments{"-iwad", QString::fromStdString(iwad.string())};
    for (const QString& s : switches)
        arguments << s.split(' ', Qt::SkipEmptyParts);
    return arguments;
}

// The bytes of a response file holding these switches: each after fourteen
// spaces, ended by CR LF.
inline std::string responseOf(const QStringList& switches) {
    std::string out;
    for (const QString& s : switches)
        out += std::string(14, ' ') + s.toStdString() + "\r\n";
    return out;
}
