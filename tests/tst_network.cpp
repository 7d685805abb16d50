// Modem and Serial Link games over the network, the parts that start
// nothing, as tables: addresses to dial lines, DOSBox's serial settings, a
// player's own serial port, an engine's network switches, the connection
// dialogs' choices as a network game, and what the waiting player is told.
// tst_meetings starts the games.

#include "plan/NetworkChoices.h"
#include "platform/engines/NetworkGame.h"

#include <QtTest>

using platform::NetworkGame;
using Type = NetworkGame::Type;
using Role = NetworkGame::Role;

namespace {

// A network game of a table's row.
NetworkGame gameOf(int type, int role, const QString& address) {
    // Types and roles travel through the tables as int and are cast back here. Fields not set,
    // such as the number of players, keep the defaults of NetworkGame, and the address stays
    // unparsed, as a player would type it.
    NetworkGame game;
    game.type = Type(type);
    game.role = Role(role);
    game.address = address.toStdString();
    return game;
}

} // namespace

// Each table is filled by a _data slot and run row by row by the slot it is named after. The
// functions under test turn values into values, so no row opens a port or starts a program.
class NetworkTest : public QObject {
    Q_OBJECT
private slots:
    // A value left in the environment of whoever runs the tests must not get into the results,
    // which are written for the ports given here.
    void initTestCase() { qunsetenv("BOLTRIG_MEETING_PORT"); }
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
};

// A row either gives the dialled form and no reason, or an empty dialled form and a piece of the
// reason expected. The test branches on the dialled column alone.
void NetworkTest::addressesBecomeDialLines_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dialled"); // empty: refused
    QTest::addColumn<QString>("why");
    // Without a port of its own an address gets the default handed to parseAddress, 2342.
    QTest::newRow("an address") << "192.0.2.7"
                                << "192.0.2.7:2342"
                                << "";
    QTest::newRow("an address with its port") << "192.0.2.7:5000"
                                              << "192.0.2.7:5000"
                                              << "";
    QTest::newRow("a machine's name") << "doom-box.example"
                                      << "doom-box.example:2342"
                                      << "";
    // Digits without a dot are taken as a machine's name and not held to the IPv4 rules, so a
    // phone number gets through.
    QTest::newRow("a phone number") << "5551234"
                                    << "5551234:2342"
                                    << "";
    // 60 letters and ".com" make 64 characters, the longest address accepted. The port that is
    // added afterwards does not count towards it.
    QTest::newRow("64 characters") << QString(60, 'a') + ".com" << QString(60, 'a') + ".com:2342"
                                   << "";
    QTest::newRow("nothing") << ""
                             << ""
                             << "no address";
    QTest::newRow("a space") << "555 1234"
                             << ""
                             << "space";
    // Spaces are refused, not trimmed, even at the end.
    QTest::newRow("a trailing space") << "192.0.2.7 "
                                      << ""
                                      << "space";
    // One letter more than the longest one accepted: 61 + 4 = 65.
    QTest::newRow("65 characters") << QString(61, 'a') + ".com"
                                   << ""
                                   << "longer than 64";
    // The reason quotes the offending character, so the player can see which one to change.
    QTest::newRow("an underscore") << "doom_box"
                                   << ""
                                   << "'_'";
    QTest::newRow("a semicolon") << "a;b"
                                 << ""
                                 << "';'";
    // A colon promises a port. When none follows, the address is refused instead of falling back
    // to 2342.
    QTest::newRow("no port after the colon") << "192.0.2.7:"
                                             << ""
                                             << "port";
    QTest::newRow("port 0") << "192.0.2.7:0"
                            << ""
                            << "port";
    // Ports end at 65535; a number cut down to 16 bits would come out as 4464 and dial the wrong
    // port.
    QTest::newRow("port 70000") << "192.0.2.7:70000"
                                << ""
                                << "port";
    // The whole port has to be digits: a parser that stops at the first letter would accept this
    // as 23.
    QTest::newRow("letters in the port") << "192.0.2.7:23x"
                                         << ""
                                         << "port";
    QTest::newRow("no machine") << ":2342"
                                << ""
                                << "no machine";
    QTest::newRow("a dash alone") << "-"
                                  << ""
                                  << "dash";
    // Dots split a name into parts, and here nothing stands between or around them.
    QTest::newRow("two dots") << ".."
                              << ""
                              << "empty part";
    QTest::newRow("dashes around a name") << "-x.-"
                                          << ""
                                          << "dash";
    // A closing dot is legal in DNS but leaves an empty last part, and is refused here.
    QTest::newRow("a name ending in a dot") << "doom-box.example."
                                            << ""
                                            << "empty part";
    // Four parts of digits are held to the IPv4 rules rather than accepted as a name, and the
    // reason quotes the part at fault.
    QTest::newRow("IPv4 parts above 255") << "999.999.999.999"
                                          << ""
                                          << "\"999\" is not a number from 0 to 255";
    // Digits with dots are read as an attempt at IPv4, so three parts are too few, whereas the
    // phone number above has no dot and passes.
    QTest::newRow("IPv4 with three parts") << "192.0.2"
                                           << ""
                                           << "four numbers";
    // 256 is the first value too large for a part. The port behind it does not hide the mistake.
    QTest::newRow("IPv4 part 256") << "192.0.2.256:5000"
                                   << ""
                                   << "\"256\"";
    QTest::newRow("IPv4 at its edges") << "0.0.0.255"
                                       << "0.0.0.255:2342"
                                       << "";
    // 63 characters is the limit DNS sets for one part of a name, and the whole stays below 64.
    QTest::newRow("a label of 63 characters") << QString(63, 'a') << QString(63, 'a') + ":2342"
                                              << "";
}

