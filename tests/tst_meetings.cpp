// Modem and Serial Link games that start: through the dialogs, what a DOS
// launch sets up (with a stand-in for DOSBox); and two launchers on this
// machine, each with a prefix of its own, meeting on 127.0.0.1 (never
// another address): with Chocolate Doom, and with a stand-in for the serial
// driver in two DOSBoxes.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "support/NetworkPlay.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;
using namespace network_play;

class MeetingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this after every row, passed or failed. A message left open would otherwise be
    // found by the next row's failureMessage().
    void cleanup() { closeFailureMessages(); }
    void aDosLaunchSetsUpItsSerialPort_data();
    void aDosLaunchSetsUpItsSerialPort();
    void twoEnginesMeet_data();
    void twoEnginesMeet();
    void twoDosGamesMeetInDosBox_data();
    void twoDosGamesMeetInDosBox();

private:
    // A member, so that the folder the engines run under lasts for all the tests and is removed
    // with the object.
    QTemporaryDir home_;
};

void MeetingsTest::initTestCase() {
    runEnginesUnder(home_.path());
    // The rows of the serial port test expect port 2342, so a value from the surrounding
    // environment must not stay in place.
    qunsetenv("BOLTRIG_MEETING_PORT");
}

namespace {

std::string recorderImage() {
    return readAll(BOLTRIG_DOS_RECORDER);
}

// Doom located as a DOS game with its serial driver, and a "dosbox" on the
// PATH that records how it was started and names the player's own
// configuration (conf) when asked.
struct DosStandIn : ProgramUnderTest {
    // The base class is built first, so drives is ready for these initialisers.
    fs::path record = drives.root() / "dosbox.txt";
    fs::path playerConf = drives.root() / "dosbox-0.74-3.conf";
    // Read before the constructor's body changes PATH, since member initialisers run ahead of it.
    QByteArray oldPath = qgetenv("PATH");

