// A mod player's launch with Debian's engines and the real program: Warp
// left empty starts the first map the mod adds, an engine picked for one
// launch runs instead of the located one, a compatibility level picked is
// the engine's, the plan --print-plan prints is the one the dialog carries
// out, and the command Copy gives runs the same words through a shell.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "plan/LaunchPlanner.h"
#include "support/DemoRun.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/PrinterRun.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

bool installed(const char* engine) {
    return pathExists(engine) && pathExists(freedoomFolder / "freedoom1.wad") &&
           pathExists(freedoomFolder / "freedoom2.wad");
}

// The program with a game located as a real engine in C:\ENGINES\<name>,
// with only the machine's own IWADs.
struct Program : ProgramUnderTest {
    Program() { qunsetenv("DOOMWADDIR"); }
    void locate(GameId game, const EngineUnderTest& engine, const std::string& script) {
        ProgramUnderTest::locate(game, "ENGINES\\" + engine.folder.filename().string(), script);
    }
    ExtrasDialog* extras(LaunchDialog* d, GameId game) {
        click(d->findChild<QPushButton*>(ui::launch::Extras));
        return window->launchForms().extras(game).get();
    }
};

// The entry of a box whose text begins with prefix.
QString entryStarting(QComboBox* box, const QString& prefix) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(prefix))
            return box->itemText(i);
    return {};
}

// What --print-plan printed, taken apart: the program, its arguments, the
// folder, and the response file's bytes.
struct PrintedPlan {
    QString program, folder, responseFile;
    QStringList arguments;
    std::string responseBytes;

    explicit PrintedPlan(const QByteArray& printed) {
        const qsizetype response = printed.indexOf("Response file: ");
        const qsizetype bytes = printed.indexOf('\n', response) + 1;
        responseBytes = printed.mid(bytes).toStdString();
        responseFile = QString::fromUtf8(printed.mid(response + 15, bytes - response - 16));
        for (const QString& line : QString::fromUtf8(printed.left(response)).split('\n')) {
            if (line.startsWith("Program: "))
                program = line.mid(9);
            else if (line.startsWith("Argument: "))
                arguments << line.mid(10);
            else if (line.startsWith("Folder: "))
                folder = line.mid(8);
        }
    }
};

// The real program's --print-plan over a test's prefix.
QByteArray printPlan(const TestDrives& drives, const QStringList& arguments, int* status) {
    const PrinterRun run = runPrinter(QStringLiteral(BOLTRIG_PROGRAM), drives,
                                      QStringList{"--print-plan"} + arguments);
    [&] { QVERIFY(run.status >= 0); }();
    *status = run.status;
    return run.out;
}

} // namespace

class ModLaunchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void anEmptyWarpStartsTheFirstMapTheModAdds();
    void freedoomsNamesAreListedAndAKeptTextStillWarps();
    void anEnginePickedForOneLaunchRunsInstead();
    void chocolateDoomEmulatesTheVersionPicked();
    void woofRecordsAtTheLevelOfTheRow();
    void woofStartsAtTheLevelTheModAsksFor();
    void woofTakesAPistolStart();
    void printPlanPrintsWhatTheDialogStarts();
    void printPlanOfADosGame();
    void theCopiedCommandRunsTheSameWords();

private:
    QTemporaryDir home_;
};

void ModLaunchTest::initTestCase() {
    runEnginesUnder(home_.path());
}

void ModLaunchTest::anEmptyWarpStartsTheFirstMapTheModAdds() {
    // A Master Levels WAD: one map, at MAP25. Crispy Doom says which map it
    // set up.
    if (!installed("/usr/games/crispy-doom"))
        QSKIP("crispy-doom or freedoom is not installed");
    Program program;
    program.drives.put("MODS/BLACKTWR.WAD",
                       wads::mapAs(freedoomFolder / "freedoom2.wad", "MAP02", "MAP25"));
    const EngineUnderTest running(program.drives, "C", "/usr/games/crispy-doom", "-nogui",
                                  "crispy-doom");
    program.locate(GameId::Doom2, running, "crispy-doom");
    program.state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\BLACKTWR.WAD"};
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    // The Warp box lists the mod's map where the IWAD's stood.
    auto* warp = d->findChild<QComboBox*>(ui::launch::Warp);
    QCOMPARE(entryStarting(warp, "25"), "25  (BLACKTWR.WAD)");
    // A map the mod leaves as it was has the IWAD's name: Freedoom's own.
    QCOMPARE(entryStarting(warp, "24"), "24  Tertiary Loading Bay");
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("P_SetupLevel: MAP25"),
                              qPrintable(running.output()), 60000);
}