void NetworkTest::addressesBecomeDialLines() {
    QFETCH(QString, typed);
    QFETCH(QString, dialled);
    QFETCH(QString, why);
    std::string reason;
    // The default port goes in with the text; the reason is filled in for a refusal and is shown
    // below if a good address is refused by mistake.
    const auto address = platform::parseAddress(typed.toStdString(), 2342, &reason);
    if (dialled.isEmpty()) {
        QVERIFY(!address);
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
    } else {
        QVERIFY2(address, reason.c_str());
        // addressText writes the machine and the port together, so this checks the port that was
        // typed or filled in as well as the name.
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
    // The dialling side gets listenport 0 instead of the meeting port, and the address it calls is
    // not part of this setting.
    QTest::newRow("modem, dialling") << int(Type::Modem) << int(Role::Call) << "192.0.2.7"
                                     << "modem listenport:0";
    // With neither role picked there is no setting at all. An engine treats the same choice as
    // hosting, as the table of switches shows.
    QTest::newRow("modem, neither") << int(Type::Modem) << int(Role::Neither) << ""
                                    << "";
    // The setting for the waiting side has no "server:"; the rows that call name one.
    QTest::newRow("serial link, waiting") << int(Type::SerialLink) << int(Role::Wait) << ""
                                          << "nullmodem port:2342";
    QTest::newRow("serial link, to an address")
        << int(Type::SerialLink) << int(Role::Call) << "192.0.2.7"
        << "nullmodem server:192.0.2.7 port:2342";
    // The port in the address replaces the 2342 passed in; the row before it falls back to that
    // number.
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
    // value_or makes no setting at all and an empty one look alike, so an empty column stands for
    // either.
    QCOMPARE(QString::fromStdString(got.value_or("")), setting);
}

void NetworkTest::playersOwnSerialPorts_data() {
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("free");
    // The comment names serial1 as well, with a colon, and must not be taken for its value.
    const QString debian = "[sdl]\nfullscreen=false\n[serial]\n# serial1: set type of device\n"
                           "serial1=dummy\nserial2=dummy\nserial3=disabled\nserial4=disabled\n"
                           "[autoexec]\n";
    QTest::newRow("Debian's defaults, COM1") << debian << 1 << "dummy" << true;
    // "dummy" and "disabled" both mean that nothing is connected, so either leaves the port free
    // to use.
    QTest::newRow("Debian's defaults, COM3") << debian << 3 << "disabled" << true;
    // The lines end in CR LF, and the CR must not stick to the value that is compared.
    QTest::newRow("the player's modem") << "[serial]\r\nserial1=modem listenport:5000\r\n"
                                        << 1 << "modem listenport:5000" << false;
    // The section and the key are found in any letter case, with spaces before the key and around
    // the equals sign.
    QTest::newRow("the player's real port") << "[SERIAL]\n  Serial2 = directserial realport:ttyS0\n"
                                            << 2 << "directserial realport:ttyS0" << false;
    // A later line overrides an earlier one. The port is free although options follow "dummy", so
    // the device's name decides and not the whole value.
    QTest::newRow("the last one holds") << "[serial]\nserial1=nullmodem\nserial1=dummy irq:4\n"
                                        << 1 << "dummy irq:4" << true;
    // The serial1 here belongs to another section, and serial2 is another port. Port 1 is thus not
    // configured, which gives an empty value and counts as free.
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
    // The value just read is passed straight on, so the two functions are tested as a pair.
    QCOMPARE(platform::serialPortIsFree(got), free);
}

void NetworkTest::engineNetworkSwitches_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("switches");
    // "-nodes 2" counts the host itself: a plain game is the host and one other player.
    const QStringList host{"-privateserver", "-nodes", "2", "-port", "2342"};
    QTest::newRow("modem, answering hosts") << int(Type::Modem) << int(Role::Wait) << "" << host;
    // An engine has no dialog of its own in which to dial or answer, so a modem game with no role
    // hosts, with the same switches as answering.
    QTest::newRow("modem, neither picked, hosts")
        << int(Type::Modem) << int(Role::Neither) << "" << host;
    QTest::newRow("modem, dialling joins") << int(Type::Modem) << int(Role::Call) << "192.0.2.7"
                                           << QStringList{"-connect", "192.0.2.7:2342"};
    QTest::newRow("serial link, waiting hosts")
        << int(Type::SerialLink) << int(Role::Wait) << "" << host;
    // The joining side passes on the port from the address and gets none of the hosting switches.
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
    // The switches are gathered in the order given, because each value must directly follow its
    // switch; comparing the lists checks that order too.
    for (const std::string& s : platform::engineNetworkArguments(gameOf(type, role, address), 2342))
        got << QString::fromStdString(s);
    QCOMPARE(got, switches);
}

