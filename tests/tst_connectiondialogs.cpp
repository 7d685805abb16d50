// The Modem Settings and Serial dialogs as a player meets them from a launch
// dialog: what they store, the edge cases of their lists and prompts, and
// the launches that follow, with recording stand-ins for the engines.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "plan/ResponseFile.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/ThreeGames.h"
#include "support/WidgetNames.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

class ConnectionDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void serialLinkWithANativeEngineHostsAfterTheMessage();
    void modemLaunchWritesAllFourSwitches();
    void modemAndSerialDialogEdgeCases();
    void aConnectionDialogBelongsToItsLaunch();
    void aModemGameWithoutAnswerOrDialIsRefused();
};

void ConnectionDialogsTest::serialLinkWithANativeEngineHostsAfterTheMessage() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Serial Link");
    QVERIFY(program.serial());
    QVERIFY(program.serial()->isVisible());
    click(child<QPushButton>(d, ui::launch::Launch));

    // This machine waits: the player is told where the other one joins,
    // and the engine starts once they have read it.
    QVERIFY(waitingMessage());
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
    const QString told = startFromWaitingMessage();
    QCOMPARE(program.responseFile("Games/Doom"), responseOf({"", "", "", " -skill 2"}));
    QVERIFY2(told.contains(":2342") && told.contains("start it first"), qPrintable(told));

    // The engine itself, not a serial driver, hosts the game.
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[0], "cwd=" + hostPath(program.drives.driveC() / "Games/Doom"));
    QCOMPARE(seen[1], "program=" + hostPath(program.drives.driveC() / "Games/Doom/engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets("DOOM.WAD", {" -skill 2", " -privateserver -nodes 2 -port 2342"}));
}

void ConnectionDialogsTest::modemLaunchWritesAllFourSwitches() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    ModemDialog* modem = program.modem();
    QVERIFY(modem);
    QVERIFY(modem->isVisible());
    QCOMPARE(modem->windowTitle(), "Modem Settings");
    pick(child<QComboBox>(modem, ui::modem::Niche), "Dial");
    pick(child<QComboBox>(modem, ui::modem::Port), "Com2");
    pick(child<QComboBox>(modem, ui::modem::Uart), "8250");
    pick(child<QComboBox>(modem, ui::modem::Baud), "14400");
    QString prompt;
    answerNextPrompt("555-1234 ", false, &prompt);
    click(child<QPushButton>(modem, ui::modem::GoBack));
    // The prompt's own words, then what the box takes besides a number.
    QVERIFY2(prompt.startsWith("Please enter to phone number you are calling.\n\n"),
             qPrintable(prompt));
    QVERIFY2(prompt.contains("address of the other player's computer"), qPrintable(prompt));
    QVERIFY(!program.modem());
    QCOMPARE(dialSwitch(program.state.DialArg), std::string(" -dial 555-1234 "));

    // A number with a space cannot be dialled: nothing is written or
    // started, and the dialog stays for another try.
    pick(child<QComboBox>(d, ui::launch::Skill), "Nightmare");
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("\"555-1234 \"") &&
                 failureMessage()->text().contains("space"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.dialog(GameId::Doom2), d);
    QCOMPARE(program.responseFile("Games/Doom2"), std::string());
    closeFailureMessages();

    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    pick(child<QComboBox>(program.modem(), ui::modem::Niche), "Dial");
    pick(child<QComboBox>(program.modem(), ui::modem::Port), "Com2");
    pick(child<QComboBox>(program.modem(), ui::modem::Uart), "8250");
    answerNextPrompt("555-1234");
    click(child<QPushButton>(program.modem(), ui::modem::GoBack));
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY(!failureMessage());
    // The game folder's file holds the switches as the dialogs made them.
    const std::string expected =
        responseOf({" -dial 555-1234", " -COM2", " -8250", " -14400", "", " -warp 1", " -skill 5"});
    QCOMPARE(program.responseFile("Games/Doom2"), expected);
    // A native engine dials through its own network game, on the meeting port.
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[1], "program=" + hostPath(program.drives.driveC() / "Games/Doom2/engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets("DOOM2.WAD", {" -warp 1", " -skill 5", " -connect 555-1234:2342"}));
}

void ConnectionDialogsTest::modemAndSerialDialogEdgeCases() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);

    // Nothing chosen: dial and speed keep their values, port and UART fall back.
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    click(child<QPushButton>(program.modem(), ui::modem::GoBack));
    QCOMPARE(dialSwitch(program.state.DialArg), std::string());
    QCOMPARE(baudSwitch(program.state.BaudArg), std::string());
    QCOMPARE(modemPortSwitch(program.state.ModemPortArg), std::string(" -COM4"));
    QCOMPARE(uartSwitch(program.state.UartArg), std::string(" -16550"));

    // Answer, then a speed; then Dial with the prompt cancelled.
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    QCOMPARE(child<QComboBox>(program.modem(), ui::modem::Niche)->currentText(), "");
    pick(child<QComboBox>(program.modem(), ui::modem::Niche), "Answer");
    pick(child<QComboBox>(program.modem(), ui::modem::Baud), "57600");
    click(child<QPushButton>(program.modem(), ui::modem::GoBack));
    QCOMPARE(dialSwitch(program.state.DialArg), std::string(" -answer"));
    QCOMPARE(baudSwitch(program.state.BaudArg), std::string(" -57600"));
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    pick(child<QComboBox>(program.modem(), ui::modem::Niche), "Dial");
    type(child<QComboBox>(program.modem(), ui::modem::Baud), "2400");
    answerNextPrompt("", true);
    click(child<QPushButton>(program.modem(), ui::modem::GoBack));
    QCOMPARE(dialSwitch(program.state.DialArg), std::string(" -dial "));
    QCOMPARE(baudSwitch(program.state.BaudArg), std::string(" -57600"));

    // Closing through the frame keeps what is shown, as Go Back does.
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    pick(child<QComboBox>(program.modem(), ui::modem::Port), "Com1");
    program.modem()->close();
    QVERIFY(!program.modem());
    QCOMPARE(modemPortSwitch(program.state.ModemPortArg), std::string(" -COM1"));

    // Serial: nothing chosen gives com4; a port in lower case.
    // Go Back then asks for the other player's address; none (or a
    // cancelled prompt) means this machine waits.
    pick(child<QComboBox>(d, ui::launch::GameType), "Serial Link");
    QCOMPARE(program.serial()->windowTitle(), "Serial");
    answerNextPrompt("", true);
    click(child<QPushButton>(program.serial(), ui::serial::GoBack));
    QCOMPARE(serialPortSwitch(program.state.SerialPortArg), std::string(" -com4"));
    QCOMPARE(program.state.PeerAddress, std::string());
    pick(child<QComboBox>(d, ui::launch::GameType), "Serial Link");
    pick(child<QComboBox>(program.serial(), ui::serial::Port), "Com2");
    QString prompt;
    answerNextPrompt("192.0.2.7", false, &prompt);
    click(child<QPushButton>(program.serial(), ui::serial::GoBack));
    QCOMPARE(prompt, QString::fromLatin1(SerialDialog::AddressPrompt));
    QCOMPARE(serialPortSwitch(program.state.SerialPortArg), std::string(" -com2"));
    QCOMPARE(program.state.PeerAddress, std::string("192.0.2.7"));
    pick(child<QComboBox>(d, ui::launch::GameType), "Serial Link");
    pick(child<QComboBox>(program.serial(), ui::serial::Port), "Com3");
    answerNextPrompt("192.0.2.8");
    program.serial()->close();
    QCOMPARE(serialPortSwitch(program.state.SerialPortArg), std::string(" -com3"));
    QCOMPARE(program.state.PeerAddress, std::string("192.0.2.8"));

    // "Normal" opens nothing.
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    QVERIFY(!program.modem());
    QVERIFY(!program.serial());
}

