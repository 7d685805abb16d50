// The play record from real launches: Debian's engines play a map that
// ends by itself, headless, and what they write of it is read when they
// end; --print-record then shows the map finished with its time. An engine
// that leaves nothing is a session with no statistics.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/RecordView.h"
#include "launch/WarpMarks.h"
#include "state/GameTable.h"
#include "support/EndingMap.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/PrinterRun.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QLabel>
#include <QTreeWidget>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

bool installed(const char* engine) {
    return pathExists(engine) && pathExists(freedoomFolder / "freedoom2.wad");
}

// The program with Doom II located as a real engine, the room in its Files.
struct Program : ProgramUnderTest {
    fs::path room;
    Program() { qunsetenv("DOOMWADDIR"); }
    bool withRoom() {
        const auto wad = wads::roomThatEndsItself(drives.root());
        if (!wad)
            return false;
        room = drives.put("MODS/ROOM.WAD", *wad);
        state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\ROOM.WAD"};
        writeExtras(GameId::Doom2, state, host);
        return true;
    }
    void locate(const EngineUnderTest& engine, const std::string& script) {
        ProgramUnderTest::locate(GameId::Doom2, "ENGINES\\" + engine.folder.filename().string(),
                                 script);
    }
    // Launches Doom II on its easiest skill, as a player does.
    void launch() {
        start();
        LaunchDialog* d = open(Qt::Key_F2, GameId::Doom2);
        QVERIFY(d);
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        pick(d->findChild<QComboBox*>(ui::launch::Skill),
             QString::fromStdString(gameRow(GameId::Doom2).skills.front()));
        click(d->findChild<QPushButton*>(ui::launch::Launch));
        QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    }
    ModRecord record() const {
        return recordOf(host, modOfLaunch(GameId::Doom2, "", {"C:\\MODS\\ROOM.WAD"}, state, host),
                        GameId::Doom2);
    }
    QString printed() const {
        const PrinterRun run = runPrinter(
            QStringLiteral(BOLTRIG_PROGRAM), drives,
            {"--print-record", "--game", "doom2", QString::fromStdString(room.string())});
        return run.status == 0 ? QString::fromUtf8(run.out) : QString();
    }
    // The statistics file an engine wrote in its run folder, or nothing.
    std::string runFile(const char* name) const {
        std::error_code ec;
        for (const auto& run : fs::directory_iterator(drives.prefix() / "runs", ec))
            if (pathExists(run.path() / name))
                return readAll(run.path() / name);
        return {};
    }
};

} // namespace

class LevelRecordTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theMapAnEngineFinishedIsRecorded_data();
    void theMapAnEngineFinishedIsRecorded();
    void anEngineEndedEarlyLeavesASessionWithNoStatistics();
    void theRecordIsShownWhereTheModIsPlayed();

private:
    QTemporaryDir home_;
};

void LevelRecordTest::initTestCase() {
    runEnginesUnder(home_.path());
}

void LevelRecordTest::theMapAnEngineFinishedIsRecorded_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("script");
    // Woof! writes its statistics when it ends (here by SIGTERM, as at a
    // shutdown); DSDA-Doom as each level ends.
    QTest::newRow("Woof!") << "/usr/games/woof"
                           << "woof";
    QTest::newRow("DSDA-Doom") << "/usr/games/dsda-doom"
                               << "dsda-doom";
}