    DosStandIn() {
        // The environment is set up here, before the test calls start(), so that whatever the
        // program launches inherits it.
        qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
        qputenv("BOLTRIG_DOSBOX_CONF", QByteArray::fromStdString(playerConf.string()));
        drives.put("GAMES/DOOM/DOOM.EXE", recorderImage());
        drives.put("GAMES/DOOM/SERSETUP.EXE", recorderImage());
        locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
        const fs::path bin = drives.root() / "bin";
        fs::create_directories(bin);
        // A rename keeps the file's permissions, so the recorder stays runnable under the plain
        // name that a PATH search looks for.
        fs::rename(drives.putRecorder("../bin-source/dosbox"), bin / "dosbox");
        // Put in front of the old PATH, so this dosbox is found even where a real one is
        // installed.
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    // PATH has to be put back for the tests that follow in the same process: the last one plays in
    // a real DOSBox.
    ~DosStandIn() {
        qputenv("PATH", oldPath);
        qunsetenv("BOLTRIG_DOSBOX_CONF");
    }
    // The configuration the launch gave DOSBox.
    std::string configuration() {
        // On a timeout the QTRY macro does a plain return, which a function returning a string
        // cannot contain; the lambda gives it a void function to leave. The failure is recorded
        // all the same, and the code goes on to the next line.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000); }();
        // The item at index 2 is the path of the configuration file. value() gives an empty string
        // if there are fewer items, where indexing would go out of range.
        return readAll(recordedArguments(record).value(2).toStdString());
    }
};

} // namespace

void MeetingsTest::aDosLaunchSetsUpItsSerialPort_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("picks");
    // An empty address is not the same as "-": the prompt is then shown and answered with nothing,
    // which for a serial link means to wait. The address in the rows is from a range reserved for
    // examples.
    QTest::addColumn<QString>("address");      // typed at the prompt; "-" for none
    QTest::addColumn<QString>("playerSerial"); // the player's own [serial] lines
    QTest::addColumn<QString>("setting");      // the launch's serial line, or empty for none
    QTest::addColumn<QString>("firstLine");    // of the response file
    QTest::addColumn<QString>("modemCfg");     // written, "player's" kept, or empty for none
    // The player's two dummy ports count as free, so the launch sets the picked one. The baud rate
    // ends up as the last line of MODEM.CFG.
    QTest::newRow("modem, answering on COM2 at 38400")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Answer"), ui::pickOf(ui::modem::Port, "Com2"),
                       ui::pickOf(ui::modem::Baud, "38400")}
        << "-"
        << "serial1=dummy\nserial2=dummy\n"
        << "serial2=modem listenport:2342"
        << " -answer"
        << "ATZ\r\nATH0\r\n38400\r\n";
    // The dialling side listens on port 0, not 2342. No baud rate is picked here, and 57600 is
    // what gets written.
    QTest::newRow("modem, dialling a bare address: the port is added")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial"), ui::pickOf(ui::modem::Port, "Com1")}
        << "192.0.2.7"
        << ""
        << "serial1=modem listenport:0"
        << " -dial 192.0.2.7:2342"
        << "ATZ\r\nATH0\r\n57600\r\n";
    // The typed port 5000 stays; 2342 is added only to an address without one.
    QTest::newRow("modem, dialling an address with its port")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial"), ui::pickOf(ui::modem::Port, "Com3")}
        << "192.0.2.7:5000"
        << ""
        << "serial3=modem listenport:0"
        << " -dial 192.0.2.7:5000"
        << "ATZ\r\nATH0\r\n57600\r\n";
    // The player's port is already a modem, so the launch writes no serial line of its own, and
    // the MODEM.CFG that is there is left alone.
    QTest::newRow("modem, the player's own port and MODEM.CFG")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Answer"), ui::pickOf(ui::modem::Port, "Com1")}
        << "-"
        << "serial1=modem listenport:5000\n"
        << ""
        << " -answer"
        << "player's";
    // With a real modem behind the port the text is a phone number, so no port is added to it.
    // MODEM.CFG is still written, as the player has none.
    QTest::newRow("modem, dialling through the player's own real modem: as typed")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial"), ui::pickOf(ui::modem::Port, "Com2")}
        << "9,5551234"
        << "serial2=directserial realport:ttyS0\n"
        << ""
        << " -dial 9,5551234"
        << "ATZ\r\nATH0\r\n57600\r\n";
    // A disabled port is free to use, like a dummy one. Without a server the null modem waits, and
    // the row below, with one, connects.
    QTest::newRow("serial link, waiting on COM4")
        << "Serial Link" << QStringList{ui::pickOf(ui::serial::Port, "Com4")} << ""
        << "serial4=disabled\n"
        << "serial4=nullmodem port:2342"
        << " -com4"
        << "";
    QTest::newRow("serial link, to an address")
        << "Serial Link" << QStringList{ui::pickOf(ui::serial::Port, "Com1")} << "192.0.2.7"
        << ""
        << "serial1=nullmodem server:192.0.2.7 port:2342"
        << " -com1"
        << "";
}

