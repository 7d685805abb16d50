// The Doom engines Debian ships, started through the launcher as a player
// starts them, headless. What each engine reports in its own log shows the
// IWAD, WAD, level, skill and options it applied.

#include "app/MainWindow.h"
#include "kept/DemoRecords.h"
#include "kept/ExtrasFile.h"
#include "kept/Presets.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "plan/EngineTable.h"
#include "plan/ResponseFile.h"
#include "platform/files/ZipArchive.h"
#include "support/DemoRun.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ReadOnlyPath.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <fstream>

namespace fs = std::filesystem;
using namespace player;

namespace {

struct Program : ProgramUnderTest {
    Program() {
        // Only the machine's own IWADs, as a player has them.
        qunsetenv("DOOMWADDIR");
        drives.put("WADS/BOLTRIG.WAD", tinyPwad());
    }
    void locate(GameId game, const EngineUnderTest& engine, const std::string& program = "run") {
        ProgramUnderTest::locate(game, "ENGINES\\" + engine.folder.filename().string(), program);
    }
    // Starts, with one file in Doom II's Files, a normal game of Doom II as
    // a player does from its launch dialog, and checks nothing refused it.
    void launchDoom2With(const std::string& file) {
        state.extrasOf(GameId::Doom2).Files = {file};
        writeExtras(GameId::Doom2, state, host);
        start();
        LaunchDialog* d = open(keyOf(GameId::Doom2), GameId::Doom2);
        QVERIFY(d);
        player::pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        player::click(d->findChild<QPushButton*>(ui::launch::Launch));
        QVERIFY2(!player::failureMessage(),
                 player::failureMessage() ? qPrintable(player::failureMessage()->text()) : "");
    }
};

} // namespace

class EnginesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void enginesApplyWhatWasPicked_data();
    void enginesApplyWhatWasPicked();
    void freedoomsOwnScriptKeepsItsIwad();
    void theLastFileOfExtrasWins_data();
    void theLastFileOfExtrasWins();
    void chocolateDoomMergesAWadWithSprites();
    void chocolateDoomAppliesAModsOwnDehackedLump();
    void aDemoRecordedThroughExtrasPlaysInChocolateDoom_data();
    void aDemoRecordedThroughExtrasPlaysInChocolateDoom();
    void aDemoIsRecordedInTheLaunchersFolderWhereTheEngineCannotWrite();
    void aPresetsOwnSettingsAreWrittenApartOnExit();
    void aDemoSaysWhichFilesItNeeds();

private:
    QTemporaryDir home_;
};

void EnginesTest::initTestCase() {
    runEnginesUnder(home_.path());
    for (const char* iwad : {"freedoom1.wad", "freedoom2.wad"})
        QVERIFY2(pathExists(freedoomFolder / iwad), "the Debian package freedoom is not installed");
}