void LevelRecordTest::theMapAnEngineFinishedIsRecorded() {
    QFETCH(QString, engine);
    QFETCH(QString, script);
    if (!installed(engine.toUtf8().constData()))
        QSKIP("the engine or freedoom is not installed");
    Program program;
    if (!program.withRoom())
        QSKIP("zdbsp is not installed");
    const EngineUnderTest running(program.drives, "E", engine, "-nosound", script.toStdString());
    program.locate(running, script.toStdString());
    program.launch();
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("-levelstat"), qPrintable(running.output()),
                              20000);
    // The level ends by itself after 7.34 s of play; DSDA-Doom says so in
    // its file at once, Woof! once it ends.
    if (script == "dsda-doom")
        QTRY_VERIFY_WITH_TIMEOUT(!program.runFile("levelstat.txt").empty(), 30000);
    else
        QTest::qWait(10000);
    running.stop();
    QTRY_COMPARE_WITH_TIMEOUT(program.record().sessions, 1, 20000);
    const ModRecord record = program.record();
    QCOMPARE(int(record.maps.size()), 1);
    QCOMPARE(record.maps[0].map, std::string("MAP01"));
    QCOMPARE(record.maps[0].bestTime, 734L);
    // As the player reads it.
    const QString printed = program.printed();
    QVERIFY2(printed.contains("Sessions: 1, last played"), qPrintable(printed));
    QVERIFY2(
        printed.contains(QRegularExpression("Map: MAP01 .*finished 1 time, best 0:07.34, "
                                            "kills 0/0, items 0/0, secrets 0/0, in 1 session")),
        qPrintable(printed));
    // The card says it too.
    const PrinterRun card = runPrinter(
        QStringLiteral(BOLTRIG_PROGRAM), program.drives,
        {"--print-card", "--game", "doom2", QString::fromStdString(program.room.string())});
    QVERIFY2(card.out.contains("\nPlayed: 1 of 1 map finished, last played "),
             card.out.constData());
    // The launch dialog opened again marks the map in Warp.
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    auto* warp = d->findChild<QComboBox*>(ui::launch::Warp);
    QCOMPARE(warp->itemData(warp->findText("1  (ROOM.WAD)"), WarpMarkRole).toString(), "✓ 0:07.34");
}

void LevelRecordTest::anEngineEndedEarlyLeavesASessionWithNoStatistics() {
    // Crispy Doom writes its statistics only when it quits normally: ended
    // by SIGTERM, it leaves an empty file. The session is recorded as
    // played, with no statistics, and the earlier record stands.
    if (!installed("/usr/games/crispy-doom"))
        QSKIP("crispy-doom or freedoom is not installed");
    Program program;
    if (!program.withRoom())
        QSKIP("zdbsp is not installed");
    PlaySession earlier;
    earlier.mod =
        modOfLaunch(GameId::Doom2, "", {"C:\\MODS\\ROOM.WAD"}, program.state, program.host);
    earlier.game = GameId::Doom2;
    earlier.engine = "woof";
    earlier.started = 1000;
    earlier.statistics = true;
    platform::LevelStats finished;
    finished.map = "MAP01";
    finished.levelTime = 734;
    earlier.levels = {finished};
    addSession(program.host, earlier);

    const EngineUnderTest running(program.drives, "C", "/usr/games/crispy-doom", "-nogui -nosound",
                                  "crispy-doom");
    program.locate(running, "crispy-doom");
    program.launch();
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("P_SetupLevel: MAP01"),
                              qPrintable(running.output()), 30000);
    running.stop();
    QTRY_COMPARE_WITH_TIMEOUT(program.record().sessions, 2, 20000);
    const ModRecord record = program.record();
    QCOMPARE(int(record.maps.size()), 1);
    QCOMPARE(record.maps[0].finished, 1);
    QCOMPARE(record.maps[0].sessions, 1);
    const QString printed = program.printed();
    QVERIFY2(printed.contains("Sessions: 2, last played"), qPrintable(printed));
    QVERIFY2(printed.contains("finished 1 time, best 0:07.34"), qPrintable(printed));
}

