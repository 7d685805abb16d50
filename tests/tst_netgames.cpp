// Deathmatch, time limits and games of three, played for real: launchers on
// this machine, each with a prefix of its own, start Debian's engines with
// Freedoom and meet on 127.0.0.1. The rules are picked on the waiting side
// only; the engines' own logs say what each one plays. And an engine with no
// network game is refused before anything starts.

#include "launch/LaunchDialog.h"
#include "plan/EngineTable.h"
#include "support/NetworkPlay.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QtTest>

using namespace player;
using namespace network_play;

class NetGamesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void theHostsRulesHoldOnBothSides_data();
    void theHostsRulesHoldOnBothSides();
    void threePlayersMeet();
    void anEngineWithoutNetworkGamesIsRefused();
    void aMeetingPortAnotherProgramHoldsIsTold();

private:
    QTemporaryDir home_;
};

namespace {

bool enginesInstalled() {
    return pathExists("/usr/games/chocolate-doom") && pathExists("/usr/games/crispy-doom") &&
           pathExists(freedoomFolder / "freedoom1.wad");
}

// Whether an engine's log holds a text, waiting for it as the game starts.
void waitForLine(const EngineLauncher& side, const QString& text) {
    QTRY_VERIFY2_WITH_TIMEOUT(side.engine->output().contains(text),
                              qPrintable(text + " not in:\n" + side.engine->output()), 60000);
}

} // namespace

void NetGamesTest::initTestCase() {
    runEnginesUnder(home_.path());
}

void NetGamesTest::theHostsRulesHoldOnBothSides_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("waitingPicks");
    QTest::addColumn<QStringList>("callingPicks");
    QTest::addColumn<QStringList>("rules");  // the waiting side's Extras
    QTest::addColumn<QStringList>("logged"); // what both engines say
    QTest::newRow("serial link: deathmatch, five minutes")
        << "Serial Link" << QStringList{} << QStringList{}
        << QStringList{ui::pickOf(ui::extras::NetGame, "Deathmatch"),
                       ui::pickOf(ui::extras::TimeLimit, "5 Minutes")}
        << QStringList{"deathmatch: 1", "Levels will end after 5 minutes"};
    QTest::newRow("modem: Deathmatch 2.0")
        << "Modem" << QStringList{ui::pickOf(ui::modem::Niche, "Answer")}
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial")}
        << QStringList{ui::pickOf(ui::extras::NetGame, "Deathmatch 2.0")}
        << QStringList{"deathmatch: 2"};
}

void NetGamesTest::theHostsRulesHoldOnBothSides() {
    QFETCH(QString, type);
    QFETCH(QStringList, waitingPicks);
    QFETCH(QStringList, callingPicks);
    QFETCH(QStringList, rules);
    QFETCH(QStringList, logged);
    if (!enginesInstalled())
        QSKIP("chocolate-doom, crispy-doom or freedoom is not installed");
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    EngineLauncher waiting("A"), calling("B", "/usr/games/crispy-doom", "crispy-doom");
    qunsetenv("DOOMWADDIR"); // Freedoom, as a player has it
    waiting.start();
    calling.start();

    const QString told = launchWaiting(
        waiting, type, waitingPicks,
        {ui::pickOf(ui::launch::Warp, "E1M4"), ui::pickOf(ui::launch::Skill, "Ultra-Violence")},
        rules);
    QVERIFY2(told.contains("waits for the other player"), qPrintable(told));
    launchCalling(calling, type, callingPicks);
    if (QTest::currentTestFailed())
        return;

    waitForLine(waiting, "player 1 of 2");
    waitForLine(calling, "player 2 of 2");
    for (const EngineLauncher* side : {&waiting, &calling})
        for (const QString& line : logged)
            waitForLine(*side, line);
    // The side that joins was given none of the rules: it took the host's.
    const std::string joined = readAll(calling.drives.driveC() / "ENGINES/B/Bolt_Rig.cfg");
    QVERIFY2(joined.find("deathmatch") == std::string::npos &&
                 joined.find("timer") == std::string::npos,
             joined.c_str());
}