void EnginesTest::enginesApplyWhatWasPicked_data() {
    QTest::addColumn<QString>("engine");
    // The engine's own switches for running headless; DEMO is a file to record.
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("picks"); // box=entry
    QTest::addColumn<QStringList>("reported");
    // The recorded demo, whose header tells skill, episode, map, fast
    // monsters and no monsters: "limit" when the engine writes it at its
    // size limit and ends, "stop" when it writes it as it is stopped; empty
    // for none.
    QTest::addColumn<QString>("demo");
    const QString wad = "WAD";
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2);
    const QStringList doomPicks = {
        ui::pickOf(ui::launch::Warp, "E1M3"), ui::pickOf(ui::launch::Skill, "Ultra-Violence"),
        ui::pickOf(ui::launch::Fast, "ON"), ui::pickOf(ui::launch::Turbo, "150"),
        ui::pickOf(ui::launch::Monsters, "OFF")};
    QTest::newRow("Chocolate Doom, Doom")
        << "/usr/games/chocolate-doom"
        << "-nogui -record DEMO -maxdemo 1 -strictdemos" << doom << doomPicks
        << QStringList{"turbo scale: 150%", "adding /usr/share/games/doom/freedoom1.wad",
                       "adding " + wad, "startskill 3  deathmatch: 0  startmap: 3  startepisode: 1",
                       "player 1 of 1"}
        << "limit";
    QTest::newRow("Chocolate Doom, Doom II")
        << "/usr/games/chocolate-doom"
        << "-nogui" << doom2
        << QStringList{ui::pickOf(ui::launch::Warp, "7"),
                       ui::pickOf(ui::launch::Skill, "Nightmare"),
                       ui::pickOf(ui::launch::TurboDoom2, "50")}
        << QStringList{"turbo scale: 50%", "adding /usr/share/games/doom/freedoom2.wad",
                       "startskill 4  deathmatch: 0  startmap: 7"}
        << "";
    QTest::newRow("Crispy Doom, Doom")
        << "/usr/games/crispy-doom"
        << "-nogui" << doom << doomPicks
        << QStringList{"turbo scale: 150%", "adding /usr/share/games/doom/freedoom1.wad",
                       "merging " + wad,
                       "startskill 3  deathmatch: 0  startmap: 3  startepisode: 1",
                       "P_SetupLevel: E1M3 (freedoom1.wad) Hard -fast -nomonsters"}
        << "";
    QTest::newRow("Crispy Doom, Doom II")
        << "/usr/games/crispy-doom"
        << "-nogui" << doom2
        << QStringList{ui::pickOf(ui::launch::Warp, "32"),
                       ui::pickOf(ui::launch::Skill, "I'm too young to die")}
        << QStringList{"adding /usr/share/games/doom/freedoom2.wad",
                       "startskill 0  deathmatch: 0  startmap: 32", "P_SetupLevel: MAP32"}
        << "";
    QTest::newRow("Woof!, Doom")
        << "/usr/games/woof"
        << "-record DEMO -complevel vanilla" << doom
        << QStringList{ui::pickOf(ui::launch::Warp, "E2M4"),
                       ui::pickOf(ui::launch::Skill, "Hurt me plenty"),
                       ui::pickOf(ui::launch::Fast, "ON"), ui::pickOf(ui::launch::Turbo, "200"),
                       ui::pickOf(ui::launch::Monsters, "OFF")}
        << QStringList{"turbo scale: 200%", "adding /usr/share/games/doom/freedoom1.wad",
                       "adding " + wad, "startskill 2  deathmatch: 0  startmap: 4  startepisode: 2",
                       "P_SetupLevel: E2M4 (freedoom1.wad)"}
        << "stop";
    // DSDA-Doom says little of what it plays, but it stops at any switch it
    // does not know: that it goes on to load both WADs shows it took them all.
    QTest::newRow("DSDA-Doom, Doom")
        << "/usr/games/dsda-doom"
        << "" << doom << doomPicks
        << QStringList{"Playing: The Ultimate DOOM", "adding /usr/share/games/doom/freedoom1.wad",
                       "adding " + wad}
        << "";
}

