// Modem and Serial Link games over the network. The pure parts as tables:
// addresses to dial lines, DOSBox's serial settings, a player's own serial
// port, an engine's network switches. Then, through the dialogs, what a
// DOS launch sets up; and two launchers on this machine, each with a prefix
// of its own, meeting on 127.0.0.1 (never another address): with Chocolate
// Doom, and with a stand-in for the serial driver in two DOSBoxes.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/NetworkChoices.h"
#include "platform/engines/NetworkGame.h"
#include "support/NetworkPlay.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;
using namespace network_play;
using platform::NetworkGame;
using Type = NetworkGame::Type;
using Role = NetworkGame::Role;

namespace {

// A network game of a table's row.
NetworkGame gameOf(int type, int role, const QString& address) {
    NetworkGame game;
    game.type = Type(type);
    game.role = Role(role);
    game.address = address.toStdString();
    return game;
}

} // namespace

class NetworkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void addressesBecomeDialLines_data();
    void addressesBecomeDialLines();
    void dosBoxSerialSettings_data();
    void dosBoxSerialSettings();
    void playersOwnSerialPorts_data();
    void playersOwnSerialPorts();
    void engineNetworkSwitches_data();
    void engineNetworkSwitches();
    void choicesBecomeANetworkGame_data();
    void choicesBecomeANetworkGame();
    void theWaitingPlayerIsToldWhereToMeet();
    void aDosLaunchSetsUpItsSerialPort_data();
    void aDosLaunchSetsUpItsSerialPort();
    void twoEnginesMeet_data();
    void twoEnginesMeet();
    void twoDosGamesMeetInDosBox_data();
    void twoDosGamesMeetInDosBox();

private:
    QTemporaryDir home_;
};

void NetworkTest::initTestCase() {
    qputenv("HOME", home_.path().toUtf8());
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    qunsetenv("BOLTRIG_MEETING_PORT");
}

void NetworkTest::addressesBecomeDialLines_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dialled"); // empty: refused
    QTest::addColumn<QString>("why");
    QTest::newRow("an address") << "192.0.2.7"
                                << "192.0.2.7:2342"
                                << "";
    QTest::newRow("an address with its port") << "192.0.2.7:5000"
                                              << "192.0.2.7:5000"
                                              << "";
    QTest::newRow("a machine's name") << "doom-box.example"
                                      << "doom-box.example:2342"
                                      << "";
    QTest::newRow("a phone number") << "5551234"
                                    << "5551234:2342"
                                    << "";
    QTest::newRow("64 characters") << QString(60, 'a') + ".com" << QString(60, 'a') + ".com:2342"
                                   << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << "no address";
    QTest::newRow("a space") << "555 1234"
                             << ""
                             << "space";
    QTest::newRow("a trailing space") << "192.0.2.7 "
                                      << ""
                                      << "space";
    QTest::newRow("65 characters") << QString(61, 'a') + ".com"
                                   << ""
                                   << "longer than 64";
    QTest::newRow("an underscore") << "doom_box"
                                   << ""
                                   << "'_'";
    QTest::newRow("a semicolon") << "a;b"
                                 << ""
                                 << "';'";
    QTest::newRow("no port after the colon") << "192.0.2.7:"
                                             << ""
                                             << "port";
    QTest::newRow("port 0") << "192.0.2.7:0"
                            << ""
                            << "port";
    QTest::newRow("port 70000") << "192.0.2.7:70000"
                                << ""
                                << "port";
    QTest::newRow("letters in the port") << "192.0.2.7:23x"
                                         << ""
                                         << "port";
    QTest::newRow("no machine") << ":2342"
                                << ""
                                << "no machine";
    QTest::newRow("a dash alone") << "-"
                                  << ""
                                  << "dash";
    QTest::newRow("two dots") << ".."
                              << ""
                              << "empty part";
    QTest::newRow("dashes around a name") << "-x.-"
                                          << ""
                                          << "dash";
    QTest::newRow("a name ending in a dot") << "doom-box.example."
                                            << ""
                                            << "empty part";
    QTest::newRow("IPv4 parts above 255") << "999.999.999.999"
                                          << ""
                                          << "\"999\" is not a number from 0 to 255";
    QTest::newRow("IPv4 with three parts") << "192.0.2"
                                           << ""
                                           << "four numbers";
    QTest::newRow("IPv4 part 256") << "192.0.2.256:5000"
                                   << ""
                                   << "\"256\"";
    QTest::newRow("IPv4 at its edges") << "0.0.0.255"
                                       << "0.0.0.255:2342"
                                       << "";
    QTest::newRow("a label of 63 characters") << QString(63, 'a') << QString(63, 'a') + ":2342"
                                              << "";
}

