#pragma once

// A real Doom engine as the program located for a game: a script in its own
// folder on drive C that notes the engine's process id and starts it with
// its output going, line by line, to a log, for a test to read what the
// engine reports, after a first line of the arguments the launcher gave.
// The script names no IWAD, so the launcher gives one.

#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QString>

#include <csignal>
#include <filesystem>
#include <string>

// Where Debian's freedoom package keeps its IWADs.
inline const std::filesystem::path freedoomFolder = "/usr/share/games/doom";

// Where the engines, and DOSBox, keep their settings and saves: a home of
// the test's own. Headless they draw nothing and play no sound; on a
// display of the test's own (played by keyboard) only the sound is left out.
enum class EngineScreen { Headless, OnDisplay };
inline void runEnginesUnder(const QString& home, EngineScreen screen = EngineScreen::Headless) {
    qputenv("HOME", home.toUtf8());
    if (screen == EngineScreen::Headless)
        qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
}

// A tiny PWAD of one lump, which every engine loads.
inline std::string tinyPwad() {
    return wads::pwad({{"BOLTRIG", "abcd"}});
}

struct EngineUnderTest {
    std::filesystem::path folder, log, pid;

    // engine: the engine's path; extra: its own switches for running headless;
    // script: the name of the script, which tells the launcher the engine's
    // family as the engine's own name would; heard: whether what the engine
    // prints goes to the launcher's watch too, as it would unwrapped.
    EngineUnderTest(const TestDrives& drives, const std::string& name, const QString& engine,
                    const QString& extra, const std::string& script = "run", bool heard = false) {
        folder = drives.driveC() / "ENGINES" / name;
        log = drives.root() / (name + ".log");
        pid = drives.root() / (name + ".pid");
        const std::string output =
            heard ? "2>&1 | tee -a '" + log.string() + "'" : ">> '" + log.string() + "' 2>&1";
        drives.put("ENGINES/" + name + "/" + script,
                   "#!/bin/sh\necho $$ > '" + pid.string() + "'\necho \"Arguments: $*\" > '" +
                       log.string() + "'\n" + (heard ? "" : "exec ") + "stdbuf -oL " +
                       engine.toStdString() + " " + extra.toStdString() + " \"$@\" " + output +
                       "\n",
                   true);
    }
    ~EngineUnderTest() {
        if (pathExists(pid))
            ::kill(std::stoi(readAll(pid)), SIGKILL);
    }
    EngineUnderTest(const EngineUnderTest&) = delete;
    EngineUnderTest& operator=(const EngineUnderTest&) = delete;

    // Asks the engine to end, as the system does at shutdown.
    void stop() const {
        if (pathExists(pid))
            ::kill(std::stoi(readAll(pid)), SIGTERM);
    }

    QString output() const { return QString::fromLocal8Bit(readAll(log).c_str()); }
};