void EnginesTest::enginesApplyWhatWasPicked() {
    QFETCH(QString, engine);
    QFETCH(QString, extra);
    QFETCH(int, game);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, reported);
    QFETCH(QString, demo);
    if (!pathExists(engine.toStdString()))
        QSKIP(qPrintable(engine + " is not installed"));
    Program program;
    const fs::path demoFile = program.drives.root() / "demo.lmp";
    // The wrapper is named as the engine is, so that the launcher takes it
    // for the engine's family and gives it what that family is given.
    const std::string named = fs::path(engine.toStdString()).filename().string();
    const EngineUnderTest running(
        program.drives, "E", engine,
        extra.replace("DEMO", QString::fromStdString((program.drives.root() / "demo").string())),
        named);
    const GameId id = GameId(game);
    program.locate(id, running, named);
    program.start();
    // The family the row is named for ("Crispy Doom, Doom II").
    QCOMPARE(QString::fromLatin1(
                 engineFamily(program.host.program(locatedProgram(program.state[id])), {}).name),
             QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0));

    LaunchDialog* d = program.open(keyOf(id), id);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    for (const QString& choice : picks) {
        const QStringList parts = choice.split('=');
        if (parts[0] == QLatin1String(ui::launch::Warp))
            pickMap(d->findChild<QComboBox*>(parts[0]), parts[1]);
        else
            pick(d->findChild<QComboBox*>(parts[0]), parts[1]);
    }
    click(d->findChild<QPushButton*>(ui::launch::Browse));
    WadBrowser* wad = program.window->launchForms().wad().get();
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "BOLTRIG.WAD");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");

    // "WAD" stands for the host path of the WAD picked.
    const QString picked =
        QString::fromStdString((program.drives.driveC() / "WADS/BOLTRIG.WAD").string());
    QStringList expected;
    for (QString line : reported)
        expected << (line.endsWith(" WAD") ? line.chopped(3) + picked : line);
    auto missing = [&] {
        const QString log = running.output();
        QStringList absent;
        for (const QString& line : expected)
            if (!log.contains(line))
                absent << line;
        return absent;
    };
    QTRY_VERIFY_WITH_TIMEOUT(missing().isEmpty(), 30000);
    if (demo.isEmpty())
        return;

    if (demo == "stop")
        running.stop();
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(demoFile) && fs::file_size(demoFile) >= 13, 60000);
    // The vanilla header: version, skill (0 to 4), episode, map, deathmatch,
    // respawn, fast, no monsters, ...
    const std::string header = readAll(demoFile);
    const QStringList skills{"I'm too young to die", "Hey, not too rough", "Hurt me plenty",
                             "Ultra-Violence", "Nightmare"};
    int skill = -1;
    QString level;
    const QString skillPick = ui::pickOf(ui::launch::Skill, "");
    const QString warpPick = ui::pickOf(ui::launch::Warp, "");
    for (const QString& choice : picks) {
        if (choice.startsWith(skillPick))
            skill = int(skills.indexOf(choice.mid(skillPick.size())));
        if (choice.startsWith(warpPick))
            level = choice.mid(warpPick.size());
    }
    QCOMPARE(int(header[1]), skill);
    QCOMPARE(int(header[2]), level.mid(1, 1).toInt());
    QCOMPARE(int(header[3]), level.mid(3, 1).toInt());
    QCOMPARE(header[6] != 0, picks.contains(ui::pickOf(ui::launch::Fast, "ON")));
    QCOMPARE(header[7] != 0, picks.contains(ui::pickOf(ui::launch::Monsters, "OFF")));
}

void EnginesTest::freedoomsOwnScriptKeepsItsIwad() {
    if (!pathExists("/usr/games/freedoom2") || !pathExists("/usr/games/chocolate-doom"))
        QSKIP("freedoom or chocolate-doom is not installed");
    // A copy of Debian's freedoom2 script, which passes its own IWAD to the
    // engine its ~/.doomport names: here, a logging Chocolate Doom.
    Program program;
    const EngineUnderTest running(program.drives, "FD", "/usr/games/chocolate-doom", "-nogui");
    fs::copy_file("/usr/games/freedoom2", running.folder / "freedoom2");
    std::error_code ec;
    fs::remove(fs::path(home_.path().toStdString()) / ".doomport", ec);
    fs::create_symlink(running.folder / "run", fs::path(home_.path().toStdString()) / ".doomport");
    program.locate(GameId::Doom2, running, "freedoom2");
    program.start();

    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pickMap(d->findChild<QComboBox*>(ui::launch::Warp), "11");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    QTRY_VERIFY_WITH_TIMEOUT(running.output().contains("startmap: 11"), 30000);
    QVERIFY2(running.output().contains("adding /usr/share/games/doom/freedoom2.wad"),
             qPrintable(running.output()));
}