void NetworkTest::addressesBecomeDialLines() {
    QFETCH(QString, typed);
    QFETCH(QString, dialled);
    QFETCH(QString, why);
    std::string reason;
    const auto address = platform::parseAddress(typed.toStdString(), 2342, &reason);
    if (dialled.isEmpty()) {
        QVERIFY(!address);
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
    } else {
        QVERIFY2(address, reason.c_str());
        QCOMPARE(QString::fromStdString(platform::addressText(*address)), dialled);
    }
}

void NetworkTest::dosBoxSerialSettings_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("setting"); // empty: none
    QTest::newRow("modem, answering") << int(Type::Modem) << int(Role::Wait) << ""
                                      << "modem listenport:2342";
    QTest::newRow("modem, dialling") << int(Type::Modem) << int(Role::Call) << "192.0.2.7"
                                     << "modem listenport:0";
    QTest::newRow("modem, neither") << int(Type::Modem) << int(Role::Neither) << ""
                                    << "";
    QTest::newRow("serial link, waiting") << int(Type::SerialLink) << int(Role::Wait) << ""
                                          << "nullmodem port:2342";
    QTest::newRow("serial link, to an address")
        << int(Type::SerialLink) << int(Role::Call) << "192.0.2.7"
        << "nullmodem server:192.0.2.7 port:2342";
    QTest::newRow("serial link, to an address and port")
        << int(Type::SerialLink) << int(Role::Call) << "192.0.2.7:5000"
        << "nullmodem server:192.0.2.7 port:5000";
    QTest::newRow("no network game") << int(Type::None) << int(Role::Neither) << ""
                                     << "";
}

void NetworkTest::dosBoxSerialSettings() {
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, address);
    QFETCH(QString, setting);
    const auto got = platform::dosBoxSerialSetting(gameOf(type, role, address), 2342);
    QCOMPARE(QString::fromStdString(got.value_or("")), setting);
}

void NetworkTest::playersOwnSerialPorts_data() {
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("free");
    const QString debian = "[sdl]\nfullscreen=false\n[serial]\n# serial1: set type of device\n"
                           "serial1=dummy\nserial2=dummy\nserial3=disabled\nserial4=disabled\n"
                           "[autoexec]\n";
    QTest::newRow("Debian's defaults, COM1") << debian << 1 << "dummy" << true;
    QTest::newRow("Debian's defaults, COM3") << debian << 3 << "disabled" << true;
    QTest::newRow("the player's modem") << "[serial]\r\nserial1=modem listenport:5000\r\n"
                                        << 1 << "modem listenport:5000" << false;
    QTest::newRow("the player's real port") << "[SERIAL]\n  Serial2 = directserial realport:ttyS0\n"
                                            << 2 << "directserial realport:ttyS0" << false;
    QTest::newRow("the last one holds") << "[serial]\nserial1=nullmodem\nserial1=dummy irq:4\n"
                                        << 1 << "dummy irq:4" << true;
    QTest::newRow("only in the serial section") << "[dos]\nserial1=modem\n[serial]\nserial2=modem\n"
                                                << 1 << "" << true;
    QTest::newRow("a comment") << "[serial]\n#serial1=modem\n" << 1 << "" << true;
    QTest::newRow("no file") << "" << 4 << "" << true;
}