void MeetingsTest::aDosLaunchSetsUpItsSerialPort() {
    QFETCH(QString, type);
    QFETCH(QStringList, picks);
    QFETCH(QString, address);
    QFETCH(QString, playerSerial);
    QFETCH(QString, setting);
    QFETCH(QString, firstLine);
    QFETCH(QString, modemCfg);
    DosStandIn program;
    // The serial lines stand between two other sections, so reading them has to start and stop at
    // the right headings. The temporary stream closes the file before the program starts.
    std::ofstream(program.playerConf) << "[sdl]\nfullscreen=false\n[serial]\n"
                                      << playerSerial.toStdString() << "[autoexec]\n";
    // These lines differ from those a launch writes in the other rows, so an overwritten file
    // would show.
    const std::string playersCfg = "AT&F\r\nATH\r\n9600\r\n";
    if (modemCfg == "player's")
        program.drives.put("GAMES/DOOM/modem.cfg", playersCfg);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // A null pointer stands for no prompt, and a pointer to an empty string for a prompt answered
    // with nothing.
    chooseConnection(program, d, type, picks, address == "-" ? nullptr : &address);
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    // A side that waits for the other may first show a message. It is answered here, before
    // configuration() waits for DOSBox to have been started.
    if (waitingMessage())
        QVERIFY(!startFromWaitingMessage().isEmpty());

    const std::string conf = program.configuration();
    if (setting.isEmpty()) {
        // Without a section of its own, the launch's configuration cannot override the player's
        // serial line.
        QVERIFY2(conf.find("[serial]") == std::string::npos, conf.c_str());
    } else {
        // The line must come straight after the heading and be complete: the closing line break
        // keeps port:2342 from matching a longer number.
        QVERIFY2(conf.find("[serial]\n" + setting.toStdString() + "\n") != std::string::npos,
                 conf.c_str());
    }
    const std::string response = readAll(program.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg");
    // The first line is 14 spaces and then the option, whose own leading space makes 15 before the
    // dash. If there is no line break, find gives npos and the whole text is compared.
    QCOMPARE(QString::fromStdString(response.substr(0, response.find("\r\n"))),
             QString(14, ' ') + firstLine);
    // A line ending in the bare address would mean that a dialled address went out without its
    // port.
    QVERIFY(response.find("192.0.2.7\r\n") == std::string::npos || address == "-");
    const fs::path cfg = program.drives.driveC() / "GAMES/DOOM/MODEM.CFG";
    if (modemCfg == "player's") {
        // DOS ignores case in names, so a MODEM.CFG beside the player's modem.cfg would be a
        // second file of the same name.
        QVERIFY(!pathExists(cfg));
        QCOMPARE(readAll(program.drives.driveC() / "GAMES/DOOM/modem.cfg"), playersCfg);
    } else if (modemCfg.isEmpty()) {
        QVERIFY(!pathExists(cfg));
    } else {
        QCOMPARE(QString::fromStdString(readAll(cfg)), modemCfg);
    }
}

void MeetingsTest::twoEnginesMeet_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("waitingPicks");
    QTest::addColumn<QStringList>("callingPicks");
    QTest::newRow("modem: answer, then dial a bare address")
        << "Modem" << QStringList{ui::pickOf(ui::modem::Niche, "Answer")}
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial")};
    // A modem game picks its side with Answer or Dial. A serial link has no such pick, so the
    // lists are empty and the two launch helpers make the difference.
    QTest::newRow("serial link: wait, then join")
        << "Serial Link" << QStringList{} << QStringList{};
}