void EnginesTest::theLastFileOfExtrasWins_data() {
    // Two PWADs each hold one of Freedoom 2's maps as MAP01: the engine
    // plays the one loaded last, or lists them in the order given.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("reportsAB"); // with the list a, b; "%1" for a path
    QTest::addColumn<QString>("reportsBA"); // with the list b, a
    QTest::newRow("Crispy Doom") << "/usr/games/crispy-doom"
                                 << "-nogui"
                                 << "P_SetupLevel: MAP01 (b.wad)"
                                 << "P_SetupLevel: MAP01 (a.wad)";
    // Woof! says too that it loaded the list's DeHackEd patch.
    QTest::newRow("Woof!") << "/usr/games/woof"
                           << ""
                           << "Loading DEH file %1/fix.deh\n P_SetupLevel: MAP01 (b.wad)"
                           << "Loading DEH file %1/fix.deh\n P_SetupLevel: MAP01 (a.wad)";
    QTest::newRow("Chocolate Doom") << "/usr/games/chocolate-doom"
                                    << "-nogui"
                                    << "adding %1/a.wad\n adding %1/b.wad"
                                    << "adding %1/b.wad\n adding %1/a.wad";
    QTest::newRow("DSDA-Doom") << "/usr/games/dsda-doom"
                               << ""
                               << "adding %1/a.wad\n adding %1/b.wad"
                               << "adding %1/b.wad\n adding %1/a.wad";
}

void EnginesTest::theLastFileOfExtrasWins() {
    QFETCH(QString, engine);
    QFETCH(QString, extra);
    QFETCH(QString, reportsAB);
    QFETCH(QString, reportsBA);
    if (!pathExists(engine.toStdString()))
        QSKIP(qPrintable(engine + " is not installed"));
    const fs::path iwad = freedoomFolder / "freedoom2.wad";
    const std::string a = wads::mapAs(iwad, "MAP02", "MAP01"),
                      b = wads::mapAs(iwad, "MAP03", "MAP01");
    QVERIFY2(!a.empty() && !b.empty(), "Freedoom 2 has its maps");

    for (const bool reordered : {false, true}) {
        Program program;
        program.drives.put("MODS/a.wad", a);
        program.drives.put("MODS/b.wad", b);
        program.drives.put("MODS/fix.deh", "Patch File for DeHackEd v3.0\nDoom version = 19\n"
                                           "Patch format = 6\n");
        const EngineUnderTest running(program.drives, "E", engine, extra);
        program.locate(GameId::Doom2, running);
        program.state.extrasOf(GameId::Doom2).Files =
            reordered ? std::vector<std::string>{"C:\\MODS\\b.wad", "C:\\MODS\\a.wad"}
                      : std::vector<std::string>{"C:\\MODS\\a.wad", "C:\\MODS\\b.wad"};
        program.state.extrasOf(GameId::Doom2).Files.push_back("C:\\MODS\\fix.deh");
        writeExtras(GameId::Doom2, program.state, program.host);
        program.start();
        LaunchDialog* d = program.open(keyOf(GameId::Doom2), GameId::Doom2);
        QVERIFY(d);
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        // Warp lists MAP01 as the file loaded last has it.
        pick(d->findChild<QComboBox*>(ui::launch::Warp), reordered ? "1  (a.wad)" : "1  (b.wad)");
        click(d->findChild<QPushButton*>(ui::launch::Launch));
        QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
        const QString mods = QString::fromStdString((program.drives.driveC() / "MODS").string());
        QString reports = reordered ? reportsBA : reportsAB;
        reports.replace("%1", mods);
        const QStringList lines = reports.split("\n ");
        auto inOrder = [&] {
            const QString log = running.output();
            qsizetype from = 0;
            for (const QString& line : lines) {
                from = log.indexOf(line, from);
                if (from < 0)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inOrder(), qPrintable(running.output()), 30000);
    }
}

void EnginesTest::chocolateDoomAppliesAModsOwnDehackedLump() {
    // A mod's patch as a DEHACKED lump in its WAD: Chocolate Doom applies
    // it only when given -dehlump, and says so.
    const QString engine = "/usr/games/chocolate-doom";
    if (!pathExists(engine.toStdString()) || !pathExists(freedoomFolder / "freedoom2.wad"))
        QSKIP("chocolate-doom or freedoom is not installed");
    const std::string patch =
        "Patch File for DeHackEd v3.0\nDoom version = 19\nPatch format = 6\n\n"
        "[STRINGS]\nGOTARMOR = Got the armor of the mod.\n";
    Program program;
    program.drives.put("MODS/WITHDEH.WAD", wads::pwad({{"DEHACKED", patch}}));
    const EngineUnderTest running(program.drives, "E", engine, "-nogui", "chocolate-doom");
    program.locate(GameId::Doom2, running, "chocolate-doom");
    program.launchDoom2With("C:\\MODS\\WITHDEH.WAD");
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("loaded 1 DEHACKED lumps from PWAD files"),
                              qPrintable(running.output()), 30000);
}