void NetworkTest::playersOwnSerialPorts() {
    QFETCH(QString, configuration);
    QFETCH(int, port);
    QFETCH(QString, setting);
    QFETCH(bool, free);
    const std::string got = platform::configuredSerialPort(configuration.toStdString(), port);
    QCOMPARE(QString::fromStdString(got), setting);
    QCOMPARE(platform::serialPortIsFree(got), free);
}

void NetworkTest::engineNetworkSwitches_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("switches");
    const QStringList host{"-privateserver", "-nodes", "2", "-port", "2342"};
    QTest::newRow("modem, answering hosts") << int(Type::Modem) << int(Role::Wait) << "" << host;
    QTest::newRow("modem, neither picked, hosts")
        << int(Type::Modem) << int(Role::Neither) << "" << host;
    QTest::newRow("modem, dialling joins") << int(Type::Modem) << int(Role::Call) << "192.0.2.7"
                                           << QStringList{"-connect", "192.0.2.7:2342"};
    QTest::newRow("serial link, waiting hosts")
        << int(Type::SerialLink) << int(Role::Wait) << "" << host;
    QTest::newRow("serial link, to an address and port joins")
        << int(Type::SerialLink) << int(Role::Call) << "192.0.2.7:5000"
        << QStringList{"-connect", "192.0.2.7:5000"};
    QTest::newRow("normal") << int(Type::None) << int(Role::Neither) << "" << QStringList{};
}

void NetworkTest::engineNetworkSwitches() {
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, address);
    QFETCH(QStringList, switches);
    QStringList got;
    for (const std::string& s : platform::engineNetworkArguments(gameOf(type, role, address), 2342))
        got << QString::fromStdString(s);
    QCOMPARE(got, switches);
}

void NetworkTest::choicesBecomeANetworkGame_data() {
    QTest::addColumn<QString>("gameType");
    QTest::addColumn<QStringList>(
        "state"); // DialArg, ModemPortArg, BaudArg, SerialPortArg, PeerAddress
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("comPort");
    QTest::addColumn<int>("speed");
    QTest::newRow("modem, dialling on COM3 at 14400")
        << "Modem" << QStringList{" -dial 192.0.2.7", " -COM3", " -14400", "", ""}
        << int(Type::Modem) << int(Role::Call) << "192.0.2.7" << 3 << 14400;
    QTest::newRow("modem, a cancelled number")
        << "Modem" << QStringList{" -dial ", " -COM4", "", "", ""} << int(Type::Modem)
        << int(Role::Call) << "" << 4 << 57600;
    QTest::newRow("modem, answering")
        << "Modem" << QStringList{" -answer", " -COM1", " -9600", "", "192.0.2.9"}
        << int(Type::Modem) << int(Role::Wait) << "" << 1 << 9600;
    QTest::newRow("modem, never confirmed")
        << "Modem" << QStringList{"", "", "", "", ""} << int(Type::Modem) << int(Role::Neither)
        << "" << 1 << 57600;
    QTest::newRow("serial link, waiting")
        << "Serial Link" << QStringList{"", "", "", " -com2", ""} << int(Type::SerialLink)
        << int(Role::Wait) << "" << 2 << 57600;
    QTest::newRow("serial link, to an address")
        << "Serial Link" << QStringList{" -dial 1", "", "", " -com4", "192.0.2.7:5000"}
        << int(Type::SerialLink) << int(Role::Call) << "192.0.2.7:5000" << 4 << 57600;
    QTest::newRow("normal") << "Normal" << QStringList{" -dial 1", " -COM2", "", " -com2", "x"}
                            << int(Type::None) << int(Role::Neither) << "" << 1 << 57600;
}

void NetworkTest::choicesBecomeANetworkGame() {
    QFETCH(QString, gameType);
    QFETCH(QStringList, state);
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, address);
    QFETCH(int, comPort);
    QFETCH(int, speed);
    AppState app;
    app.DialArg = state[0].toStdString();
    app.ModemPortArg = state[1].toStdString();
    app.BaudArg = state[2].toStdString();
    app.SerialPortArg = state[3].toStdString();
    app.PeerAddress = state[4].toStdString();
    const NetworkGame game = networkGame(gameType.toStdString(), app);
    QCOMPARE(int(game.type), type);
    QCOMPARE(int(game.role), role);
    QCOMPARE(QString::fromStdString(game.address), address);
    if (game.type != Type::None) {
        QCOMPARE(game.comPort, comPort);
        QCOMPARE(game.speed, speed);
    }
}