void ConnectionDialogsTest::aConnectionDialogBelongsToItsLaunch() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    ModemDialog* modem = program.modem();
    QVERIFY(modem);
    QVERIFY(QTest::qWaitForWindowActive(modem));
    // In front of its launch dialog, which takes no input meanwhile.
    QCOMPARE(modem->parentWidget(), d);
    QCOMPARE(modem->windowModality(), Qt::WindowModal);
    QCOMPARE(QApplication::activeModalWidget(), modem);
    // A click as the window system delivers it, which modality may block.
    QPushButton* launch = child<QPushButton>(d, ui::launch::Launch);
    const QPoint onLaunch = launch->mapTo(d, launch->rect().center());
    QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, onLaunch);
    QVERIFY(!failureMessage());
    QVERIFY(!waitingMessage());
    QCOMPARE(program.host.programsStarted(), 0);

    // Escape keeps what it shows, as Go Back does.
    pick(child<QComboBox>(modem, ui::modem::Niche), "Answer");
    pick(child<QComboBox>(modem, ui::modem::Port), "Com2");
    QTest::keyClick(modem, Qt::Key_Escape);
    QTRY_VERIFY(!program.modem());
    QCOMPARE(dialSwitch(program.state.DialArg), std::string(" -answer"));
    QCOMPARE(modemPortSwitch(program.state.ModemPortArg), std::string(" -COM2"));
    QVERIFY(!QApplication::activeModalWidget());
    // Left, it lets the same click through: this side answers and waits.
    QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, onLaunch);
    QTRY_VERIFY(waitingMessage());
    waitingMessage()->button(QMessageBox::Cancel)->click();

    // Serial too; Escape then asks for the address, as Go Back does.
    pick(child<QComboBox>(d, ui::launch::GameType), "Serial Link");
    QVERIFY(program.serial());
    QCOMPARE(program.serial()->parentWidget(), d);
    pick(child<QComboBox>(program.serial(), ui::serial::Port), "Com3");
    answerNextPrompt("192.0.2.9");
    QTest::keyClick(program.serial(), Qt::Key_Escape);
    QTRY_VERIFY(!program.serial());
    QCOMPARE(serialPortSwitch(program.state.SerialPortArg), std::string(" -com3"));
    QCOMPARE(program.state.PeerAddress, std::string("192.0.2.9"));
}

void ConnectionDialogsTest::aModemGameWithoutAnswerOrDialIsRefused() {
    // Nothing says whether this side waits or calls: it is asked, not guessed.
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Modem");
    click(child<QPushButton>(program.modem(), ui::modem::GoBack));
    click(child<QPushButton>(d, ui::launch::Launch));
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("needs Answer or Dial"),
             qPrintable(failureMessage()->text()));
    QVERIFY(!waitingMessage());
    QCOMPARE(program.host.programsStarted(), 0);
    QCOMPARE(program.dialog(GameId::Doom), d);
}

QTEST_MAIN(ConnectionDialogsTest)
#include "tst_connectiondialogs.moc"
