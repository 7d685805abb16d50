// Starting programs for real: a plan carried out as it stands (files
// written, the program started with exactly its arguments, no shell), a
// located path that is one path however many blanks it holds, the switches
// taken from memory while another process keeps replacing the response
// file, a program swapped for a named pipe, and an engine that stops at
// once, told with what it printed.

#include "app/ProgramOptions.h"
#include "launch/LaunchDialog.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/RunningCopy.h"
#include "platform/engines/EngineWatch.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace player;

class ProgramStartTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void carriesOutAPlanAsItStands();
    void aLocatedPathWithABlankIsOneProgram();
    void theEngineGetsWhatWasPickedWhileTheFileIsReplaced();
    void aNamedPipeAtTheProgramsPlaceIsRefusedAtOnce();
    void anEngineThatStopsAtOnceIsTold_data();
    void anEngineThatStopsAtOnceIsTold();
    void lastLinesOfALog_data();
    void lastLinesOfALog();
    void anEngineThatSaysItFailedAndWaitsIsTold();
    void engineLogsAreFewAndBounded();
    void anEngineStartsAsOneChildInASessionOfItsOwn();
    void aProgramThatCannotStartIsToldAtOnce_data();
    void aProgramThatCannotStartIsToldAtOnce();
};

namespace {

// Points the recorder's output at a file of this test and returns it.
fs::path recordInto(const TestDrives& drives) {
    const fs::path record = drives.root() / "record.txt";
    qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
    return record;
}

// Doom with E1M4 and Ultra-Violence.
void launchDoom(ProgramUnderTest& program) {
    program.launchDoom(
        {ui::pickOf(ui::launch::Warp, "E1M4"), ui::pickOf(ui::launch::Skill, "Ultra-Violence")});
}

} // namespace

void ProgramStartTest::carriesOutAPlanAsItStands() {
    TestDrives drives;
    const fs::path record = recordInto(drives);
    const fs::path program = drives.putRecorder("x;y/$(id)/rec");
    drives.put("GAMES/MODEM.CFG", "the player's own\r\n");
    platform::Host host(drives.map());

    platform::LaunchPlan plan;
    plan.responseFile = {"C:\\GAMES\\Bolt_Rig.cfg", drives.driveC() / "GAMES/Bolt_Rig.cfg",
                         "              -warp 1\r\n"};
    plan.newFile = {"C:\\GAMES\\MODEM.CFG", drives.driveC() / "GAMES/MODEM.CFG", "ATZ\r\n"};
    plan.start = platform::LaunchPlan::Start::Program;
    plan.commandLine = "C:\\x;y\\$(id)\\rec @Bolt_Rig.cfg";
    plan.program = program;
    plan.arguments = {";touch", "pwned", "`id`", "a b", "-leading", ""};
    plan.folder = drives.driveC() / "GAMES";
    host.carryOut(plan);

    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    QCOMPARE(recordedLines(record)[0],
             "cwd=" + QString::fromStdString((drives.driveC() / "GAMES").string()));
    QCOMPARE(recordedArguments(record),
             (QStringList{";touch", "pwned", "`id`", "a b", "-leading", ""}));
    QVERIFY(!pathExists(drives.driveC() / "GAMES/pwned"));
    QCOMPARE(readAll(drives.driveC() / "GAMES/Bolt_Rig.cfg"),
             std::string("              -warp 1\r\n"));
    // A file the plan creates only where none is: the player's stays.
    QCOMPARE(readAll(drives.driveC() / "GAMES/MODEM.CFG"), std::string("the player's own\r\n"));

    // A program that cannot be started names the command line and why.
    plan.program = drives.root() / "gone";
    const QString message = failureOf([&] { host.carryOut(plan); });
    QVERIFY2(message.contains("\"C:\\x;y\\$(id)\\rec @Bolt_Rig.cfg\""), qPrintable(message));
}

