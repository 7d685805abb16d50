// The benchmark's measurements inside the launcher: a real main window on the
// real X display, driven as a player would, each measurement alternating
// with its floor. Prints one line a sample: "<figure> <floor|launcher> <ms>",
// and the peak resident memory at the end.
//   bench_dialogs --rounds N --work DIR --engine PATH --recorder PATH

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/Library.h"
#include "kept/PlayRecord.h"
#include "launch/ExtrasDialog.h"
#include "launch/GamePicture.h"
#include "launch/LaunchDialog.h"
#include "launch/LibraryDialog.h"
#include "launch/WadBrowser.h"
#include "mods/MapDrawing.h"
#include "mods/TitlePicture.h"
#include "plan/WarpList.h"
#include "platform/Host.h"
#include "platform/dos/DosBox.h"
#include "platform/dos/DriveMap.h"
#include "platform/engines/EngineWatch.h"
#include "platform/engines/LevelStats.h"
#include "platform/engines/WadDirectory.h"

#include "MapsPwad.h"
#include "ModPwad.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until done() holds, waking at least every millisecond.
bool waitUntil(const std::function<bool()>& done, double timeoutMs = 30000) {
    QTimer tick;
    tick.start(1);
    const double start = nowMs();
    while (!done()) {
        if (nowMs() - start > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool exposed(QWidget* widget) {
    return widget && widget->windowHandle() && widget->windowHandle()->isExposed();
}

void sample(const char* figure, const char* who, double ms) {
    std::printf("%s %s %.3f\n", figure, who, ms);
    std::fflush(stdout);
}

// A file's text, or empty: a process's /proc entry can vanish while it is
// read, which the stream reports by throwing.
std::string readFile(const fs::path& file) {
    try {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// Whether a DOSBox of this run's is running: one started in a folder below
// the run's own, whoever else runs DOSBox on the machine meanwhile.
bool dosboxRunningIn(const fs::path& folder) {
    DIR* proc = opendir("/proc");
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        const fs::path process = fs::path("/proc") / entry->d_name;
        if (readFile(process / "comm") != "dosbox\n")
            continue;
        std::error_code ec;
        const fs::path cwd = fs::read_symlink(process / "cwd", ec);
        if (!ec && cwd.string().rfind(folder.string(), 0) == 0)
            found = true;
    }
    closedir(proc);
    return found;
}

long statusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

struct Bench {
    fs::path work;
    fs::path driveC;
    fs::path stamp;
    fs::path engine;
    platform::Host host;
    AppState state;
    MainWindow window;

    Bench(const fs::path& work_, const fs::path& engine_, const fs::path& recorder)
        : work(work_), driveC(work_ / "c"), stamp(work_ / "stamp"),
          engine(driveC / "NATIVE" / "engine"), host(prepare(work_, engine_, recorder)),
          window(state, host) {
        qputenv("BOLTRIG_BENCH_STAMP", QByteArray::fromStdString(stamp.string()));
        window.show();
        window.load();
        waitUntil([&] { return exposed(&window); });
    }

    static platform::DriveMap prepare(const fs::path& work, const fs::path& engine,
                                      const fs::path& recorder) {
        const fs::path c = work / "c";
        fs::create_directories(work / "prefix" / "dosdevices");
        fs::create_directories(c / "NATIVE");
        fs::create_directories(c / "DOS");
        fs::create_directories(c / "WADS20K");
        fs::create_directory_symlink(c, work / "prefix" / "dosdevices" / "c:");
        fs::copy_file(engine, c / "NATIVE" / "engine");
        fs::permissions(c / "NATIVE" / "engine", fs::perms::owner_all);
        // The engine is given Doom's IWAD, found beside it.
        std::ofstream(c / "NATIVE" / "DOOM.WAD") << "IWAD";
        fs::copy_file(recorder, c / "DOS" / "GAME.EXE");
        std::ofstream(c / "BoltRig.cfg", std::ios::binary)
            << "C:\\NATIVE\\engine\r\nC:\\DOS\\GAME.EXE\r\nC:\\DEMOS10K\\engine\r\n"
               "C:\\RUNS\\dsda-hexen\r\n"
               "C:\\NATIVE\r\nC:\\DOS\r\nC:\\DEMOS10K\r\nC:\\RUNS\r\n";
        // Hexen as DSDA-Doom, which writes level statistics: it starts in a
        // new folder of the launch's own.
        fs::create_directories(c / "RUNS");
        fs::copy_file(engine, c / "RUNS" / "dsda-hexen");
        fs::permissions(c / "RUNS" / "dsda-hexen", fs::perms::owner_all);
        std::ofstream(c / "RUNS" / "HEXEN.WAD") << "IWAD";
        fs::create_directories(c / "DEMOS10K");
        fs::copy_file(engine, c / "DEMOS10K" / "engine");
        fs::permissions(c / "DEMOS10K" / "engine", fs::perms::owner_all);
        for (int i = 0; i < 10000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "D%05d.LMP", i);
            std::ofstream(c / "DEMOS10K" / name, std::ios::binary) << std::string(64, '\x01');
        }
        for (int slot = 0; slot < 6; ++slot) {
            std::string save = "SAVE " + std::to_string(slot);
            save.resize(24, '\0');
            std::string version = "version 109";
            version.resize(16, '\0');
            save += version + std::string{2, 1, char(slot + 1)} + std::string(100000, '\0');
            std::ofstream(c / "DOS" / ("DOOMSAV" + std::to_string(slot) + ".DSG"), std::ios::binary)
                << save;
        }
        for (int i = 0; i < 200; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "DEMO%03d.LMP", i);
            std::ofstream(c / "DOS" / name, std::ios::binary) << std::string(20000, '\x01');
        }
        for (int i = 0; i < 20000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "MAP%05d.WAD", i);
            std::ofstream(c / "WADS20K" / name);
        }
        // Twenty PWADs of 32 maps each, a map's eleven lumps apiece, and an
        // IWAD of Doom II's that tells nothing (the game's own list stands).
        fs::create_directories(c / "MODS20");
        std::ofstream(c / "NATIVE" / "DOOM2.WAD") << "IWAD";
        const std::string pwad = mapsPwad();
        for (int wad = 0; wad < 20; ++wad) {
            char name[32];
            std::snprintf(name, sizeof name, "MOD%02d.WAD", wad);
            std::ofstream(c / "MODS20" / name, std::ios::binary) << pwad;
        }
        // A mod with its title picture, a map of 2 MB and its text file.
        fs::create_directories(c / "MODS");
        std::ofstream(c / "MODS" / "TROPDYN.WAD", std::ios::binary) << benchMod();
        std::ofstream(c / "MODS" / "TROPDYN.TXT", std::ios::binary)
            << "Title                   : Tropical Dynamite\r\n"
               "Author                  : A. Mapper\r\n";
        return platform::DriveMap(work / "prefix");
    }

    LaunchDialog* dialog(GameId game) { return window.launchForms().launch(game).get(); }

    void pressKey(Qt::Key key) { QTest::keyClick(&window, key); }

    // Brings the main window to the front, as a player's click would, and
    // waits until the window manager has made it active.
    void activate() {
        window.activateWindow();
        waitUntil([&] { return window.isActiveWindow(); }, 5000);
    }

    // Opens a game's dialog with its key and picks "Normal" as a player would.
    LaunchDialog* openNormal(Qt::Key key, GameId game) {
        activate();
        pressKey(key);
        LaunchDialog* d = dialog(game);
        waitUntil([&] { return exposed(d); });
        auto* type = d->findChild<QComboBox*>(QStringLiteral("Combo1"));
        type->setCurrentIndex(type->findText(QStringLiteral("Normal")));
        return d;
    }

    void closeDialog(GameId game) {
        if (LaunchDialog* d = dialog(game))
            d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        waitUntil([&] { return !dialog(game); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The floor of a dialog shown: F12 in a window shows an empty dialog of
    // a size; the milliseconds until it is on screen.
    double emptyDialogShown(QWidget* from, QSize size) {
        QDialog* shown = nullptr;
        QShortcut shortcut(QKeySequence(Qt::Key_F12), from);
        QObject::connect(&shortcut, &QShortcut::activated, [&] {
            shown = new QDialog;
            shown->setFixedSize(size);
            shown->show();
            shown->raise();
            shown->activateWindow();
        });
        const double start = nowMs();
        QTest::keyClick(from, Qt::Key_F12);
        waitUntil([&] { return exposed(shown); });
        const double took = nowMs() - start;
        delete shown;
        return took;
    }

    // F1 to the launch dialog shown; the floor shows an empty dialog of the
    // same size from a key of the same window.
    void dialogShown(bool floor) {
        if (floor) {
            static QSize size;
            if (!size.isValid()) {
                activate();
                pressKey(Qt::Key_F1);
                waitUntil([&] { return exposed(dialog(GameId::Doom)); });
                size = dialog(GameId::Doom)->size();
                closeDialog(GameId::Doom);
            }
            activate();
            sample("dialog", "floor", emptyDialogShown(&window, size));
        } else {
            activate();
            const double start = nowMs();
            pressKey(Qt::Key_F1);
            waitUntil([&] { return exposed(dialog(GameId::Doom)); });
            sample("dialog", "launcher", nowMs() - start);
            closeDialog(GameId::Doom);
        }
        waitUntil([] { return false; }, 50); // let the window manager settle
    }

    // "Extras..." to the Extras dialog shown (made afresh each time, as on
    // its first use); the floor shows an empty dialog of the same size from
    // a key of the launch dialog. Alt+X presses the button as a click does,
    // after Qt's 100 ms press animation, which is left out of both.
    void extrasShownFor(bool floor, Qt::Key key, GameId game, const char* figure) {
        LaunchDialog* d = openNormal(key, game);
        auto& slot = window.launchForms().extras(game);
        if (floor) {
            static std::map<GameId, QSize> sizes;
            QSize& size = sizes[game];
            if (!size.isValid()) {
                size = slot.show().size();
                slot.unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            sample(figure, "floor", emptyDialogShown(d, size));
        } else {
            extrasOpened(d, game, figure, "launcher");
        }
        closeDialog(game);
        waitUntil([] { return false; }, 50); // let the window manager settle
    }
    // "Extras..." clicked to the Extras dialog shown, sampled as who.
    void extrasOpened(LaunchDialog* d, GameId game, const char* figure, const char* who) {
        auto& slot = window.launchForms().extras(game);
        auto* extras = d->findChild<QPushButton*>(QStringLiteral("cmdExtras"));
        const double start = nowMs();
        extras->click();
        waitUntil([&] { return exposed(slot.get()); });
        sample(figure, who, nowMs() - start);
        slot.unload();
    }
    // Heretic, a native engine whose folder holds 10,000 demos (the newest
    // 1,000 listed), against Doom's Extras with none: the real dialog both.
    void extrasWithManyDemosShown(bool floor) {
        const GameId game = floor ? GameId::Doom : GameId::Heretic;
        LaunchDialog* d = openNormal(floor ? Qt::Key_F1 : Qt::Key_F3, game);
        extrasOpened(d, game, "extras10k", floor ? "floor" : "launcher");
        closeDialog(game);
        waitUntil([] { return false; }, 50);
    }
    void extrasShown(bool floor) { extrasShownFor(floor, Qt::Key_F1, GameId::Doom, "extras"); }
    // The same for Doom II, a DOS game whose folder holds a saved game in
    // each of its six slots and 200 demos, all read to fill its rows. Its
    // floor is the same empty dialog, shown from Doom's launch dialog (the
    // two Extras dialogs have one size).
    void extrasWithSavesShown(bool floor) {
        if (floor)
            extrasShownFor(true, Qt::Key_F1, GameId::Doom, "extrasfull");
        else
            extrasShownFor(false, Qt::Key_F2, GameId::Doom2, "extrasfull");
    }

    double engineStartedAfter(double startNs) {
        waitUntil([&] { return fs::exists(stamp); });
        const double started = std::stod(readFile(stamp));
        fs::remove(stamp);
        return (started - startNs) / 1e6;
    }

    static double monotonicNs() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1e9 + now.tv_nsec;
    }

    // "Launch !!!" to the native engine running; the floors start it
    // directly, with QProcess::startDetached and with one posix_spawn.
    void engineRunning(bool floor) {
        if (floor) {
            QProcess process;
            process.setProgram(QString::fromStdString(engine.string()));
            process.setWorkingDirectory(QString::fromStdString(engine.parent_path().string()));
            const double start = monotonicNs();
            process.startDetached();
            sample("engine", "floor", engineStartedAfter(start));

            const std::string program = engine.string();
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            pid_t pid = 0;
            const double spawned = monotonicNs();
            if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
                sample("enginespawn", "floor", engineStartedAfter(spawned));
                ::waitpid(pid, nullptr, 0);
            }
        } else {
            LaunchDialog* d = openNormal(Qt::Key_F1, GameId::Doom);
            auto* launch = d->findChild<QPushButton*>(QStringLiteral("Command2"));
            const double start = monotonicNs();
            launch->click();
            const double ms = engineStartedAfter(start);
            sample("engine", "launcher", ms);
            sample("enginespawn", "launcher", ms);
            closeDialog(GameId::Doom);
        }
    }

    // The same for an engine that writes level statistics (Hexen located as
    // DSDA-Doom): its launch makes a new folder of its own and clears out
    // the oldest; the floor is one posix_spawn of it.
    void engineRunningInItsFolder(bool floor) {
        const fs::path runner = driveC / "RUNS" / "dsda-hexen";
        if (floor) {
            const std::string program = runner.string();
            char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
            pid_t pid = 0;
            const double spawned = monotonicNs();
            if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
                sample("enginerun", "floor", engineStartedAfter(spawned));
                ::waitpid(pid, nullptr, 0);
            }
            return;
        }
        LaunchDialog* d = openNormal(Qt::Key_F4, GameId::Hexen);
        auto* launch = d->findChild<QPushButton*>(QStringLiteral("Command2"));
        const double start = monotonicNs();
        launch->click();
        sample("enginerun", "launcher", engineStartedAfter(start));
        closeDialog(GameId::Hexen);
    }

    // An engine's end as the launch dialog takes it: the statistics of a
    // megawad's 32 maps read from its run folder (the floor reads the same
    // file whole), then the session added to the play record (no floor: a
    // transaction of SQLite's, the database opened and checked first).
    void sessionRecorded(bool floor) {
        const fs::path run = work / "run-ended";
        if (!fs::exists(run)) {
            fs::create_directories(run);
            std::ofstream out(run / platform::LevelStatFileName);
            for (int map = 1; map <= 32; ++map) {
                char line[96];
                std::snprintf(line, sizeof line,
                              "MAP%02d - %d:%02d.%02d (%d:%02d)  K: 40/52  I: "
                              "30/31  S: 2/3\n",
                              map, map % 7, map % 60, map % 100, map, map % 60);
                out << line;
            }
        }
        if (floor) {
            const double start = nowMs();
            std::ifstream in(run / platform::LevelStatFileName, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            sample("sessionend", "floor", nowMs() - start);
            if (text.size() < 32 * 40)
                std::cerr << "bench_dialogs: the statistics were not read\n";
            return;
        }
        PlaySession session;
        session.mod = "freedoom2.wad|bench.wad:1234";
        session.game = GameId::Doom2;
        session.engine = "dsda-doom";
        platform::EngineEnd end;
        end.started = 1000;
        end.seconds = 600;
        end.folder = run;
        const double start = nowMs();
        endSession(session, end, platform::LevelStatsWriting::LevelStat,
                   platform::LevelStatFileName);
        const double read = nowMs();
        addSession(host, session);
        sample("sessionend", "launcher", read - start);
        sample("sessionkept", "launcher", nowMs() - read);
        if (session.levels.size() != 32)
            std::cerr << "bench_dialogs: the statistics were not read\n";
    }

    // The library's 5,000 WADs (every tenth with its text file beside it),
    // made once.
    fs::path libraryFolder() {
        const fs::path folder = driveC / "LIBRARY";
        if (!fs::exists(folder)) {
            fs::create_directories(folder);
            const std::string wad = mapsPwad();
            for (int i = 0; i < 5000; ++i) {
                const std::string name = "L" + std::to_string(i);
                std::ofstream(folder / (name + ".WAD"), std::ios::binary) << wad;
                if (i % 10 == 0)
                    std::ofstream(folder / (name + ".txt"))
                        << "Title                   : Library mod " << i
                        << "\nAuthor                  : A. Mapper\n";
            }
        }
        return folder;
    }

    // The first scan of 5,000 WADs into a library of its own; the floor
    // reads each one's header and lump directory, and each text file.
    void libraryScanned(bool floor) {
        const fs::path folder = libraryFolder();
        if (floor) {
            const double start = nowMs();
            size_t read = 0;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".txt") {
                    std::ifstream in(entry.path(), std::ios::binary);
                    read += std::string(std::istreambuf_iterator<char>(in), {}).size();
                    continue;
                }
                const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
                char header[12];
                if (fd >= 0 && ::pread(fd, header, 12, 0) == 12) {
                    uint32_t count = 0, at = 0;
                    std::memcpy(&count, header + 4, 4);
                    std::memcpy(&at, header + 8, 4);
                    std::vector<char> directory(size_t(count) * 16);
                    read += size_t(::pread(fd, directory.data(), directory.size(), at));
                }
                if (fd >= 0)
                    ::close(fd);
            }
            sample("libscan", "floor", nowMs() - start);
            if (read == 0)
                std::cerr << "bench_dialogs: the library's WADs were not read\n";
            return;
        }
        const fs::path prefix = work / "library-prefix";
        fs::remove_all(prefix);
        fs::create_directories(prefix);
        fs::permissions(prefix, fs::perms::owner_all);
        addLibraryFolder(prefix, folder);
        const double start = nowMs();
        const LibraryScan scan = scanLibrary(prefix, {});
        sample("libscan", "launcher", nowMs() - start);
        if (scan.read != 5000)
            std::cerr << "bench_dialogs: the library read " << scan.read << " WADs\n";
    }

    // The Library window opened over 5,000 rows read before, to its first
    // paint; then one key typed in its search box to the list filtered.
    void libraryOpened(bool floor) {
        if (floor)
            return;
        const fs::path prefix = host.driveMap().prefix();
        static bool scanned = false;
        if (!scanned) {
            addLibraryFolder(prefix, libraryFolder());
            scanLibrary(prefix, {});
            scanned = true;
        }
        const double start = nowMs();
        window.openLibrary();
        LibraryDialog* library = window.library().get();
        waitUntil([&] { return exposed(library); });
        sample("libopen", "launcher", nowMs() - start);
        waitUntil([&] { return !library->scanning(); });
        if (library->rows()->model()->rowCount() != 5000)
            std::cerr << "bench_dialogs: the Library shows " << library->rows()->model()->rowCount()
                      << " rows\n";
        auto* search = library->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        search->clear();
        const double typed = nowMs();
        QTest::keyClick(search, Qt::Key_7);
        const int shown = library->rows()->model()->rowCount();
        sample("libkey", "launcher", nowMs() - typed);
        if (shown == 5000 || shown == 0)
            std::cerr << "bench_dialogs: the search filtered nothing\n";
        window.library().unload();
        waitUntil([] { return false; }, 50);
    }

    // "Launch !!!" to the DOS program running in DOSBox (it writes WAD.TXT
    // last); the floor runs DOSBox directly with the same mounts and command.
    void dosRunning(bool floor) {
        const fs::path done = driveC / "DOS" / "WAD.TXT";
        fs::remove(done);
        double start = 0;
        if (floor) {
            const std::string conf = platform::dosBoxConfiguration(
                {{{'C', driveC}}, "C:\\DOS", "C:\\DOS\\GAME.EXE @Bolt_Rig.cfg", {}});
            const fs::path file = work / "floor.conf";
            std::ofstream(file) << conf;
            QProcess process;
            process.setProgram(QStringLiteral("dosbox"));
            process.setArguments({QStringLiteral("-userconf"), QStringLiteral("-conf"),
                                  QString::fromStdString(file.string())});
            process.setWorkingDirectory(QString::fromStdString((driveC / "DOS").string()));
            process.setStandardInputFile(QProcess::nullDevice());
            start = nowMs();
            process.startDetached();
        } else {
            LaunchDialog* d = openNormal(Qt::Key_F2, GameId::Doom2);
            auto* launch = d->findChild<QPushButton*>(QStringLiteral("Command2"));
            start = nowMs();
            launch->click();
        }
        waitUntil([&] { return fs::exists(done); }, 60000);
        sample("dos", floor ? "floor" : "launcher", nowMs() - start);
        closeDialog(GameId::Doom2);
        waitUntil([&] { return !dosboxRunningIn(work); }, 30000);
    }

    // The Warp list of Doom II filled for twenty PWADs of 32 maps each, as
    // a launch dialog fills it when its Files change (read anew: a host of
    // its own, which has read none of them); the floor is reading the same
    // WADs' lump directories and nothing else.
    void warpsFilled(bool floor) {
        std::vector<std::string> files;
        for (int wad = 0; wad < 20; ++wad)
            files.push_back("C:\\MODS20\\MOD" + std::string(wad < 10 ? "0" : "") +
                            std::to_string(wad) + ".WAD");
        if (floor) {
            const double start = nowMs();
            size_t lumps = 0;
            for (const std::string& file : files)
                lumps += platform::wadLumpNames(host.hostPath(file)).size();
            sample("warps", "floor", nowMs() - start);
            if (lumps != 20 * 32 * 11)
                std::cerr << "bench_dialogs: read " << lumps << " lumps\n";
            return;
        }
        platform::Host fresh(host.driveMap());
        QComboBox box;
        const double start = nowMs();
        const WarpList list = warpList(GameId::Doom2, "", files, "C:\\NATIVE", fresh);
        for (const WarpEntry& entry : list.entries)
            box.addItem(QString::fromStdString(entry.text));
        sample("warps", "launcher", nowMs() - start);
        if (box.count() != 32)
            std::cerr << "bench_dialogs: the Warp list has " << box.count() << " entries\n";
    }

    // F1 to Doom's launch dialog shown with a mod in Files (its title
    // picture, its map beside Warp, its text's title named), against the
    // same with Files empty.
    void dialogWithModShown(bool floor) {
        state.extrasOf(GameId::Doom).Files =
            floor ? std::vector<std::string>{} : std::vector<std::string>{"C:\\MODS\\TROPDYN.WAD"};
        writeExtras(GameId::Doom, state, host);
        activate();
        const double start = nowMs();
        pressKey(Qt::Key_F1);
        waitUntil([&] { return exposed(dialog(GameId::Doom)); });
        sample("dialogmod", floor ? "floor" : "launcher", nowMs() - start);
        closeDialog(GameId::Doom);
        state.extrasOf(GameId::Doom).Files.clear();
        writeExtras(GameId::Doom, state, host);
        waitUntil([] { return false; }, 50);
    }

    // The mod's 320x200 TITLEPIC decoded against its palette; no floor.
    void titlePictureDecoded(bool floor) {
        if (floor)
            return;
        static const std::string lump = benchTitlepic();
        static const std::vector<uint32_t> palette = *firstPalette(benchPalette());
        const double start = nowMs();
        const auto picture = doomPicture(lump, palette);
        sample("titlepic", "launcher", nowMs() - start);
        if (!picture || picture->width != 320)
            std::cerr << "bench_dialogs: the TITLEPIC was not decoded\n";
    }

    // The mod's map of 2 MB read from its WAD, its lines fitted and drawn
    // as beside Warp (192 pixels a side, a 96-pixel square at a scale of 2);
    // no floor.
    void mapDrawn(bool floor) {
        if (floor)
            return;
        const double start = nowMs();
        const auto lumps = platform::readMapLumps(driveC / "MODS" / "TROPDYN.WAD", "E1M1");
        const auto lines =
            lumps ? mapDrawing(lumps->vertexes, lumps->linedefs, false) : std::nullopt;
        const QImage image = lines ? mapImage(*lines, 192, Qt::black) : QImage();
        sample("mapdraw", "launcher", nowMs() - start);
        if (image.isNull() || lumps->linedefs.size() + lumps->vertexes.size() < 2000000)
            std::cerr << "bench_dialogs: the map was not drawn\n";
    }

    // A folder of 20,000 WADs listed in the WAD browser; the floor is
    // "ls -f | sort -f" on the same folder.
    void wadsListed(bool floor) {
        if (floor) {
            QProcess process;
            const QString folder = QString::fromStdString((driveC / "WADS20K").string());
            const double start = nowMs();
            process.start(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("ls -f \"$0\" | sort -f >/dev/null"), folder});
            process.waitForFinished(-1);
            sample("wads", "floor", nowMs() - start);
            return;
        }
        WadBrowser& wad = window.launchForms().wad().show();
        waitUntil([&] { return exposed(&wad); });
        wad.directories()->setPath(QStringLiteral("C:\\"));
        const double start = nowMs();
        wad.directories()->setPath(QStringLiteral("C:\\WADS20K"));
        const double listed = nowMs() - start;
        if (wad.files()->count() != 20000)
            std::cerr << "bench_dialogs: the WAD browser listed " << wad.files()->count()
                      << " files\n";
        sample("wads", "launcher", listed);
        wad.hide();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    int rounds = 15;
    fs::path work, engine, recorder;
    QString only; // one figure alone, to look at it under a profiler
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--rounds")
            rounds = args[i + 1].toInt();
        else if (args[i] == "--work")
            work = args[i + 1].toStdString();
        else if (args[i] == "--engine")
            engine = args[i + 1].toStdString();
        else if (args[i] == "--recorder")
            recorder = args[i + 1].toStdString();
        else if (args[i] == "--only")
            only = args[i + 1];
    }
    if (work.empty() || engine.empty() || recorder.empty() || rounds < 1) {
        std::cerr << "usage: bench_dialogs --rounds N --work DIR --engine PATH --recorder PATH "
                     "[--only FIGURE]\n";
        return 2;
    }
    Bench bench(work, engine, recorder);
    const std::pair<const char*, void (Bench::*)(bool)> figures[] = {
        {"dialog", &Bench::dialogShown},
        {"extras", &Bench::extrasShown},
        {"extrasfull", &Bench::extrasWithSavesShown},
        {"extras10k", &Bench::extrasWithManyDemosShown},
        {"engine", &Bench::engineRunning},
        {"enginerun", &Bench::engineRunningInItsFolder},
        {"sessionend", &Bench::sessionRecorded},
        {"libscan", &Bench::libraryScanned},
        {"libopen", &Bench::libraryOpened},
        {"dos", &Bench::dosRunning},
        {"wads", &Bench::wadsListed},
        {"warps", &Bench::warpsFilled},
        {"dialogmod", &Bench::dialogWithModShown},
        {"titlepic", &Bench::titlePictureDecoded},
        {"mapdraw", &Bench::mapDrawn}};
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, measure] : figures) {
            if (!only.isEmpty() && only != QLatin1String(name))
                continue;
            (bench.*measure)(true);
            (bench.*measure)(false);
        }
    std::printf("peak_rss_kib launcher %ld\n", statusKib("VmHWM:"));
    return 0;
}