void ModLaunchTest::freedoomsNamesAreListedAndAKeptTextStillWarps() {
    // With no mod, Warp says the names Freedoom gives its maps; a text of
    // the game's own list, as a preset or the last launch kept it, still
    // starts its map.
    if (!installed("/usr/games/crispy-doom"))
        QSKIP("crispy-doom or freedoom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "C", "/usr/games/crispy-doom", "-nogui",
                                  "crispy-doom");
    program.locate(GameId::Doom2, running, "crispy-doom");
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    auto* warp = d->findChild<QComboBox*>(ui::launch::Warp);
    QCOMPARE(entryStarting(warp, "4 "), "4   Containment Bay");
    QCOMPARE(warp->findText("4   The Focus"), -1);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    type(warp, "4   The Focus");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("P_SetupLevel: MAP04"),
                              qPrintable(running.output()), 60000);
}

void ModLaunchTest::anEnginePickedForOneLaunchRunsInstead() {
    // Doom II located as Crispy Doom; Chocolate Doom on the system, picked
    // in Extras' Engine row: it runs, and Setup's location file is as it was.
    if (!installed("/usr/games/crispy-doom") || !installed("/usr/games/chocolate-doom"))
        QSKIP("the engines or freedoom are not installed");
    Program program;
    const EngineUnderTest crispy(program.drives, "C", "/usr/games/crispy-doom", "-nogui",
                                 "crispy-doom");
    const EngineUnderTest chocolate(program.drives, "H", "/usr/games/chocolate-doom", "-nogui",
                                    "chocolate-doom");
    program.locate(GameId::Doom2, crispy, "crispy-doom");
    program.host.setSystemEngineFolders({chocolate.folder});
    const std::string locations = readAll(program.drives.driveC() / "BoltRig.cfg");
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    ExtrasDialog* extras = program.extras(d, GameId::Doom2);
    QVERIFY(extras);
    auto* engine = extras->findChild<QComboBox*>(ui::extras::Engine);
    QCOMPARE(engine->itemText(0), "As located in Setup (taken for Crispy Doom)");
    const QString picked = entryStarting(engine, "Chocolate Doom (C:\\ENGINES\\H\\chocolate-doom)");
    QVERIFY2(!picked.isEmpty(), qPrintable(engine->itemText(1)));
    pick(engine, picked);
    // Its levels are Chocolate Doom's.
    QVERIFY(!entryStarting(extras->findChild<QComboBox*>(ui::extras::Compatibility), "Final Doom")
                 .isEmpty());
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(chocolate.output().contains("startskill"),
                              qPrintable(chocolate.output()), 60000);
    QVERIFY(chocolate.output().contains("Chocolate Doom"));
    QVERIFY(crispy.output().isEmpty());
    QCOMPARE(readAll(program.drives.driveC() / "BoltRig.cfg"), locations);
    // Remembered for the game, the next launch too.
    QVERIFY(readAll(program.drives.prefix() / ExtrasFileName)
                .find("engine=C:\\ENGINES\\H\\chocolate-doom") != std::string::npos);
}

void ModLaunchTest::chocolateDoomEmulatesTheVersionPicked() {
    if (!installed("/usr/games/chocolate-doom"))
        QSKIP("chocolate-doom or freedoom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "H", "/usr/games/chocolate-doom", "-nogui",
                                  "chocolate-doom");
    program.locate(GameId::Doom, running, "chocolate-doom");
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.extras(d, GameId::Doom);
    pick(extras->findChild<QComboBox*>(ui::extras::Compatibility), "The Ultimate Doom (ultimate)");
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(
        running.output().contains("Emulating the behavior of the 'Ultimate Doom' executable"),
        qPrintable(running.output()), 60000);
    QVERIFY(running.output().contains("-gameversion ultimate"));
}