void ProgramStartTest::aLocatedPathWithABlankIsOneProgram() {
    // C:\GAMES\DOOM is another program, of someone who hoped the path would
    // be split at its blank; the located one is C:\GAMES\DOOM ENGINES\ENGINE.
    ProgramUnderTest program;
    const fs::path record = recordInto(program.drives);
    const fs::path shortRan = program.drives.root() / "short-ran";
    program.drives.put("GAMES/DOOM", "#!/bin/sh\ntouch '" + shortRan.string() + "'\n", true);
    program.drives.putRecorder("GAMES/DOOM ENGINES/ENGINE");
    program.drives.put("BoltRig.cfg", "C:\\GAMES\\DOOM ENGINES\\ENGINE\r\n \r\n \r\n \r\n"
                                      "C:\\GAMES\\DOOM ENGINES\r\n \r\n \r\n \r\n");
    program.start();
    launchDoom(program);
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    QCOMPARE(recordedLines(record)[1],
             "program=" + QString::fromStdString(
                              (program.drives.driveC() / "GAMES/DOOM ENGINES/ENGINE").string()));
    // One program was started, the one the whole path names.
    QCOMPARE(program.host.programsStarted(), 1);
    QVERIFY(!pathExists(shortRan));
}

void ProgramStartTest::theEngineGetsWhatWasPickedWhileTheFileIsReplaced() {
    // Another process renames a file of its own over Bolt_Rig.cfg as fast as
    // it can; the engine's switches come from what was picked, every time.
    ProgramUnderTest program;
    const fs::path record = recordInto(program.drives);
    program.drives.putRecorder("GAMES/DOOM/engine");
    program.locateDoomIn("GAMES\\DOOM", "engine");
    const fs::path folder = program.drives.driveC() / "GAMES/DOOM";
    QProcess replacer;
    replacer.setWorkingDirectory(QString::fromStdString(folder.string()));
    replacer.start("sh", {"-c", "while :; do printf '               -statdump notes.txt\\r\\n' "
                                "> planted; mv -f planted Bolt_Rig.cfg; done"});
    QVERIFY(replacer.waitForStarted());
    program.start();

    const QStringList expected =
        engineArguments(program.drives.iwads() / "DOOM.WAD", {" -warp 1 4", " -skill 4"});
    for (int launch = 0; launch < 200; ++launch) {
        fs::remove(record);
        launchDoom(program);
        QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
        QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
        QCOMPARE(recordedArguments(record), expected);
    }
    replacer.kill();
    replacer.waitForFinished();
}

void ProgramStartTest::aNamedPipeAtTheProgramsPlaceIsRefusedAtOnce() {
    ProgramUnderTest program;
    const fs::path record = recordInto(program.drives);
    const fs::path engine = program.drives.putRecorder("GAMES/DOOM/engine");
    program.locateDoomIn("GAMES\\DOOM", "engine");
    program.start();
    // A later start of the program hands its request to this one.
    platform::RunningCopy copy(
        platform::runningCopySocket(program.host.privateFolder(), program.drives.prefix()));
    QCOMPARE(int(copy.claim("open")), int(platform::RunningCopy::Outcome::First));
    QByteArray handed;
    connect(&copy, &platform::RunningCopy::requested, this,
            [&handed](const QByteArray& request) { handed = request; });

    // The engine runs once, then is swapped for a named pipe; the launcher
    // says so at once, and then as the program is located from the start.
    launchDoom(program);
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    for (int round = 0; round < 2; ++round) {
        fs::remove(engine);
        QCOMPARE(::mkfifo(engine.c_str(), 0700), 0);
        if (round == 1) {
            program.window.reset();
            program.start();
        }
        QElapsedTimer timer;
        timer.start();
        launchDoom(program);
        QTRY_VERIFY_WITH_TIMEOUT(failureMessage(), 2000);
        QVERIFY(timer.elapsed() < 2000);
        const QString text = failureMessage()->text();
        QVERIFY2(text.contains("C:\\GAMES\\DOOM\\engine is a named pipe (FIFO)"), qPrintable(text));
        QCOMPARE(visibleFailureMessages(), 1);
        closeFailureMessages();
        QVERIFY(program.dialog(GameId::Doom)); // the dialog stays, with its choices
        program.dialog(GameId::Doom)->unload();
        fs::remove(engine);
        program.drives.putRecorder("GAMES/DOOM/engine");
    }

    // The launcher keeps answering: a second start is handed over.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BOLTRIG_PREFIX", QString::fromStdString(program.drives.prefix().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(BOLTRIG_PROGRAM), {"--game", "doom2"});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(handed, runningCopyRequest(GameId::Doom2));
}