void LevelRecordTest::theRecordIsShownWhereTheModIsPlayed() {
    // A mod of two maps, the first finished twice; and the game with no mod,
    // its MAP02 finished once.
    Program program;
    program.room =
        program.drives.put("MODS/ROOM.WAD", wads::pwadOf({"MAP01", "THINGS", "MAP02", "THINGS"}));
    const EngineUnderTest engine(program.drives, "E", "/bin/true", "", "woof");
    program.locate(engine, "woof");
    auto finished = [&](const std::vector<std::string>& files, const char* map, long time,
                        int kills = 0, int items = 0) {
        PlaySession session;
        session.mod = modOfLaunch(GameId::Doom2, "", files, program.state, program.host);
        session.game = GameId::Doom2;
        session.engine = "woof";
        session.started = 1000;
        session.statistics = true;
        platform::LevelStats level;
        level.map = map;
        level.levelTime = time;
        level.kills = kills;
        level.totalKills = 5;
        level.items = items;
        level.totalItems = 2;
        level.secrets = 0;
        level.totalSecrets = 1;
        session.levels = {level};
        addSession(program.host, session);
    };
    finished({"C:\\MODS\\ROOM.WAD"}, "MAP01", 900, 5, 1);
    finished({"C:\\MODS\\ROOM.WAD"}, "MAP01", 734, 3, 2);
    finished({}, "MAP02", 6000);

    auto marksOf = [&](QComboBox* warp) {
        QStringList marks;
        for (int i = 0; i < warp->count(); ++i)
            if (const QString mark = warp->itemData(i, WarpMarkRole).toString(); !mark.isEmpty())
                marks << warp->itemText(i) + " " + mark + " | " +
                             warp->itemData(i, Qt::AccessibleTextRole).toString() + " | " +
                             warp->itemData(i, Qt::ToolTipRole).toString();
        return marks;
    };
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    auto* warp = d->findChild<QComboBox*>(ui::launch::Warp);
    // The game's own list, by its maps' numbers (named as the IWAD found
    // names them).
    const QStringList own = marksOf(warp);
    QCOMPARE(own.size(), 1);
    QVERIFY2(own[0].startsWith("2   ") && own[0].contains(" ✓ 1:00.00 | 2   ") &&
                 own[0].endsWith(", finished, best 1:00.00 | Finished once, best time 1:00.00"),
             qPrintable(own[0]));

    program.state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\ROOM.WAD"};
    writeExtras(GameId::Doom2, program.state, program.host);
    click(d->findChild<QPushButton*>(ui::launch::GoBack));
    d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    warp = d->findChild<QComboBox*>(ui::launch::Warp);
    QCOMPARE(marksOf(warp), QStringList{"1  (ROOM.WAD) ✓ 0:07.34 | 1  (ROOM.WAD), finished, best "
                                        "0:07.34 | Finished 2 times, best time 0:07.34"});
    // The entry's text is the map's as before: picked, it warps there.
    pickMap(warp, "1");
    QCOMPARE(warp->currentText(), "1  (ROOM.WAD)");

    // Extras says how much of the mod is finished, and its Record... shows
    // each map.
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    const QString date = QString::fromStdString(recordDateText(1000));
    QCOMPARE(extras->findChild<QLabel*>("lblPlayRecord")->text(),
             "1 of 2 maps finished, last played " + date.left(10));
    click(extras->findChild<QPushButton*>("cmdRecord"));
    RecordView* view = program.window->launchForms().record().get();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->objectName(), "frmPlayRecord");
    QCOMPARE(view->findChild<QLabel*>("lblRecordSummary")->text(),
             "ROOM.WAD: 2 sessions, last played " + date + ".");
    auto* maps = view->findChild<QTreeWidget*>("lstPlayRecord");
    QCOMPARE(maps->topLevelItemCount(), 2);
    auto row = [&](int i) {
        QStringList columns;
        for (int c = 0; c < maps->columnCount(); ++c)
            columns << maps->topLevelItem(i)->text(c);
        return columns.join('|');
    };
    QCOMPARE(row(0), "MAP01||2 times|0:07.34|5/5 (100%)|2/2 (100%)|0/1|2");
    QCOMPARE(row(1), "MAP02||no|||||");
    QCOMPARE(maps->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
             "MAP01, Finished 2 times, Best time 0:07.34, Kills 5/5 (100%), Items 2/2 (100%), "
             "Secrets 0/1, "
             "Sessions 2");
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!program.window->launchForms().record().get());
}

QTEST_MAIN(LevelRecordTest)
#include "tst_levelrecord.moc"