void NetworkTest::theWaitingPlayerIsToldWhereToMeet() {
    NetworkGame modem;
    modem.type = Type::Modem;
    modem.role = Role::Wait;
    const QString text = QString::fromStdString(
        waitingMessage(modem, "Doom II", 2342, {"192.168.1.5", "10.0.0.2"}, false));
    for (const char* words : {"Doom II", "start it first", "Modem", "Dial",
                              "192.168.1.5:2342 or 10.0.0.2:2342", "Both of you pick the same"})
        QVERIFY2(text.contains(words), qPrintable(text));
    NetworkGame link;
    link.type = Type::SerialLink;
    link.role = Role::Wait;
    const QString alone = QString::fromStdString(waitingMessage(link, "Doom", 5000, {}, true));
    for (const char* words : {"Serial Link", "127.0.0.1:5000", "waits for the other player",
                              "plays by the settings of this one"})
        QVERIFY2(alone.contains(words), qPrintable(alone));
    QVERIFY2(!alone.contains("pick the same"), qPrintable(alone));
    // An engine that hosts three or four says how many it waits for.
    link.players = 4;
    const QString four = QString::fromStdString(waitingMessage(link, "Doom", 5000, {}, true));
    for (const char* words :
         {"waits for 3 other players, a game of 4", "Each other player", "when all 3 have joined"})
        QVERIFY2(four.contains(words), qPrintable(four));
    QVERIFY(waitsForOtherPlayer(modem, false));
    QVERIFY(waitsForOtherPlayer(link, true));
    NetworkGame neither;
    neither.type = Type::Modem;
    QVERIFY(!waitsForOtherPlayer(neither, false)); // a DOS driver with no role waits for nothing
    QVERIFY(waitsForOtherPlayer(neither, true));   // an engine hosts
    NetworkGame call = modem;
    call.role = Role::Call;
    QVERIFY(!waitsForOtherPlayer(call, true));
}

namespace {

std::string recorderImage() {
    return readAll(BOLTRIG_DOS_RECORDER);
}

// Doom located as a DOS game with its serial driver, and a "dosbox" on the
// PATH that records how it was started and names the player's own
// configuration (conf) when asked.
struct DosStandIn : ProgramUnderTest {
    fs::path record = drives.root() / "dosbox.txt";
    fs::path playerConf = drives.root() / "dosbox-0.74-3.conf";
    QByteArray oldPath = qgetenv("PATH");

    DosStandIn() {
        qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
        qputenv("BOLTRIG_DOSBOX_CONF", QByteArray::fromStdString(playerConf.string()));
        drives.put("GAMES/DOOM/DOOM.EXE", recorderImage());
        drives.put("GAMES/DOOM/SERSETUP.EXE", recorderImage());
        locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
        const fs::path bin = drives.root() / "bin";
        fs::create_directories(bin);
        fs::rename(drives.putRecorder("../bin-source/dosbox"), bin / "dosbox");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    ~DosStandIn() {
        qputenv("PATH", oldPath);
        qunsetenv("BOLTRIG_DOSBOX_CONF");
    }
    // The configuration the launch gave DOSBox.
    std::string configuration() {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000); }();
        return readAll(recordedArguments(record).value(2).toStdString());
    }
};

} // namespace