void NetworkTest::choicesBecomeANetworkGame_data() {
    QTest::addColumn<QString>("gameType");
    // DialArg ("", "answer" or "dial <number>"), ModemPortArg, BaudArg,
    // SerialPortArg (0: never chosen), PeerAddress.
    QTest::addColumn<QString>("dial");
    // The three numbers are, in order, the modem's port, its speed and the serial link's port. The
    // test body picks them out by position.
    QTest::addColumn<QList<int>>("settings");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("comPort");
    QTest::addColumn<int>("speed");
    // For a modem the first two numbers count, and the address comes from the number dialled.
    QTest::newRow("modem, dialling on COM3 at 14400")
        << "Modem"
        << "dial 192.0.2.7" << QList<int>{3, 14400, 0} << "" << int(Type::Modem) << int(Role::Call)
        << "192.0.2.7" << 3 << 14400;
    // Cancelling the number leaves the role at Call with an empty address, not at Neither. The
    // speed was not chosen, so 0 becomes 57600.
    QTest::newRow("modem, a cancelled number")
        << "Modem"
        << "dial " << QList<int>{4, 0, 0} << "" << int(Type::Modem) << int(Role::Call) << "" << 4
        << 57600;
    // An address is set for the serial link, but a modem game leaves it alone.
    QTest::newRow("modem, answering") << "Modem"
                                      << "answer" << QList<int>{1, 9600, 0} << "192.0.2.9"
                                      << int(Type::Modem) << int(Role::Wait) << "" << 1 << 9600;
    // Nothing was chosen, so the port falls back to 1 and the speed to 57600.
    QTest::newRow("modem, never confirmed") << "Modem"
                                            << "" << QList<int>{0, 0, 0} << "" << int(Type::Modem)
                                            << int(Role::Neither) << "" << 1 << 57600;
    // For a serial link the role follows from the peer's address: an empty one waits, as here, and
    // a filled one calls, as in the next row.
    QTest::newRow("serial link, waiting")
        << "Serial Link"
        << "" << QList<int>{0, 0, 2} << "" << int(Type::SerialLink) << int(Role::Wait) << "" << 2
        << 57600;
    // The dialled number is left over from a modem choice and must not replace the peer's address
    // or decide the role.
    QTest::newRow("serial link, to an address")
        << "Serial Link"
        << "dial 1" << QList<int>{0, 0, 4} << "192.0.2.7:5000" << int(Type::SerialLink)
        << int(Role::Call) << "192.0.2.7:5000" << 4 << 57600;
    // A normal game drops each of these leftovers. Its last two columns are not compared, as the
    // test skips them when the type is None.
    QTest::newRow("normal") << "Normal"
                            << "dial 1" << QList<int>{2, 0, 2} << "x" << int(Type::None)
                            << int(Role::Neither) << "" << 1 << 57600;
}