void EnginesTest::chocolateDoomMergesAWadWithSprites() {
    // A WAD that replaces sprites stops Chocolate Doom at start when it is
    // given by -file ("R_InitSprites: Sprite POSS frame A is missing
    // rotations"); merged, the game plays.
    const QString engine = "/usr/games/chocolate-doom";
    if (!pathExists(engine.toStdString()))
        QSKIP("chocolate-doom is not installed");
    // S_START, one frame of one rotation of Freedoom's POSS, S_END.
    std::string sprite;
    for (const auto& [name, bytes] : wads::lumpsOf(freedoomFolder / "freedoom2.wad"))
        if (name == "POSSA1")
            sprite = bytes;
    QVERIFY2(!sprite.empty(), "Freedoom 2 has the sprite");
    const std::string wad = wads::pwad({{"S_START", ""}, {"POSSA1", sprite}, {"S_END", ""}});

    Program program;
    program.drives.put("MODS/SPRITES.WAD", wad);
    const EngineUnderTest running(program.drives, "E", engine, "-nogui", "chocolate-doom");
    program.locate(GameId::Doom2, running, "chocolate-doom");
    program.launchDoom2With("C:\\MODS\\SPRITES.WAD");
    if (QTest::currentTestFailed())
        return;
    const QString merged =
        "merging " +
        QString::fromStdString((program.drives.driveC() / "MODS/SPRITES.WAD").string());
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains(merged) &&
                                  running.output().contains("ST_Init"),
                              qPrintable(running.output()), 30000);
    QVERIFY2(!running.output().contains("R_InitSprites"), qPrintable(running.output()));
}

void EnginesTest::aDemoRecordedThroughExtrasPlaysInChocolateDoom_data() {
    // Each engine records through Extras' Demo row (Doom II, Ultra-Violence,
    // MAP02, Fast Monsters): "limit" when it writes the demo at its size
    // limit and ends, "stop" when it writes it as it is stopped. (Crispy
    // Doom grows its demo past the limit and writes it only when the game
    // ends from its menu, which no headless run reaches.)
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("script"); // the name that tells its family
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("ends");
    QTest::newRow("Chocolate Doom") << "/usr/games/chocolate-doom"
                                    << "chocolate-doom"
                                    << "-nogui -maxdemo 1 -strictdemos"
                                    << "limit";
    QTest::newRow("Woof!, given -complevel vanilla by the launcher") << "/usr/games/woof"
                                                                     << "woof"
                                                                     << ""
                                                                     << "stop";
    QTest::newRow("DSDA-Doom, given -complevel 2 by the launcher") << "/usr/games/dsda-doom"
                                                                   << "dsda-doom"
                                                                   << ""
                                                                   << "stop";
}

