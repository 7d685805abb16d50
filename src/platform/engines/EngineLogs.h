#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The logs of what started engines print, in the launcher's private folder.
namespace platform {

// The most of what an engine prints that its log keeps: the rest is read
// and dropped, so that an engine that prints on and on fills no disk.
inline constexpr std::size_t maxEngineLogSize = 1024 * 1024;

// How many engine logs are kept: a new one removes the oldest beyond these.
inline constexpr int keptEngineLogs = 5;

// A new engine log's place in folder ("engine-<pid>-<n>.log"), after the
// oldest logs there are removed so that keptEngineLogs remain with it.
std::filesystem::path newEngineLog(const std::filesystem::path& folder);

// The last lines of a file, at most count of them and of the file's last
// 4 KiB, without an ending line break; empty for a file that cannot be read.
std::string lastLinesOf(const std::filesystem::path& file, int count);

// The line of a log that holds word, from the part of the log kept; empty
// when none does or the log cannot be read.
std::string logLineWith(const std::filesystem::path& log, const std::string& word);

} // namespace platform