void MeetingsTest::twoEnginesMeet() {
    QFETCH(QString, type);
    QFETCH(QStringList, waitingPicks);
    QFETCH(QStringList, callingPicks);
    if (!pathExists("/usr/games/chocolate-doom") || !pathExists(freedoomFolder / "freedoom1.wad"))
        QSKIP("chocolate-doom or freedoom is not installed");
    // Declared ahead of the launchers, so it outlives them. A port of zero fails the test before
    // anything is started.
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    EngineLauncher waiting("A"), calling("B");
    qunsetenv("DOOMWADDIR"); // Freedoom, as a player has it
    waiting.start();
    calling.start();

    // The waiting side goes first, and the text shown to its player has to name the port the other
    // side will call. The level and skill are picked on this side alone.
    const QString told = launchWaiting(
        waiting, type, waitingPicks,
        {ui::pickOf(ui::launch::Warp, "E1M4"), ui::pickOf(ui::launch::Skill, "Ultra-Violence")});
    QVERIFY2(told.contains(":" + QString::number(meeting.port)), qPrintable(told));
    launchCalling(calling, type, callingPicks);
    // A failed check inside the helper returns from the helper only, so it is looked up here;
    // otherwise the test would go on into waits of a minute each.
    if (QTest::currentTestFailed())
        return;

    // Both engines play one game of two, on the level the host picked.
    QTRY_VERIFY_WITH_TIMEOUT(waiting.engine->output().contains("player 1 of 2"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(calling.engine->output().contains("player 2 of 2"), 60000);
    QVERIFY2(calling.engine->output().contains("Connected to 127.0.0.1:" +
                                               QString::number(meeting.port)),
             qPrintable(calling.engine->output()));
    // Skills count from 0, so Ultra-Violence is 3, and startmap 4 is the map of E1M4. The calling
    // side picked neither, so finding the same line there shows that it took the host's settings.
    for (const EngineLauncher* side : {&waiting, &calling})
        QVERIFY2(side->engine->output().contains("startskill 3  deathmatch: 0  startmap: 4"),
                 qPrintable(side->engine->output()));
}

namespace {

// A launcher whose Doom is a DOS game in DOSBox, with the stand-in for its
// serial driver; HELLO.TXT holds the line this side sends.
struct DosLauncher : ProgramUnderTest {
    fs::path folder = drives.driveC() / "GAMES/DOOM";

    explicit DosLauncher(const char* side) {
        drives.put("GAMES/DOOM/DOOM.EXE", recorderImage());
        // Here the driver is a program that really uses the serial port, while DOOM.EXE is still
        // the recorder. It leaves the text files that the test reads from this folder.
        drives.put("GAMES/DOOM/SERSETUP.EXE", readAll(BOLTRIG_DOS_SERIAL));
        drives.put("GAMES/DOOM/HELLO.TXT", std::string("HELLO FROM ") + side);
        locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
    }
    QString file(const char* name) const { return QString::fromStdString(readAll(folder / name)); }
};

} // namespace

void MeetingsTest::twoDosGamesMeetInDosBox_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("waitingPicks");
    QTest::addColumn<QStringList>("callingPicks");
    // Each entry has to appear somewhere in that side's LOG.TXT; their order is not checked. PORT
    // is replaced by the meeting's port number when the log is compared.
    QTest::addColumn<QStringList>("waitingLog");
    QTest::addColumn<QStringList>("callingLog");
    // RING is expected on the answering side and DIAL on the other, so the two logs also show that
    // the roles were not swapped.
    QTest::newRow("modem on COM2: answer, then dial a bare address")
        << "Modem"
        << QStringList{ui::pickOf(ui::modem::Niche, "Answer"), ui::pickOf(ui::modem::Port, "Com2")}
        << QStringList{ui::pickOf(ui::modem::Niche, "Dial"), ui::pickOf(ui::modem::Port, "Com2")}
        << QStringList{"COM2", "INIT ATZ", "< OK", "< RING", "< CONNECT"}
        << QStringList{"COM2", "INIT ATZ", "< OK", "DIAL 127.0.0.1:PORT", "< CONNECT"};
    QTest::newRow("serial link on COM1: wait, then connect")
        << "Serial Link" << QStringList{ui::pickOf(ui::serial::Port, "Com1")}
        << QStringList{ui::pickOf(ui::serial::Port, "Com1")} << QStringList{"COM1", "SERIAL LINK"}
        << QStringList{"COM1", "SERIAL LINK"};
}

void MeetingsTest::twoDosGamesMeetInDosBox() {
    QFETCH(QString, type);
    QFETCH(QStringList, waitingPicks);
    QFETCH(QStringList, callingPicks);
    QFETCH(QStringList, waitingLog);
    QFETCH(QStringList, callingLog);
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    DosLauncher waiting("A"), calling("B");
    waiting.start();
    calling.start();

    QVERIFY(!launchWaiting(waiting, type, waitingPicks).isEmpty());
    // The waiting side runs before the other one starts, as its player was told.
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(waiting.folder / "STARTED.TXT"), 60000);
    launchCalling(calling, type, callingPicks);
    if (QTest::currentTestFailed())
        return;

    // PEER.TXT is read right after this without a wait of its own, so it has to be complete by the
    // time LOG.TXT exists.
    QTRY_VERIFY_WITH_TIMEOUT(
        pathExists(waiting.folder / "LOG.TXT") && pathExists(calling.folder / "LOG.TXT"), 90000);
    // Crosswise: each side must have received the line the other one sent, so the link is shown to
    // carry data both ways.
    QCOMPARE(waiting.file("PEER.TXT"), "HELLO FROM B");
    QCOMPARE(calling.file("PEER.TXT"), "HELLO FROM A");
    const QString port = QString::number(meeting.port);
    for (const QString& line : waitingLog)
        QVERIFY2(waiting.file("LOG.TXT").contains(line), qPrintable(waiting.file("LOG.TXT")));
    // Taken by value, unlike in the loop above, because replace() changes the string in place.
    for (QString line : callingLog)
        QVERIFY2(calling.file("LOG.TXT").contains(line.replace("PORT", port)),
                 qPrintable(calling.file("LOG.TXT")));
}

QTEST_MAIN(MeetingsTest)
#include "tst_meetings.moc"