void NetworkTest::choicesBecomeANetworkGame() {
    QFETCH(QString, gameType);
    QFETCH(QString, dial);
    QFETCH(QList<int>, settings);
    QFETCH(QString, peer);
    QFETCH(int, type);
    QFETCH(int, role);
    QFETCH(QString, address);
    QFETCH(int, comPort);
    QFETCH(int, speed);
    AppState app;
    // An empty dial column matches neither branch and leaves DialArg as a new AppState has it,
    // which is the case of a dialog not confirmed. mid(5) skips "dial " and may leave an empty
    // number.
    if (dial == "answer")
        app.DialArg = {DialMode::Answer, {}};
    else if (dial.startsWith("dial "))
        app.DialArg = {DialMode::Dial, dial.mid(5).toStdString()};
    app.ModemPortArg = settings[0];
    app.BaudArg = settings[1];
    app.SerialPortArg = settings[2];
    app.PeerAddress = peer.toStdString();
    const NetworkGame game = networkGame(gameType.toStdString(), app);
    QCOMPARE(int(game.type), type);
    QCOMPARE(int(game.role), role);
    QCOMPARE(QString::fromStdString(game.address), address);
    // Port and speed mean something only when there is a network game.
    if (game.type != Type::None) {
        QCOMPARE(game.comPort, comPort);
        QCOMPARE(game.speed, speed);
    }
}

void NetworkTest::theWaitingPlayerIsToldWhereToMeet() {
    NetworkGame modem;
    modem.type = Type::Modem;
    modem.role = Role::Wait;
    // The last argument says whether an engine plays the game. Without one, both players have to
    // pick the same settings, and the message must say so.
    const QString text = QString::fromStdString(
        waitingMessage(modem, "Doom II", 2342, {"192.168.1.5", "10.0.0.2"}, false));
    // Nothing but the port keeps a stranger from the seat: it says so.
    for (const char* words :
         {"Doom II", "start it first", "Modem", "Dial", "192.168.1.5:2342 or 10.0.0.2:2342",
          "Both of you pick the same",
          "Anyone who can reach port 2342 of this computer may take the other seat"})
        QVERIFY2(text.contains(words), qPrintable(text));
    NetworkGame link;
    link.type = Type::SerialLink;
    link.role = Role::Wait;
    // With no address of this machine to offer, the message falls back to the local one. Here an
    // engine plays, so the host's settings hold for both sides.
    const QString alone = QString::fromStdString(waitingMessage(link, "Doom", 5000, {}, true));
    for (const char* words : {"Serial Link", "127.0.0.1:5000", "waits for the other player",
                              "plays by the settings of this one"})
        QVERIFY2(alone.contains(words), qPrintable(alone));
    // Telling the joining player to pick the same settings would contradict the host's rules, so
    // that advice must be absent.
    QVERIFY2(!alone.contains("pick the same"), qPrintable(alone));
    // An engine that hosts three or four says how many it waits for.
    link.players = 4;
    // The count of players includes the host: a game of 4 waits for 4 - 1 = 3 others.
    const QString four = QString::fromStdString(waitingMessage(link, "Doom", 5000, {}, true));
    for (const char* words :
         {"waits for 3 other players, a game of 4", "Each other player", "when all 3 have joined",
          "port 5000 of this computer may take a seat"})
        QVERIFY2(four.contains(words), qPrintable(four));
    // A game of three waits for two others, which the message words as "both" rather than "all 2".
    link.players = 3;
    const QString three = QString::fromStdString(waitingMessage(link, "Doom", 5000, {}, true));
    QVERIFY2(three.contains("when both have joined"), qPrintable(three));
    QVERIFY(waitsForOtherPlayer(modem, false));
    QVERIFY(waitsForOtherPlayer(link, true));
    NetworkGame neither;
    // The role is left at its default, so the two checks below differ only in whether an engine
    // plays.
    neither.type = Type::Modem;
    QVERIFY(!waitsForOtherPlayer(neither, false)); // a DOS driver with no role waits for nothing
    QVERIFY(waitsForOtherPlayer(neither, true));   // an engine hosts
    // The copy changes nothing but the role: the side that calls does not wait, even with an
    // engine.
    NetworkGame call = modem;
    call.role = Role::Call;
    QVERIFY(!waitsForOtherPlayer(call, true));
}

// These tests show no window, so this main makes a QCoreApplication and they run without a
// display.
QTEST_GUILESS_MAIN(NetworkTest)
#include "tst_network.moc"