void EnginesTest::aDemoRecordedThroughExtrasPlaysInChocolateDoom() {
    QFETCH(QString, engine);
    QFETCH(QString, script);
    QFETCH(QString, extra);
    QFETCH(QString, ends);
    if (!pathExists(engine.toStdString()) || !pathExists("/usr/games/chocolate-doom") ||
        !pathExists(freedoomFolder / "freedoom2.wad"))
        QSKIP(qPrintable(engine + ", chocolate-doom or freedoom is not installed"));
    Program program;
    const EngineUnderTest running(program.drives, "R", engine, extra, script.toStdString());
    program.locate(GameId::Doom2, running, script.toStdString());
    program.start();

    recordMap02(program, "RUN1");

    // Recorded in the game's folder, which the player may write.
    const fs::path demo = running.folder / "RUN1.lmp";
    if (ends == "stop") {
        QTRY_VERIFY_WITH_TIMEOUT(running.output().contains("freedoom2.wad"), 30000);
        // A few seconds of play, past the launcher's watch of the engine's
        // first seconds: stopped within them, the engine would be told as
        // one that stopped at once.
        QTest::qWait(4000);
        running.stop();
    }
    QTRY_VERIFY2_WITH_TIMEOUT(pathExists(demo) && fs::file_size(demo) >= 13,
                              qPrintable(running.output()), 60000);
    checkMap02Demo(demo);
    // The demo is listed for the next launch.
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    QVERIFY(program.window->launchForms()
                .extras(GameId::Doom2)
                .get()
                ->findChild<QComboBox*>(ui::extras::DemoName)
                ->findText("RUN1") >= 0);
}

void EnginesTest::aDemoIsRecordedInTheLaunchersFolderWhereTheEngineCannotWrite() {
    if (!pathExists("/usr/games/chocolate-doom") || !pathExists(freedoomFolder / "freedoom2.wad"))
        QSKIP("chocolate-doom or freedoom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "RO", "/usr/games/chocolate-doom",
                                  "-nogui -maxdemo 1 -strictdemos", "chocolate-doom");
    // A demo that came with the game, in its folder.
    program.drives.put("ENGINES/RO/SHIPPED.LMP", "demo");
    // The engine's folder as /usr/games is to a player: not theirs to write.
    const ReadOnlyPath readOnly(running.folder);
    if (!readOnly.active())
        QSKIP("this machine cannot make a folder read-only");
    program.locate(GameId::Doom2, running, "chocolate-doom");
    program.start();

    auto openExtras = [&program] {
        LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
        click(d->findChild<QPushButton*>(ui::launch::Extras));
        return program.window->launchForms().extras(GameId::Doom2).get();
    };
    ExtrasDialog* extras = openExtras();
    QVERIFY(extras);
    pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Record");
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "KEPT1");
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    LaunchDialog* d = program.dialog(GameId::Doom2);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");

    // Written in the launcher's own folder, in its prefix.
    fs::path demo;
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(program.drives.prefix(), ec), end;
                 !ec && it != end; it.increment(ec))
                if (it->path().filename() == "KEPT1.lmp")
                    demo = it->path();
            return !demo.empty() && fs::file_size(demo) >= 13;
        }(),
        qPrintable(running.output()), 60000);
    QVERIFY(!pathExists(running.folder / "KEPT1.lmp"));

    // Listed with the game's own, and timed from where it was recorded.
    extras = openExtras();
    QVERIFY(extras);
    auto* names = extras->findChild<QComboBox*>(ui::extras::DemoName);
    QVERIFY(names->findText("KEPT1") >= 0);
    QVERIFY(names->findText("SHIPPED") >= 0);
    pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Time It");
    type(names, "KEPT1");
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    d = program.dialog(GameId::Doom2);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains(QRegularExpression("timed \\d+ gametics")),
                              qPrintable(running.output()), 60000);
    QVERIFY2(running.output()
                 .section('\n', 0, 0)
                 .contains("-timedemo " + QString::fromStdString(demo.string())),
             qPrintable(running.output().section('\n', 0, 0)));
}