void ProgramStartTest::anEngineThatStopsAtOnceIsTold_data() {
    QTest::addColumn<QString>("script");   // the engine stand-in's body
    QTest::addColumn<QStringList>("told"); // in the one message; empty: no message
    QTest::newRow("a failure status, with what it printed")
        << "echo 'W_Init: adding it'\necho 'Unknown command line option -warp' >&2\nexit 1"
        << QStringList{"Doom stopped at once", "ended with status 1",
                       "W_Init: adding it\nUnknown command line option -warp"};
    QTest::newRow("a crash") << "kill -SEGV $$"
                             << QStringList{"crashed (signal 11)", "It printed nothing"};
    QTest::newRow("ended by another process, as at shutdown") << "kill -TERM $$" << QStringList{};
    QTest::newRow("a normal end at once") << "exit 0" << QStringList{};
    QTest::newRow("an engine that runs on") << "sleep 10" << QStringList{};
    // Its output closed at once, its failure after the watch: no news.
    QTest::newRow("a failure after the watch, its output elsewhere")
        << "exec >/dev/null 2>&1\nsleep 3.5\nexit 1" << QStringList{};
}

void ProgramStartTest::anEngineThatStopsAtOnceIsTold() {
    QFETCH(QString, script);
    QFETCH(QStringList, told);
    ProgramUnderTest program;
    const fs::path engine =
        program.drives.put("GAMES/DOOM/engine", "#!/bin/sh\n" + script.toStdString() + "\n", true);
    program.locateDoomIn("GAMES\\DOOM", "engine");
    program.start();
    QElapsedTimer clock;
    clock.start();
    program.launchDoom();
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(program.host.programsStarted(), 1);
    if (told.isEmpty()) {
        // Nothing is said over the whole watch, nor after it.
        QTest::qWait(int(platform::engineWatchTime.count()) + 1000);
        QCOMPARE(visibleFailureMessages(), 0);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(failureMessage(), 10000);
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const QString& words : told)
        QVERIFY2(text.contains(words), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(engine.string())), qPrintable(text));
    // The window was never held up while the engine was watched.
    QVERIFY(clock.elapsed() < 10000);
    // Told after the dialog has gone: in front of the main window.
    QCOMPARE(failureMessage()->parentWidget(), program.window.get());
}

void ProgramStartTest::lastLinesOfALog_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QTest::newRow("empty") << QByteArray() << 5 << "";
    QTest::newRow("fewer lines than asked") << QByteArray("a\nb\n") << 5 << "a\nb";
    QTest::newRow("the last of many") << QByteArray("1\n2\n3\n4\n") << 2 << "3\n4";
    QTest::newRow("no line break at the end") << QByteArray("1\n2\n3") << 2 << "2\n3";
    QTest::newRow("CR LF") << QByteArray("1\r\n2\r\n") << 1 << "2";
    QTest::newRow("only the file's last 4 KiB") << QByteArray(8000, 'x') + "\nend\n"
                                                << 5 << QString(4096 - 5, 'x') + "\nend";
}

void ProgramStartTest::lastLinesOfALog() {
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    QFETCH(QString, last);
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "engine.log";
    QFile out(QString::fromStdString(file.string()));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    QCOMPARE(QString::fromStdString(platform::lastLinesOf(file, count)), last);
    QCOMPARE(platform::lastLinesOf(fs::path(dir.path().toStdString()) / "none", 3), "");
}

namespace {

// Starts a shell script watched for words, and returns what the watch said
// within ten seconds (nothing when it said nothing).
std::optional<platform::EarlyStop> watchScript(const fs::path& folder, const std::string& script,
                                               const std::vector<std::string>& words,
                                               const fs::path& log) {
    const fs::path program = folder / "engine";
    std::ofstream(program) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(program, fs::perms::owner_all);
    QObject owner;
    std::optional<platform::EarlyStop> said;
    platform::startWatched(
        program, {}, folder, log, &owner, [&](const platform::EarlyStop& stop) { said = stop; },
        words);
    QElapsedTimer waited;
    waited.start();
    while (!said && waited.elapsed() < platform::engineWatchTime.count() + 2000)
        QTest::qWait(50);
    return said;
}

} // namespace