void NetGamesTest::threePlayersMeet() {
    if (!enginesInstalled())
        QSKIP("chocolate-doom, crispy-doom or freedoom is not installed");
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    EngineLauncher host("A"), second("B"), third("C", "/usr/games/crispy-doom", "crispy-doom");
    qunsetenv("DOOMWADDIR");
    for (EngineLauncher* side : {&host, &second, &third})
        side->start();

    const QString told = launchWaiting(
        host, "Serial Link", {}, {ui::pickOf(ui::launch::Warp, "E1M4")},
        {ui::pickOf(ui::extras::NetGame, "Deathmatch"), ui::pickOf(ui::extras::Players, "3")});
    QVERIFY2(told.contains("waits for 2 other players, a game of 3"), qPrintable(told));
    launchCalling(second, "Serial Link", {});
    launchCalling(third, "Serial Link", {});
    if (QTest::currentTestFailed())
        return;
    waitForLine(host, "player 1 of 3");
    // The server numbers the joiners in the order they reach it, and which
    // engine gets there first is up to the machine: between them, 2 and 3.
    waitForLine(second, " of 3 (3 nodes)");
    waitForLine(third, " of 3 (3 nodes)");
    const bool secondIsTwo = second.engine->output().contains("player 2 of 3");
    QVERIFY2(second.engine->output().contains(secondIsTwo ? "player 2 of 3" : "player 3 of 3") &&
                 third.engine->output().contains(secondIsTwo ? "player 3 of 3" : "player 2 of 3"),
             qPrintable(second.engine->output() + "\n" + third.engine->output()));
    for (const EngineLauncher* side : {&host, &second, &third})
        waitForLine(*side, "deathmatch: 1");
}

void NetGamesTest::anEngineWithoutNetworkGamesIsRefused() {
    // DSDA-Doom stops at once on -connect; the player is told so, and is
    // never asked to wait for someone who cannot come.
    if (!pathExists("/usr/games/dsda-doom"))
        QSKIP("dsda-doom is not installed");
    EngineLauncher launcher("A", "/usr/games/dsda-doom", "dsda-doom");
    launcher.start();
    LaunchDialog* d = launcher.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    chooseConnection(launcher, d, "Modem", {ui::pickOf(ui::modem::Niche, "Answer")}, nullptr);
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY(!waitingMessage());
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("DSDA-Doom plays no network game") &&
                 text.contains(QString::fromStdString(enginesThatPlayOverNetwork())),
             qPrintable(text));
    QVERIFY(!pathExists(launcher.engine->pid)); // nothing started
    QVERIFY(d->isVisible());
}

void NetGamesTest::aMeetingPortAnotherProgramHoldsIsTold() {
    // Another program holds the port: the engine says "Unable to bind" and,
    // on a desktop, waits in an error window of its own. The player is told.
    if (!enginesInstalled())
        QSKIP("chocolate-doom, crispy-doom or freedoom is not installed");
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(quint16(meeting.port));
    QCOMPARE(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Named as Chocolate Doom, and heard by the launcher as it would be.
    EngineLauncher waiting("A", "/usr/games/chocolate-doom", "chocolate-doom", true);
    qunsetenv("DOOMWADDIR");
    waiting.start();
    const QString told = launchWaiting(waiting, "Serial Link", {});
    QVERIFY2(told.contains("Anyone who can reach port " + QString::number(meeting.port)),
             qPrintable(told));
    QTRY_VERIFY_WITH_TIMEOUT(failureMessage(), 20000);
    const QString text = failureMessage()->text();
    for (const QString& words :
         {QString("Doom cannot host the network game"), QString("Unable to bind to port"),
          QString("holds port %1").arg(meeting.port)})
        QVERIFY2(text.contains(words), qPrintable(text));
    // In front of the window it is about: the main window, the dialog having gone.
    QCOMPARE(failureMessage()->parentWidget(), waiting.window.get());
    ::close(holder);
}

QTEST_MAIN(NetGamesTest)
#include "tst_netgames.moc"