void EnginesTest::aPresetsOwnSettingsAreWrittenApartOnExit() {
    // Chocolate Doom under a preset with Own Settings plays back a demo of
    // one second, then ends, writing its settings: into the preset's files,
    // which began as copies of its own; its own stay as they were.
    const QString path = "/usr/games/chocolate-doom";
    if (!pathExists(path.toStdString()))
        QSKIP("chocolate-doom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "O", path, "-nogui -nosound", "chocolate-doom");
    program.locate(GameId::Doom2, running, "chocolate-doom");
    // The engine's own settings, in the data folder it keeps them in.
    const fs::path own = fs::path(qgetenv("XDG_DATA_HOME").toStdString()) / "chocolate-doom";
    fs::create_directories(own);
    std::ofstream(own / "default.cfg") << "mouse_sensitivity             7\n";
    const std::string ownBefore = readAll(own / "default.cfg");
    const std::string extraBefore =
        pathExists(own / "chocolate-doom.cfg") ? readAll(own / "chocolate-doom.cfg") : "";
    // 35 tics of a player standing still on MAP01, Hurt me plenty.
    std::string demo = {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    demo += std::string(4 * 35, '\0') + char(0x80);
    program.drives.put("ENGINES/O/SHORT.lmp", demo);
    Preset preset;
    preset.name = "Tuned";
    preset.game = GameId::Doom2;
    preset.boxes = {"Normal", "Hurt me plenty", "", "", "", ""};
    preset.extras.OwnSettings = true;
    savePreset(preset, program.host);

    program.start();
    QVERIFY(program.window->openPreset("Tuned", false));
    LaunchDialog* d = program.dialog(GameId::Doom2);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    QVERIFY(extras->findChild<QCheckBox*>(ui::extras::OwnSettings)->isChecked());
    pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Play Back");
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "SHORT");
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");

    const fs::path folder =
        program.drives.prefix() / "presets" / presetSlug("Tuned") / "chocolate-doom";
    QTRY_VERIFY_WITH_TIMEOUT(running.output().startsWith("Arguments:"), 15000);
    const QString arguments = running.output().section('\n', 0, 0);
    QVERIFY2(
        arguments.contains("-config " +
                           QString::fromStdString((folder / "default.cfg").string())) &&
            arguments.contains("-extraconfig " +
                               QString::fromStdString((folder / "chocolate-doom.cfg").string())),
        qPrintable(arguments));
    // Written on exit: the engine's whole settings, the copied key kept.
    QTRY_VERIFY2_WITH_TIMEOUT(pathExists(folder / "chocolate-doom.cfg") &&
                                  readAll(folder / "default.cfg").find("key_right") !=
                                      std::string::npos,
                              qPrintable(running.output()), 60000);
    QVERIFY(readAll(folder / "default.cfg").find("mouse_sensitivity             7") !=
            std::string::npos);
    QCOMPARE(readAll(own / "default.cfg"), ownBefore);
    QCOMPARE(pathExists(own / "chocolate-doom.cfg") ? readAll(own / "chocolate-doom.cfg") : "",
             extraBefore);
}

void EnginesTest::aDemoSaysWhichFilesItNeeds() {
    // Chocolate Doom records with a WAD and a patch (ending the demo at its
    // size limit, as a headless run can); the record beside the demo names
    // them with their hashes. Timed with the patch gone from Files, the
    // launch says what differs before anything starts; "Use the Demo's
    // Files" loads it for that launch alone, and the demo is timed.
    if (!pathExists("/usr/games/chocolate-doom"))
        QSKIP("chocolate-doom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "R", "/usr/games/chocolate-doom",
                                  "-nogui -nosound -maxdemo 1 -strictdemos", "chocolate-doom");
    program.locate(GameId::Doom2, running, "chocolate-doom");
    program.drives.put("MODS/A.WAD", tinyPwad());
    program.drives.put("MODS/B.DEH", "Patch File for DeHackEd v3.0\n");
    GameExtras& extras = program.state.extrasOf(GameId::Doom2);
    extras.Files = {"C:\\MODS\\A.WAD", "C:\\MODS\\B.DEH"};
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    recordMap02(program, "REC1");
    const fs::path demo = running.folder / "REC1.lmp";
    QTRY_VERIFY2_WITH_TIMEOUT(pathExists(demo) && fs::file_size(demo) >= 13 &&
                                  running.output().contains("REC1.lmp recorded"),
                              qPrintable(running.output().right(1500)), 60000);
    const auto record = recordBeside(demo, program.host);
    QVERIFY2(record, readAll(running.folder / "REC1.txt").c_str());
    QCOMPARE(record->game, "doom2");
    QCOMPARE(record->iwad.path, "freedoom2.wad");
    QCOMPARE(record->iwad.sha256,
             platform::fileSha256(freedoomFolder / "freedoom2.wad", "freedoom2.wad"));
    QCOMPARE(record->engine, "Chocolate Doom");
    QCOMPARE(record->files.size(), size_t(2));
    QCOMPARE(record->files[0].path, "C:\\MODS\\A.WAD");
    QCOMPARE(record->files[0].sha256,
             platform::fileSha256(program.drives.driveC() / "MODS/A.WAD", "A.WAD"));
    QCOMPARE(record->files[1].path, "C:\\MODS\\B.DEH");
    QCOMPARE(record->files[1].size, std::uint64_t(29));

    // Timed with the patch gone from Files.
    fs::remove(running.log);
    program.state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\A.WAD"};
    writeExtras(GameId::Doom2, program.state, program.host);
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* e = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(e);
    pick(e->findChild<QComboBox*>(ui::extras::Demo), "Time It");
    type(e->findChild<QComboBox*>(ui::extras::DemoName), "REC1");
    // Under the Demo rows: what it holds, and what it needs.
    const QString info = e->findChild<QLabel*>(ui::extras::DemoInfo)->text();
    QVERIFY2(info.contains("MAP02, Ultra-Violence, 1 player") &&
                 info.contains("Recorded with Chocolate Doom: freedoom2.wad + A.WAD + B.DEH"),
             qPrintable(info));
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QTRY_VERIFY(messageNamed("demoDiffers"));
    const QString said = messageNamed("demoDiffers")->text();
    QVERIFY2(said.contains("recorded with A.WAD, B.DEH; this launch loads A.WAD"),
             qPrintable(said));
    QTest::qWait(300);
    QVERIFY(!pathExists(running.log)); // nothing started
    QPushButton* use = nullptr;
    for (QAbstractButton* button : messageNamed("demoDiffers")->buttons())
        if (button->text() == "Use the Demo's Files")
            use = qobject_cast<QPushButton*>(button);
    QVERIFY(use);
    const std::string extrasBefore = readAll(program.drives.prefix() / "extras.ini");
    QTest::mouseClick(use, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains(QRegularExpression("timed \\d+ gametics")),
                              qPrintable(running.output().right(1500)), 60000);
    // The engine was given the patch, for this launch only: the Files stay
    // as the player left them.
    const QString arguments = running.output().section('\n', 0, 0);
    QVERIFY2(arguments.contains("-deh") && arguments.contains("B.DEH"), qPrintable(arguments));
    QCOMPARE(program.state.extrasOf(GameId::Doom2).Files,
             std::vector<std::string>({"C:\\MODS\\A.WAD"}));
    QCOMPARE(readAll(program.drives.prefix() / "extras.ini"), extrasBefore);

    // Asked again, "Play Anyway" plays it with the files picked now: no patch.
    QTRY_VERIFY(!program.dialog(GameId::Doom2));
    fs::remove(running.log);
    // A timed demo ends the engine within its first seconds: said so.
    QTRY_VERIFY_WITH_TIMEOUT(failureMessage(), 10000);
    closeFailureMessages();
    d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    e = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(e);
    pick(e->findChild<QComboBox*>(ui::extras::Demo), "Time It");
    type(e->findChild<QComboBox*>(ui::extras::DemoName), "REC1");
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QTRY_VERIFY(messageNamed("demoDiffers"));
    QVERIFY(
        messageNamed("demoDiffers")->text().contains("\"Play Anyway\" plays it with the files"));
    QPushButton* anyway = nullptr;
    for (QAbstractButton* button : messageNamed("demoDiffers")->buttons())
        if (button->text() == "Play Anyway")
            anyway = qobject_cast<QPushButton*>(button);
    QVERIFY(anyway);
    QTest::mouseClick(anyway, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(running.log), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!running.output().section('\n', 0, 0).isEmpty(), 60000);
    const QString playedAnyway = running.output().section('\n', 0, 0);
    QVERIFY2(playedAnyway.contains("-timedemo") && !playedAnyway.contains("-deh"),
             qPrintable(playedAnyway));
}

QTEST_MAIN(EnginesTest)
#include "tst_engines.moc"