void ProgramStartTest::anEngineThatSaysItFailedAndWaitsIsTold() {
    // As Chocolate Doom does when another program holds its port: it says
    // so, then waits in an error window of its own.
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const auto said = watchScript(folder,
                                  "echo $$ > engine.pid\n"
                                  "echo 'NET_Init: Init network subsystem.'\n"
                                  "echo 'NET_SDL_InitServer: Unable to bind to port 2342'\n"
                                  "exec sleep 30",
                                  {"Unable to bind to port"}, folder / "engine.log");
    QVERIFY(said);
    QCOMPARE(said->failureLine, "NET_SDL_InitServer: Unable to bind to port 2342");
    QCOMPARE(said->status, 0);
    QVERIFY(said->lastLines.find("NET_Init") != std::string::npos);
    // The engine waits on: it is ended by its own process id, which it wrote.
    std::ifstream pidFile(folder / "engine.pid");
    pid_t waiting = 0;
    QVERIFY(pidFile >> waiting);
    QVERIFY(waiting > 1);
    ::kill(waiting, SIGTERM);
    // The same words printed after the watch are not news.
    QVERIFY(!watchScript(folder, "sleep 4; echo 'Unable to bind to port 1'; sleep 1",
                         {"Unable to bind to port"}, folder / "later.log"));
}

void ProgramStartTest::engineLogsAreFewAndBounded() {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // An engine that prints far more than a log keeps: the rest is dropped,
    // and the engine is not stopped for it.
    const fs::path log = folder / "engine.log";
    QVERIFY(!watchScript(folder,
                         "head -c 3000000 /dev/zero | tr '\\0' x; echo; echo done > '" +
                             (folder / "finished").string() + "'",
                         {}, log));
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(folder / "finished"), 10000);
    QTRY_COMPARE(fs::file_size(log), uintmax_t(platform::maxEngineLogSize));

    // Only the last few logs are kept.
    for (int i = 0; i < 8; ++i) {
        std::ofstream(folder / ("engine-1-" + std::to_string(i) + ".log")) << i;
        fs::last_write_time(folder / ("engine-1-" + std::to_string(i) + ".log"),
                            fs::file_time_type::clock::now() - std::chrono::hours(10 - i));
    }
    const fs::path next = platform::newEngineLog(folder);
    std::ofstream(next) << "new";
    int logs = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        logs += entry.path().filename().string().rfind("engine-", 0) == 0;
    QCOMPARE(logs, platform::keptEngineLogs);
    QVERIFY(pathExists(folder / "engine-1-7.log")); // the newest stay
    QVERIFY(!pathExists(folder / "engine-1-0.log"));
}

namespace {

// The fields of a process's /proc/PID/stat after its name: state, parent,
// process group and session; empty when there is no such process.
QStringList processFields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return {};
    return QString::fromStdString(line.substr(line.rfind(')') + 2)).split(' ').mid(0, 4);
}

} // namespace