void ModLaunchTest::woofRecordsAtTheLevelOfTheRow() {
    // The level picked in the row, vanilla, is the one a recording needs:
    // given once, and the demo says it is vanilla's (version 109).
    if (!installed("/usr/games/woof") || !installed("/usr/games/chocolate-doom"))
        QSKIP("woof, chocolate-doom or freedoom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "W", "/usr/games/woof", "", "woof");
    program.locate(GameId::Doom2, running, "woof");
    program.state.extrasOf(GameId::Doom2).Compatibility = "vanilla";
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    recordMap02(program, "ROW1");
    QTRY_VERIFY_WITH_TIMEOUT(running.output().contains("freedoom2.wad"), 30000);
    QCOMPARE(running.output().count("-complevel vanilla"), 1);
    QTest::qWait(4000);
    running.stop();
    const fs::path demo = running.folder / "ROW1.lmp";
    QTRY_VERIFY2_WITH_TIMEOUT(pathExists(demo) && fs::file_size(demo) >= 13,
                              qPrintable(running.output()), 60000);
    checkMap02Demo(demo);
}

void ModLaunchTest::woofStartsAtTheLevelTheModAsksFor() {
    // A mod whose COMPLVL lump asks for Boom, Compatibility at the engine's
    // default: Woof! is started at boom, once, and plays the mod's map.
    // (Woof! prints nothing of its level: its arguments say it.)
    if (!installed("/usr/games/woof"))
        QSKIP("woof or freedoom is not installed");
    Program program;
    program.drives.put("MODS/BOOMY.WAD",
                       wads::mapAs(freedoomFolder / "freedoom2.wad", "MAP02", "MAP01"));
    program.drives.put("MODS/LEVEL.WAD", wads::pwad({{"COMPLVL", "boom\n"}}));
    const EngineUnderTest running(program.drives, "W", "/usr/games/woof", "", "woof");
    program.locate(GameId::Doom2, running, "woof");
    program.state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\BOOMY.WAD", "C:\\MODS\\LEVEL.WAD"};
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("LEVEL.WAD"), qPrintable(running.output()),
                              30000);
    QCOMPARE(running.output().count("-complevel boom"), 1);
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("startmap: 1"),
                              qPrintable(running.output()), 30000);
    running.stop();
}

void ModLaunchTest::woofTakesAPistolStart() {
    // Pistol Start ticked: Woof!, which stops at once on a switch it does
    // not know, is given -pistolstart and plays.
    if (!installed("/usr/games/woof"))
        QSKIP("woof or freedoom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "W", "/usr/games/woof", "", "woof");
    program.locate(GameId::Doom2, running, "woof");
    program.state.extrasOf(GameId::Doom2).PistolStart = true;
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("startmap: 1"),
                              qPrintable(running.output()), 30000);
    QCOMPARE(running.output().count("-pistolstart"), 1);
    QVERIFY(!running.output().contains("not recognized"));
    running.stop();
}

void ModLaunchTest::printPlanPrintsWhatTheDialogStarts() {
    // A recording engine, a mod, More Switches and a last launch kept:
    // --print-plan, then the same launch from the dialog's Last Launch.
    RecordingProgram program;
    program.locateRecordingDoom();
    program.drives.put("MODS/MAPS.WAD", wads::pwadOf({"E2M4", "THINGS"}));
    program.state.extrasOf(GameId::Doom).Files = {"C:\\MODS\\MAPS.WAD"};
    program.state.extrasOf(GameId::Doom).MoreSwitches = "-nosound -nomusic";
    writeExtras(GameId::Doom, program.state, program.host);
    program.drives.put("../prefix/last-launch.ini",
                       "[doom]\r\ngametype=Normal\r\nskill=Ultra-Violence\r\nwarp=E1M3\r\n"
                       "fast=ON\r\nturbo=\r\nmonsters=\r\nwad=\r\n");
    int status = -1;
    const QByteArray printed = printPlan(program.drives, {"--game", "doom"}, &status);
    QCOMPARE(status, 0);
    const PrintedPlan plan(printed);
    QCOMPARE(plan.program,
             QString::fromStdString((program.drives.driveC() / "GAMES/DOOM/engine").string()));
    // Nothing was written or started, not even the private folder made.
    QVERIFY(!pathExists(program.record));
    QVERIFY(!pathExists(program.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg"));
    QVERIFY(!pathExists(program.drives.root() / "runtime/boltrig"));

    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::LastLaunch));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    const QStringList seen = program.waitForStart();
    QCOMPARE(program.argumentsSeen(), plan.arguments);
    QCOMPARE(seen[0], "cwd=" + plan.folder);
    QCOMPARE(plan.arguments.mid(plan.arguments.size() - 2), QStringList({"-nosound", "-nomusic"}));
    QCOMPARE(readAll(plan.responseFile.toStdString()), plan.responseBytes);

    // A refusal is printed, with status 1; no game named, status 2.
    program.state.extrasOf(GameId::Doom).MoreSwitches = "-skill 5";
    writeExtras(GameId::Doom, program.state, program.host);
    const QByteArray refused = printPlan(program.drives, {"--game", "doom"}, &status);
    QCOMPARE(status, 1);
    QVERIFY2(refused.startsWith("Refused: More Switches holds -skill"), refused.constData());
    printPlan(program.drives, {}, &status);
    QCOMPARE(status, 2);
}

