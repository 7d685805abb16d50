#pragma once

#include "platform/engines/EngineLogs.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace platform {

// How long a started engine is watched: an engine that ends with a failure
// within this time stopped at once (a switch it refuses, an IWAD or WAD it
// cannot read).
inline constexpr std::chrono::milliseconds engineWatchTime{3000};

// What a watched engine left when it stopped at once: its exit status, or
// the signal of the crash that ended it, or the line it printed that means
// it failed although it runs on (in an error window of its own); and the
// last lines it printed.
struct EarlyStop {
    int status = 0;
    int crashSignal = 0;     // SIGSEGV, SIGABRT and their kin; 0 when it exited
    std::string failureLine; // the line that holds one of the failure words
    std::string lastLines;
};

// How a watched engine ended: when it was started (seconds since 1970)
// and how many seconds it ran, its exit status, or the signal that ended
// it (0: it exited); and the folder it ran in.
struct EngineEnd {
    std::int64_t started = 0;
    std::int64_t seconds = 0;
    int status = 0;
    int signal = 0;
    std::filesystem::path folder;
};

// Starts a program with one posix_spawn, in a session of its own (so that
// it outlives the launcher and no signal to the launcher's group reaches
// it), and watches it from the event loop through a pidfd, reaping it when
// it ends. What it prints goes through a small relay process, forked once
// the program runs and in a session of its own too, to log (created, the
// player's alone), at most maxEngineLogSize of it; the program never waits
// on its output, and it outlives the launcher. When it ends with a failure
// status or crashes within engineWatchTime (not when another process ends
// it, as a kill or a shutdown does), or prints a line holding one of
// failureWords within it, stopped is called on the thread that called
// this, later, from its event loop, once what it printed is in the log;
// when it runs on or ends with status 0, nothing is called. A program that
// cannot be started at all (no such file, no interpreter, a folder that is
// gone) is a Failure thrown at once, naming why. The watch belongs to
// owner: once owner is gone, nothing is called. environment, when not
// empty, is the program's whole environment ("NAME=value"); otherwise it
// has the launcher's. ended, when given, is called from the event loop
// whenever the engine ends, early or late, while owner lives.
void startWatched(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& folder, const std::filesystem::path& log,
                  QObject* owner, std::function<void(const EarlyStop&)> stopped,
                  const std::vector<std::string>& failureWords = {},
                  const std::vector<std::string>& environment = {},
                  std::function<void(const EngineEnd&)> ended = {});

} // namespace platform