void ProgramStartTest::anEngineStartsAsOneChildInASessionOfItsOwn() {
    // Started by one spawn: the engine is the launcher's own child, in a
    // session and process group of its own, so that it outlives the
    // launcher and no signal to the launcher's group reaches it. It is
    // reaped when it ends, and its output goes on reaching the log after
    // its watch (and its owner) are gone.
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    const fs::path program = folder / "engine";
    // Each wait of its ends by itself after 20 s: a test that fails leaves
    // nothing running.
    std::ofstream(program)
        << "#!/bin/sh\n"
           "echo $$ > pid.tmp && mv pid.tmp pid\n"
           "i=0; while [ ! -e go ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
           "echo 'later line'\n"
           "i=0; while [ ! -e end ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n";
    fs::permissions(program, fs::perms::owner_all);
    auto owner = std::make_unique<QObject>();
    bool told = false;
    platform::startWatched(program, {}, folder, folder / "engine.log", owner.get(),
                           [&](const platform::EarlyStop&) { told = true; });
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(folder / "pid"), 10000);
    pid_t engine = 0;
    QVERIFY(std::ifstream(folder / "pid") >> engine);
    const QStringList fields = processFields(engine);
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[1], QString::number(::getpid())); // its parent: the launcher
    QCOMPARE(fields[2], QString::number(engine));     // its own process group
    QCOMPARE(fields[3], QString::number(engine));     // and session
    // Its relay, the launcher's other child, holds none of the launcher's
    // descriptors: its standard ones lead nowhere (a program waiting for
    // the launcher's output to end is not kept waiting by it), and it has
    // but the engine's output, the log and the report besides.
    // (It is known by the engine's log among its descriptors.)
    std::optional<fs::path> relayFds;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) {
            const fs::path fds = "/proc/" + std::to_string(child) + "/fd";
            std::error_code ec;
            for (const auto& fd : fs::directory_iterator(fds, ec))
                if (fs::read_symlink(fd.path(), ec) == folder / "engine.log")
                    relayFds = fds;
        }
    }
    QVERIFY(relayFds);
    // What it holds, once it has set itself up (it does so after the fork).
    auto held = [&] {
        QStringList fds;
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator(*relayFds, ec))
            if (std::stoi(fd.path().filename().string()) < 3)
                fds << QString::fromStdString(fs::read_symlink(fd.path(), ec).string());
            else
                fds << "own";
        fds.sort();
        return fds.join(' ');
    };
    QTRY_COMPARE_WITH_TIMEOUT(held(), "/dev/null /dev/null /dev/null own own own", 10000);

    // Past its watch, and with its owner gone, what it prints is logged.
    QTest::qWait(int(platform::engineWatchTime.count()) + 200);
    owner.reset();
    std::ofstream(folder / "go") << "";
    QTRY_VERIFY_WITH_TIMEOUT(readAll(folder / "engine.log").find("later line") != std::string::npos,
                             10000);
    std::ofstream(folder / "end") << "";
    // It ends (a zombie now, its watch gone: the launcher reaps it on exit).
    QTRY_VERIFY_WITH_TIMEOUT(processFields(engine).value(0, "Z") == "Z", 10000);
    QVERIFY(!told);

    // With its watch kept, an engine that ends is reaped: no zombie stays.
    QObject keeper;
    fs::remove(folder / "pid");
    platform::startWatched(program, {}, folder, folder / "second.log", &keeper,
                           [](const platform::EarlyStop&) {});
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(folder / "pid"), 10000);
    pid_t second = 0;
    QVERIFY(std::ifstream(folder / "pid") >> second);
    QVERIFY(second != engine);
    QTRY_VERIFY_WITH_TIMEOUT(processFields(second).isEmpty(), 10000);
}

void ProgramStartTest::aProgramThatCannotStartIsToldAtOnce_data() {
    QTest::addColumn<QString>("script"); // the program's bytes; empty: no program there
    QTest::addColumn<QString>("folder"); // the folder it starts in, below the test's
    QTest::addColumn<QString>("told");
    QTest::newRow("an interpreter that is not there") << "#!/no/such/interpreter\n"
                                                      << "."
                                                      << "No such file or directory";
    QTest::newRow("a folder that is gone") << "#!/bin/sh\n"
                                           << "gone"
                                           << "No such file or directory";
    QTest::newRow("no program there") << ""
                                      << "."
                                      << "No such file or directory";
}

void ProgramStartTest::aProgramThatCannotStartIsToldAtOnce() {
    QFETCH(QString, script);
    QFETCH(QString, folder);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path program = root / "engine";
    if (!script.isEmpty()) {
        std::ofstream(program) << script.toStdString();
        fs::permissions(program, fs::perms::owner_all);
    }
    QObject owner;
    const QString refused = failureOf([&] {
        platform::startWatched(program, {}, root / folder.toStdString(), root / "engine.log",
                               &owner, [](const platform::EarlyStop&) {});
    });
    QVERIFY2(refused.contains(told), qPrintable(refused));
    // Nothing was left running, nor waiting to be reaped.
    QTest::qWait(100);
    QVERIFY(owner.children().isEmpty());
}

QTEST_MAIN(ProgramStartTest)
#include "support/WidgetNames.h"
#include "tst_programstart.moc"