void ModLaunchTest::printPlanOfADosGame() {
    // DOOM.EXE in DOSBox: the same response file bytes, DOSBox's program.
    ProgramUnderTest program;
    program.drives.put("GAMES/DOOM/DOOM.EXE", "MZ a DOS game");
    program.drives.put("WADS/A.WAD", wads::pwadOf({"E1M1", "THINGS"}));
    program.locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
    program.state.extrasOf(GameId::Doom).Files = {"C:\\WADS\\A.WAD"};
    program.state.extrasOf(GameId::Doom).MoreSwitches = "-devparm";
    writeExtras(GameId::Doom, program.state, program.host);
    int status = -1;
    const QByteArray printed = printPlan(program.drives, {"--game", "doom"}, &status);
    QCOMPARE(status, 0);
    const PrintedPlan plan(printed);
    QVERIFY2(plan.program.endsWith("/dosbox"), printed.constData());
    QCOMPARE(plan.arguments.mid(0, 3),
             QStringList({"-userconf", "-conf", "(this launch's DOSBox configuration, below)"}));
    QVERIFY2(printed.contains("C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg"), printed.constData());
    const std::string z14(14, ' ');
    // An empty Warp starts the first map the mod adds.
    QCOMPARE(plan.responseBytes, z14 + " -file C:\\WADS\\A.WAD\r\n" + z14 + " -warp 1 1\r\n" + z14 +
                                     " -skill 2\r\n" + z14 + " -devparm\r\n");
    // The dialog plans the same bytes.
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    LaunchChoices choices = d->choices();
    choices.gameType = "Normal";
    QCOMPARE(planLaunch(GameId::Doom, choices, program.state, program.host).responseFile.content,
             plan.responseBytes);
}

void ModLaunchTest::theCopiedCommandRunsTheSameWords() {
    // An IWAD in a folder whose name holds every awkward character: the
    // command Copy gives, run through sh -c, reaches the engine with the
    // same words, in the same folder.
    RecordingProgram program;
    const fs::path words = program.drives.root() / "words.bin";
    program.drives.put("GAMES/DOOM/engine",
                       "#!/bin/sh\n{ pwd; printf '%s\\0' \"$@\"; } > '" + words.string() + "'\n",
                       true);
    program.locateDoomIn("GAMES\\DOOM", "engine");
    const fs::path iwads = program.drives.root() / "it's \"$HOME\" `id` a\\b\nc";
    fs::create_directories(iwads);
    std::ofstream(iwads / "DOOM.WAD") << "IWAD";
    qputenv("DOOMWADDIR", QByteArray::fromStdString(iwads.string()));
    program.state.extrasOf(GameId::Doom).MoreSwitches = "-nosound";
    writeExtras(GameId::Doom, program.state, program.host);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(extras);
    auto* command = extras->findChild<QPlainTextEdit*>(ui::extras::Command);
    openPageOf(command);
    const QString shown = command->toPlainText();
    QVERIFY2(shown.contains("Argument: -nosound"), qPrintable(shown));
    click(extras->findChild<QPushButton*>(ui::extras::CopyCommand));
    const QString copied = QGuiApplication::clipboard()->text();
    qputenv("DOOMWADDIR", QByteArray::fromStdString(program.drives.iwads().string()));
    QVERIFY(!copied.isEmpty());

    QProcess shell;
    shell.start("sh", {"-c", copied});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitCode(), 0);
    const std::string seen = readAll(words);
    const std::string folder = (program.drives.driveC() / "GAMES/DOOM").string() + "\n";
    QVERIFY2(seen.rfind(folder, 0) == 0, seen.c_str());
    std::string expected;
    for (const std::string& word :
         {std::string("-iwad"), (iwads / "DOOM.WAD").string(), std::string("-skill"),
          std::string("2"), std::string("-nosound")})
        expected += word + '\0';
    QCOMPARE(seen.substr(folder.size()), expected);
}

QTEST_MAIN(ModLaunchTest)
#include "tst_modlaunch.moc"