void NetworkTest::aDosLaunchSetsUpItsSerialPort_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("address");      // typed at the prompt; "-" for none
    QTest::addColumn<QString>("playerSerial"); // the player's own [serial] lines
    QTest::addColumn<QString>("setting");      // the launch's serial line, or empty for none
    QTest::addColumn<QString>("firstLine");    // of the response file
    QTest::addColumn<QString>("modemCfg");     // written, "player's" kept, or empty for none
    QTest::newRow("modem, answering on COM2 at 38400")
        << "Modem" << QStringList{"Combo8=Answer", "Combo9=Com2", "Combo11=38400"} << "-"
        << "serial1=dummy\nserial2=dummy\n"
        << "serial2=modem listenport:2342"
        << " -answer"
        << "ATZ\r\nATH0\r\n38400\r\n";
    QTest::newRow("modem, dialling a bare address: the port is added")
        << "Modem" << QStringList{"Combo8=Dial", "Combo9=Com1"} << "192.0.2.7"
        << ""
        << "serial1=modem listenport:0"
        << " -dial 192.0.2.7:2342"
        << "ATZ\r\nATH0\r\n57600\r\n";
    QTest::newRow("modem, dialling an address with its port")
        << "Modem" << QStringList{"Combo8=Dial", "Combo9=Com3"} << "192.0.2.7:5000"
        << ""
        << "serial3=modem listenport:0"
        << " -dial 192.0.2.7:5000"
        << "ATZ\r\nATH0\r\n57600\r\n";
    QTest::newRow("modem, the player's own port and MODEM.CFG")
        << "Modem" << QStringList{"Combo8=Answer", "Combo9=Com1"} << "-"
        << "serial1=modem listenport:5000\n"
        << ""
        << " -answer"
        << "player's";
    QTest::newRow("modem, dialling through the player's own real modem: as typed")
        << "Modem" << QStringList{"Combo8=Dial", "Combo9=Com2"} << "9,5551234"
        << "serial2=directserial realport:ttyS0\n"
        << ""
        << " -dial 9,5551234"
        << "ATZ\r\nATH0\r\n57600\r\n";
    QTest::newRow("serial link, waiting on COM4")
        << "Serial Link" << QStringList{"Combo1=Com4"} << ""
        << "serial4=disabled\n"
        << "serial4=nullmodem port:2342"
        << " -com4"
        << "";
    QTest::newRow("serial link, to an address")
        << "Serial Link" << QStringList{"Combo1=Com1"} << "192.0.2.7"
        << ""
        << "serial1=nullmodem server:192.0.2.7 port:2342"
        << " -com1"
        << "";
}

void NetworkTest::aDosLaunchSetsUpItsSerialPort() {
    QFETCH(QString, type);
    QFETCH(QStringList, picks);
    QFETCH(QString, address);
    QFETCH(QString, playerSerial);
    QFETCH(QString, setting);
    QFETCH(QString, firstLine);
    QFETCH(QString, modemCfg);
    DosStandIn program;
    std::ofstream(program.playerConf) << "[sdl]\nfullscreen=false\n[serial]\n"
                                      << playerSerial.toStdString() << "[autoexec]\n";
    const std::string playersCfg = "AT&F\r\nATH\r\n9600\r\n";
    if (modemCfg == "player's")
        program.drives.put("GAMES/DOOM/modem.cfg", playersCfg);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    chooseConnection(program, d, type, picks, address == "-" ? nullptr : &address);
    click(d->findChild<QPushButton*>("Command2"));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    if (waitingMessage())
        QVERIFY(!startFromWaitingMessage().isEmpty());

    const std::string conf = program.configuration();
    if (setting.isEmpty()) {
        QVERIFY2(conf.find("[serial]") == std::string::npos, conf.c_str());
    } else {
        QVERIFY2(conf.find("[serial]\n" + setting.toStdString() + "\n") != std::string::npos,
                 conf.c_str());
    }
    const std::string response = readAll(program.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg");
    QCOMPARE(QString::fromStdString(response.substr(0, response.find("\r\n"))),
             QString(14, ' ') + firstLine);
    QVERIFY(response.find("192.0.2.7\r\n") == std::string::npos || address == "-");
    const fs::path cfg = program.drives.driveC() / "GAMES/DOOM/MODEM.CFG";
    if (modemCfg == "player's") {
        QVERIFY(!pathExists(cfg));
        QCOMPARE(readAll(program.drives.driveC() / "GAMES/DOOM/modem.cfg"), playersCfg);
    } else if (modemCfg.isEmpty()) {
        QVERIFY(!pathExists(cfg));
    } else {
        QCOMPARE(QString::fromStdString(readAll(cfg)), modemCfg);
    }
}

namespace {} // namespace

void NetworkTest::twoEnginesMeet_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("waitingPicks");
    QTest::addColumn<QStringList>("callingPicks");
    QTest::newRow("modem: answer, then dial a bare address")
        << "Modem" << QStringList{"Combo8=Answer"} << QStringList{"Combo8=Dial"};
    QTest::newRow("serial link: wait, then join")
        << "Serial Link" << QStringList{} << QStringList{};
}

