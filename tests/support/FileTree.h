#pragma once

// What a folder holds, to tell whether anything below it changed.

#include "support/TestDrives.h"

#include <QStringList>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

// Every entry below a folder: a file with its content, a link with its
// target (not followed), a folder as "/". What cannot be read is left out.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        std::error_code tec;
        if (it->is_symlink(tec)) {
            entries[it->path().string()] = "-> " + fs::read_symlink(it->path(), tec).string();
            it.disable_recursion_pending();
        } else if (it->is_directory(tec)) {
            entries[it->path().string()] = "/";
        } else if (it->is_regular_file(tec)) {
            entries[it->path().string()] = readAll(it->path());
        }
    }
    return entries;
}

// Everything below a folder, as paths relative to it, sorted.
inline QStringList below(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    QStringList found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        found << QString::fromStdString(fs::relative(it->path(), folder).string());
    found.sort();
    return found;
}
