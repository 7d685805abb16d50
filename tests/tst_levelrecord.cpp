// The play record from real launches: Debian's engines play a map that
// ends by itself, headless, and what they write of it is read when they
// end; --print-record then shows the map finished with its time. An engine
// that leaves nothing is a session with no statistics.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "launch/LaunchDialog.h"
#include "state/GameTable.h"
#include "support/EndingMap.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/PrinterRun.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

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

QTEST_MAIN(LevelRecordTest)
#include "tst_levelrecord.moc"