void NetworkTest::twoEnginesMeet() {
    QFETCH(QString, type);
    QFETCH(QStringList, waitingPicks);
    QFETCH(QStringList, callingPicks);
    if (!pathExists("/usr/games/chocolate-doom") || !pathExists(freedoomFolder / "freedoom1.wad"))
        QSKIP("chocolate-doom or freedoom is not installed");
    const MeetingPort meeting;
    QVERIFY(meeting.port);
    EngineLauncher waiting("A"), calling("B");
    qunsetenv("DOOMWADDIR"); // Freedoom, as a player has it
    waiting.start();
    calling.start();

    const QString told =
        launchWaiting(waiting, type, waitingPicks, {"Combo3=E1M4", "Combo2=Ultra-Violence"});
    QVERIFY2(told.contains(":" + QString::number(meeting.port)), qPrintable(told));
    launchCalling(calling, type, callingPicks);
    if (QTest::currentTestFailed())
        return;

    // Both engines play one game of two, on the level the host picked.
    QTRY_VERIFY_WITH_TIMEOUT(waiting.engine->output().contains("player 1 of 2"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(calling.engine->output().contains("player 2 of 2"), 60000);
    QVERIFY2(calling.engine->output().contains("Connected to 127.0.0.1:" +
                                               QString::number(meeting.port)),
             qPrintable(calling.engine->output()));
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
        drives.put("GAMES/DOOM/SERSETUP.EXE", readAll(BOLTRIG_DOS_SERIAL));
        drives.put("GAMES/DOOM/HELLO.TXT", std::string("HELLO FROM ") + side);
        locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
    }
    QString file(const char* name) const { return QString::fromStdString(readAll(folder / name)); }
};

} // namespace

void NetworkTest::twoDosGamesMeetInDosBox_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("waitingPicks");
    QTest::addColumn<QStringList>("callingPicks");
    QTest::addColumn<QStringList>("waitingLog");
    QTest::addColumn<QStringList>("callingLog");
    QTest::newRow("modem on COM2: answer, then dial a bare address")
        << "Modem" << QStringList{"Combo8=Answer", "Combo9=Com2"}
        << QStringList{"Combo8=Dial", "Combo9=Com2"}
        << QStringList{"COM2", "INIT ATZ", "< OK", "< RING", "< CONNECT"}
        << QStringList{"COM2", "INIT ATZ", "< OK", "DIAL 127.0.0.1:PORT", "< CONNECT"};
    QTest::newRow("serial link on COM1: wait, then connect")
        << "Serial Link" << QStringList{"Combo1=Com1"} << QStringList{"Combo1=Com1"}
        << QStringList{"COM1", "SERIAL LINK"} << QStringList{"COM1", "SERIAL LINK"};
}

void NetworkTest::twoDosGamesMeetInDosBox() {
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

    QTRY_VERIFY_WITH_TIMEOUT(
        pathExists(waiting.folder / "LOG.TXT") && pathExists(calling.folder / "LOG.TXT"), 90000);
    QCOMPARE(waiting.file("PEER.TXT"), "HELLO FROM B");
    QCOMPARE(calling.file("PEER.TXT"), "HELLO FROM A");
    const QString port = QString::number(meeting.port);
    for (const QString& line : waitingLog)
        QVERIFY2(waiting.file("LOG.TXT").contains(line), qPrintable(waiting.file("LOG.TXT")));
    for (QString line : callingLog)
        QVERIFY2(calling.file("LOG.TXT").contains(line.replace("PORT", port)),
                 qPrintable(calling.file("LOG.TXT")));
}

QTEST_MAIN(NetworkTest)
#include "tst_network.moc"
