#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

// The program with Doom, Doom II and Heretic located as recording stand-ins
// in folders of drive C, and Hexen not located.
struct Program : RecordingProgram {

    Program() {
        for (const char* folder : {"Games/Doom", "Games/Doom2", "Games/Heretic"}) {
            drives.putRecorder(std::string(folder) + "/engine");
            drives.putRecorder(std::string(folder) + "/SERSETUP.EXE");
        }
        drives.put("BoltRig.cfg",
                   "C:\\GAMES\\DOOM\\ENGINE\r\nC:\\GAMES\\DOOM2\\ENGINE\r\n"
                   "C:\\GAMES\\HERETIC\\ENGINE\r\n \r\n"
                   "C:\\GAMES\\DOOM\r\nC:\\GAMES\\DOOM2\r\nC:\\GAMES\\HERETIC\r\n \r\n");
        start();
    }

    ModemDialog* modem() { return window->launchForms().modem().get(); }
    SerialDialog* serial() { return window->launchForms().serial().get(); }
    WadBrowser* wad() { return window->launchForms().wad().get(); }

    std::string responseFile(const char* folder) {
        return readAll(drives.driveC() / folder / "Bolt_Rig.cfg");
    }

    // What a native engine is given for these response-file switches.
    QStringList engineGets(const char* iwad, const QStringList& switches) {
        return engineArguments(drives.iwads() / iwad, switches);
    }
};

QString hostPath(const fs::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

class LaunchDialogTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void hasItsLayoutAndNames();
    void keyboardWalksTheRowsAndKeepsTypedText();
    void doomLaunchWritesTheResponseFileAndStartsTheGame();
    void doom2TurboComesFromCombo5();
    void emptyGameTypeStartsNothing();
    void serialLinkWithANativeEngineHostsAfterTheMessage();
    void modemLaunchWritesAllFourSwitches();
    void modemAndSerialDialogEdgeCases();
    void everyOpeningStartsWithEmptyBoxes();
    void closingThroughTheFrameIsGoBack();
    void launchStartsInItsOwnGameFolder();
    void twoDialogsShareTheWadChoice();
    void twoGamesInOneFolderEachReadTheirOwnSwitches();
    void wadBrowserPicksOneWad();
    void aWadPathWithASpaceIsOneArgument();
    void theWadBrowserShowsTheChoiceThatHolds();
    void gameWithoutLocationShowsTheNoticeAlone();
    void vanishedGameFolderIsReported();
    void programThatCannotStartIsReported();
};

void LaunchDialogTest::hasItsLayoutAndNames() {
    Program program;
    struct Row {
        Qt::Key key;
        GameId game;
        const char *name, *caption, *launch, *turbo;
    };
    const Row rows[] = {
        {Qt::Key_F1, GameId::Doom, "mnuDoom", "Doom", "Launch !!!", "Combo7"},
        {Qt::Key_F2, GameId::Doom2, "mnuDoom2", "Doom2", "Launch !!!", "Combo5"},
        {Qt::Key_F3, GameId::Heretic, "mnuHeretic", "Heretic", "Charge !!!", "Combo7"}};
    for (const Row& row : rows) {
        LaunchDialog* d = program.open(row.key, row.game);
        QVERIFY(d);
        QCOMPARE(d->objectName(), row.name);
        QCOMPARE(d->windowTitle(), row.caption);
        QCOMPARE(child<QPushButton>(d, "Command2")->text(), row.launch);
        QCOMPARE(child<QPushButton>(d, "Command1")->text(), "Go Back");
        QCOMPARE(child<QPushButton>(d, "Command3")->text(), "Browse...");
        QVERIFY(child<QLabel>(d, "Picture1"));
        QVERIFY(!child<QLabel>(d, "Picture1")->pixmap().isNull());
        QVERIFY(child<QComboBox>(d, row.turbo));
        QCOMPARE(child<QPushButton>(d, "Command2")->palette().color(QPalette::Button),
                 QColor(192, 192, 192));
        const char* boxes[] = {"Combo1", "Combo2", "Combo3", "Combo4", row.turbo, "Combo6"};
        const char* captions[] = {"Game Type",     "Skill Level", "Warp to Level",
                                  "Fast Monsters", "Turbo",       "Monsters"};
        for (int i = 0; i < 6; ++i) {
            auto* box = child<QComboBox>(d, boxes[i]);
            QVERIFY(box);
            QVERIFY(box->isEditable());
            QCOMPARE(box->currentText(), "");
            bool labelled = false;
            for (QLabel* label : d->findChildren<QLabel*>())
                labelled = labelled || (label->buddy() == box && label->text() == captions[i]);
            QVERIFY2(labelled, captions[i]);
        }
        // The browse button is the buddy of its row's label and keeps its caption as its name.
        auto* browse = child<QPushButton>(d, "Command3");
        QVERIFY(browse->accessibleName().isEmpty() || browse->accessibleName() == browse->text());
        bool browseLabelled = false;
        for (QLabel* label : d->findChildren<QLabel*>())
            browseLabelled =
                browseLabelled || (label->buddy() == browse && label->text() == "Wad Browser");
        QVERIFY(browseLabelled);
        QCOMPARE(child<QComboBox>(d, "Combo3")->count(), int(row.game == GameId::Doom    ? 36
                                                             : row.game == GameId::Doom2 ? 32
                                                                                         : 45));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
}

void LaunchDialogTest::keyboardWalksTheRowsAndKeepsTypedText() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(d, "Combo1"));
    const char* order[] = {"Combo2", "Combo3",   "Combo4",   "Combo7",
                           "Combo6", "Command3", "Command2", "Command1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }

    auto* fast = child<QComboBox>(d, "Combo4");
    type(fast, "on");
    QTest::keyClick(fast->lineEdit(), Qt::Key_Tab);
    QCOMPARE(fast->currentText(), "on");
    auto* turbo = child<QComboBox>(d, "Combo7");
    type(turbo, "10");
    QTest::keyClick(turbo->lineEdit(), Qt::Key_Return);
    QCOMPARE(turbo->currentText(), "10");
    QCOMPARE(turbo->count(), 9);
    QCOMPARE(fast->count(), 2);
    QCOMPARE(d->choices().fast, std::string("on"));
}

void LaunchDialogTest::doomLaunchWritesTheResponseFileAndStartsTheGame() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(program.responseFile("Games/Doom"), std::string()); // created empty on opening
    pick(child<QComboBox>(d, "Combo1"), "Normal");
    pick(child<QComboBox>(d, "Combo3"), "E1M3");
    pick(child<QComboBox>(d, "Combo2"), "Hurt me plenty");
    pick(child<QComboBox>(d, "Combo4"), "ON");
    pick(child<QComboBox>(d, "Combo7"), "150");
    pick(child<QComboBox>(d, "Combo6"), "ON");
    click(child<QPushButton>(d, "Command2"));

    const std::string expected =
        responseOf({"", " -warp 1 3", " -skill 3", " -Fast", " -turbo 150"});
    QCOMPARE(program.responseFile("Games/Doom"), expected);
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[0], "cwd=" + hostPath(program.drives.driveC() / "Games/Doom"));
    QCOMPARE(seen[1], "program=" + hostPath(program.drives.driveC() / "Games/Doom/engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets("DOOM.WAD", {" -warp 1 3", " -skill 3", " -Fast", " -turbo 150"}));
    QVERIFY(!program.dialog(GameId::Doom));
}

void LaunchDialogTest::doom2TurboComesFromCombo5() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(child<QComboBox>(d, "Combo1"), "Normal");
    type(child<QComboBox>(d, "Combo5"), "75");
    click(child<QPushButton>(d, "Command2"));
    QCOMPARE(program.responseFile("Games/Doom2"),
             responseOf({"", " -warp 1", " -skill 2", " -turbo 75"}));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Doom2/engine"));
}

void LaunchDialogTest::emptyGameTypeStartsNothing() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(d);
    pick(child<QComboBox>(d, "Combo3"), "E5M9    Skein of D'sparil");
    click(child<QPushButton>(d, "Command2"));
    // The file is written as always, and nothing starts; the dialog stays
    // with the choices, and one message says what is missing.
    QCOMPARE(program.responseFile("Games/Heretic"), responseOf({"", " -warp 5 9", " -skill 2"}));
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const char* words : {"Game Type", "Normal, Modem or Serial Link", "\"Charge !!!\""})
        QVERIFY2(text.contains(words), qPrintable(text));
    QCOMPARE(program.dialog(GameId::Heretic), d);
    QCOMPARE(child<QComboBox>(d, "Combo3")->currentText(), "E5M9    Skein of D'sparil");
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
    // Picked, it starts.
    closeFailureMessages();
    pick(child<QComboBox>(d, "Combo1"), "Normal");
    click(child<QPushButton>(d, "Command2"));
    program.waitForStart();
    QCOMPARE(program.argumentsSeen(),
             engineArguments(program.drives.iwads() / "HERETIC.WAD", {" -warp 5 9", " -skill 2"}));
    QVERIFY(!program.dialog(GameId::Heretic));
}

void LaunchDialogTest::serialLinkWithANativeEngineHostsAfterTheMessage() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, "Combo1"), "Serial Link");
    QVERIFY(program.serial());
    QVERIFY(program.serial()->isVisible());
    click(child<QPushButton>(d, "Command2"));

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

void LaunchDialogTest::modemLaunchWritesAllFourSwitches() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(child<QComboBox>(d, "Combo1"), "Modem");
    ModemDialog* modem = program.modem();
    QVERIFY(modem);
    QVERIFY(modem->isVisible());
    QCOMPARE(modem->windowTitle(), "Modem Settings");
    pick(child<QComboBox>(modem, "Combo8"), "Dial");
    pick(child<QComboBox>(modem, "Combo9"), "Com2");
    pick(child<QComboBox>(modem, "Combo10"), "8250");
    pick(child<QComboBox>(modem, "Combo11"), "14400");
    QString prompt;
    answerNextPrompt("555-1234 ", false, &prompt);
    click(child<QPushButton>(modem, "Command1"));
    QCOMPARE(prompt, "Please enter to phone number you are calling.");
    QVERIFY(!program.modem());
    QCOMPARE(program.state.DialArg, std::string(" -dial 555-1234 "));

    // A number with a space cannot be dialled: nothing is written or
    // started, and the dialog stays for another try.
    pick(child<QComboBox>(d, "Combo2"), "Nightmare");
    click(child<QPushButton>(d, "Command2"));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("\"555-1234 \"") &&
                 failureMessage()->text().contains("space"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.dialog(GameId::Doom2), d);
    QCOMPARE(program.responseFile("Games/Doom2"), std::string());
    closeFailureMessages();

    pick(child<QComboBox>(d, "Combo1"), "Modem");
    pick(child<QComboBox>(program.modem(), "Combo8"), "Dial");
    pick(child<QComboBox>(program.modem(), "Combo9"), "Com2");
    pick(child<QComboBox>(program.modem(), "Combo10"), "8250");
    answerNextPrompt("555-1234");
    click(child<QPushButton>(program.modem(), "Command1"));
    click(child<QPushButton>(d, "Command2"));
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

void LaunchDialogTest::modemAndSerialDialogEdgeCases() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);

    // Nothing chosen: dial and speed keep their values, port and UART fall back.
    pick(child<QComboBox>(d, "Combo1"), "Modem");
    click(child<QPushButton>(program.modem(), "Command1"));
    QCOMPARE(program.state.DialArg, std::string());
    QCOMPARE(program.state.BaudArg, std::string());
    QCOMPARE(program.state.ModemPortArg, std::string(" -COM4"));
    QCOMPARE(program.state.UartArg, std::string(" -16550"));

    // Answer, then a speed; then Dial with the prompt cancelled.
    pick(child<QComboBox>(d, "Combo1"), "Modem");
    QCOMPARE(child<QComboBox>(program.modem(), "Combo8")->currentText(), "");
    pick(child<QComboBox>(program.modem(), "Combo8"), "Answer");
    pick(child<QComboBox>(program.modem(), "Combo11"), "57600");
    click(child<QPushButton>(program.modem(), "Command1"));
    QCOMPARE(program.state.DialArg, std::string(" -answer"));
    QCOMPARE(program.state.BaudArg, std::string(" -57600"));
    pick(child<QComboBox>(d, "Combo1"), "Modem");
    pick(child<QComboBox>(program.modem(), "Combo8"), "Dial");
    type(child<QComboBox>(program.modem(), "Combo11"), "2400");
    answerNextPrompt("", true);
    click(child<QPushButton>(program.modem(), "Command1"));
    QCOMPARE(program.state.DialArg, std::string(" -dial "));
    QCOMPARE(program.state.BaudArg, std::string(" -57600"));

    // Closing through the frame changes nothing.
    pick(child<QComboBox>(d, "Combo1"), "Modem");
    pick(child<QComboBox>(program.modem(), "Combo9"), "Com1");
    program.modem()->close();
    QVERIFY(!program.modem());
    QCOMPARE(program.state.ModemPortArg, std::string(" -COM4"));

    // Serial: nothing chosen gives com4; a port in lower case.
    // Go Back then asks for the other player's address; none (or a
    // cancelled prompt) means this machine waits.
    pick(child<QComboBox>(d, "Combo1"), "Serial Link");
    QCOMPARE(program.serial()->windowTitle(), "Serial");
    answerNextPrompt("", true);
    click(child<QPushButton>(program.serial(), "Command1"));
    QCOMPARE(program.state.SerialPortArg, std::string(" -com4"));
    QCOMPARE(program.state.PeerAddress, std::string());
    pick(child<QComboBox>(d, "Combo1"), "Serial Link");
    pick(child<QComboBox>(program.serial(), "Combo1"), "Com2");
    QString prompt;
    answerNextPrompt("192.0.2.7", false, &prompt);
    click(child<QPushButton>(program.serial(), "Command1"));
    QCOMPARE(prompt, QString::fromLatin1(SerialDialog::AddressPrompt));
    QCOMPARE(program.state.SerialPortArg, std::string(" -com2"));
    QCOMPARE(program.state.PeerAddress, std::string("192.0.2.7"));
    pick(child<QComboBox>(d, "Combo1"), "Serial Link");
    pick(child<QComboBox>(program.serial(), "Combo1"), "Com3");
    program.serial()->close();
    QCOMPARE(program.state.SerialPortArg, std::string(" -com2"));
    QCOMPARE(program.state.PeerAddress, std::string("192.0.2.7"));

    // "Normal" opens nothing.
    pick(child<QComboBox>(d, "Combo1"), "Normal");
    QVERIFY(!program.modem());
    QVERIFY(!program.serial());
}

void LaunchDialogTest::everyOpeningStartsWithEmptyBoxes() {
    Program program;
    QPointer<LaunchDialog> first = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(first);
    pick(child<QComboBox>(first, "Combo2"), "Nightmare");
    type(child<QComboBox>(first, "Combo4"), "typed");
    click(child<QPushButton>(first, "Command1"));
    QVERIFY(!program.dialog(GameId::Doom));
    QCOMPARE(program.responseFile("Games/Doom"), std::string());

    LaunchDialog* second = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(second);
    QVERIFY(second != first.data() || first.isNull());
    for (const char* box : {"Combo1", "Combo2", "Combo3", "Combo4", "Combo7", "Combo6"})
        QCOMPARE(child<QComboBox>(second, box)->currentText(), "");

    // Choosing the game again while it is open keeps the dialog as it is.
    pick(child<QComboBox>(second, "Combo2"), "Ultra-Violence");
    QCOMPARE(program.open(Qt::Key_F1, GameId::Doom), second);
    QCOMPARE(child<QComboBox>(second, "Combo2")->currentText(), "Ultra-Violence");
}

void LaunchDialogTest::closingThroughTheFrameIsGoBack() {
    Program program;
    program.drives.put("Games/Doom/Bolt_Rig.cfg", "old switches\r\n");
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // Opening never empties the file a game may be about to read.
    QCOMPARE(program.responseFile("Games/Doom"), std::string("old switches\r\n"));
    d->close();
    QVERIFY(!program.dialog(GameId::Doom));
    QCOMPARE(program.responseFile("Games/Doom"), std::string("old switches\r\n"));
    QVERIFY(program.open(Qt::Key_F1, GameId::Doom));
    QTest::keyClick(program.dialog(GameId::Doom), Qt::Key_Escape);
    QVERIFY(!program.dialog(GameId::Doom));
}

void LaunchDialogTest::launchStartsInItsOwnGameFolder() {
    Program program;
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    QVERIFY(program.open(Qt::Key_F3, GameId::Heretic));
    QCOMPARE(program.host.currentDirectory(), std::string("C:\\GAMES\\HERETIC"));
    doom->activateWindow();
    pick(child<QComboBox>(doom, "Combo1"), "Normal");
    click(child<QPushButton>(doom, "Command2"));
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[0], "cwd=" + hostPath(program.drives.driveC() / "Games/Doom"));
    QCOMPARE(program.argumentsSeen(), program.engineGets("DOOM.WAD", {" -skill 2"}));
    QCOMPARE(program.responseFile("Games/Heretic"), std::string());
}

void LaunchDialogTest::twoDialogsShareTheWadChoice() {
    Program program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    LaunchDialog* doom2 = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(doom && doom2);
    click(child<QPushButton>(doom, "Command3"));
    WadBrowser* wad = program.wad();
    QVERIFY(wad);
    QCOMPARE(wad->files()->path(), "C:\\GAMES\\DOOM2"); // starts in the current directory
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string(" -file C:\\WADS\\MYLEVEL.WAD"));

    pick(child<QComboBox>(doom2, "Combo1"), "Normal");
    click(child<QPushButton>(doom2, "Command2"));
    QCOMPARE(program.responseFile("Games/Doom2"),
             responseOf({" -file C:\\WADS\\MYLEVEL.WAD", " -warp 1", " -skill 2"}));
    program.waitForStart();
    // The engine gets the WAD as a host path, one argument though it holds a space.
    QCOMPARE(program.argumentsSeen(),
             (QStringList{"-iwad", hostPath(program.drives.iwads() / "DOOM2.WAD"), "-file",
                          hostPath(program.drives.driveC() / "WADS/MYLEVEL.WAD"), "-warp", "1",
                          "-skill", "2"}));

    // Opening another game empties the choice.
    QVERIFY(program.open(Qt::Key_F3, GameId::Heretic));
    QCOMPARE(program.state.WadArg, std::string());
}

void LaunchDialogTest::twoGamesInOneFolderEachReadTheirOwnSwitches() {
    Program program;
    program.drives.putRecorder("Games/Shared/doom-engine");
    program.drives.putRecorder("Games/Shared/doom2-engine");
    program.drives.put("BoltRig.cfg", "C:\\GAMES\\SHARED\\doom-engine\r\n"
                                      "C:\\GAMES\\SHARED\\doom2-engine\r\n \r\n \r\n"
                                      "C:\\GAMES\\SHARED\r\nC:\\GAMES\\SHARED\r\n \r\n \r\n");
    program.state = AppState{};
    program.start();
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    LaunchDialog* doom2 = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(doom && doom2);

    // The longer launch first, then the shorter one from the dialog opened last.
    doom->activateWindow();
    pick(child<QComboBox>(doom, "Combo1"), "Normal");
    pick(child<QComboBox>(doom, "Combo3"), "E3M4");
    pick(child<QComboBox>(doom, "Combo4"), "ON");
    pick(child<QComboBox>(doom, "Combo7"), "250");
    pick(child<QComboBox>(doom, "Combo6"), "OFF");
    click(child<QPushButton>(doom, "Command2"));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Shared/doom-engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets(
                 "DOOM.WAD", {" -warp 3 4", " -skill 2", " -Fast", " -turbo 250", " -nomonsters"}));
    fs::remove(program.record);

    doom2->activateWindow();
    pick(child<QComboBox>(doom2, "Combo1"), "Normal");
    click(child<QPushButton>(doom2, "Command2"));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Shared/doom2-engine"));
    QCOMPARE(program.argumentsSeen(), program.engineGets("DOOM2.WAD", {" -warp 1", " -skill 2"}));
    QCOMPARE(program.responseFile("Games/Shared"), responseOf({"", " -warp 1", " -skill 2"}));
    // Written in one step: nothing is left beside it.
    QCOMPARE(std::distance(fs::directory_iterator(program.drives.driveC() / "Games/Shared"),
                           fs::directory_iterator{}),
             3);
}

void LaunchDialogTest::wadBrowserPicksOneWad() {
    Program program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    program.drives.put("WADS/other.wad", "PWAD");
    program.drives.put("WADS/notes.txt", "x");
    const fs::path d = program.drives.addDrive('d', "drive d");
    std::ofstream(d / "MYLEVEL.WAD") << "PWAD";
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, "Command3"));
    WadBrowser* wad = program.wad();
    QVERIFY(wad);
    QCOMPARE(wad->objectName(), "mnuWad");
    QCOMPARE(wad->windowTitle(), ".Wad Browser");

    // Choose the folder from the directory list as a player does: root, then WADS.
    doubleClick(wad->directories(), "C:\\");
    doubleClick(wad->directories(), "  WADS");
    QCOMPARE(wad->files()->path(), "C:\\WADS");
    QStringList listed;
    for (int i = 0; i < wad->files()->count(); ++i)
        listed << wad->files()->item(i)->text();
    QCOMPARE(listed, (QStringList{"MYLEVEL.WAD", "other.wad"}));

    singleClick(wad->files(), "other.wad");
    QCOMPARE(program.state.WadArg, std::string());
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string(" -file C:\\WADS\\MYLEVEL.WAD"));
    QVERIFY(!wad->isVisible());

    // Shown again it is the same dialog in the same place; a second WAD replaces the first.
    click(child<QPushButton>(doom, "Command3"));
    QCOMPARE(program.wad(), wad);
    QCOMPARE(wad->files()->path(), "C:\\WADS");
    doubleClick(wad->files(), "other.wad");
    QCOMPARE(program.state.WadArg, std::string(" -file C:\\WADS\\other.wad"));

    // A drive root: one backslash between drive and name. Go Back keeps the choice.
    click(child<QPushButton>(doom, "Command3"));
    wad->drives()->setDrive("D:");
    QCOMPARE(wad->files()->path(), "D:\\");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string(" -file D:\\MYLEVEL.WAD"));
    click(child<QPushButton>(doom, "Command3"));
    click(child<QPushButton>(wad, "Command1"));
    QVERIFY(!wad->isVisible());
    QCOMPARE(program.state.WadArg, std::string(" -file D:\\MYLEVEL.WAD"));
    // Closing it through its frame only hides it.
    click(child<QPushButton>(doom, "Command3"));
    wad->close();
    QCOMPARE(program.wad(), wad);
}

void LaunchDialogTest::aWadPathWithASpaceIsOneArgument() {
    // A native engine takes its arguments as they are: the path is one.
    Program program;
    program.drives.put("My Wads/MY LEVEL.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, "Command3"));
    program.wad()->directories()->setPath("C:\\My Wads");
    doubleClick(program.wad()->files(), "MY LEVEL.WAD");
    QVERIFY(!failureMessage());
    QCOMPARE(program.state.WadArg, std::string(" -file C:\\My Wads\\MY LEVEL.WAD"));
    pick(child<QComboBox>(doom, "Combo1"), "Normal");
    click(child<QPushButton>(doom, "Command2"));
    program.waitForStart();
    QCOMPARE(program.argumentsSeen(),
             (QStringList{"-iwad",
                          QString::fromStdString((program.drives.iwads() / "DOOM.WAD").string()),
                          "-file", hostPath(program.drives.driveC() / "My Wads/MY LEVEL.WAD"),
                          "-skill", "2"}));
    QCOMPARE(program.responseFile("Games/Doom"),
             responseOf({" -file C:\\My Wads\\MY LEVEL.WAD", "", " -skill 2"}));
}

void LaunchDialogTest::theWadBrowserShowsTheChoiceThatHolds() {
    Program program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    program.drives.put("WADS/OTHER.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, "Command3"));
    WadBrowser* wad = program.wad();
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "OTHER.WAD");
    QCOMPARE(program.state.WadArg, std::string(" -file C:\\WADS\\OTHER.WAD"));
    // Shown again with the choice standing, the choice is highlighted.
    click(child<QPushButton>(doom, "Command3"));
    QCOMPARE(wad->files()->fileName(), "OTHER.WAD");
    click(child<QPushButton>(wad, "Command1"));
    // A dialog's load empties the choice: nothing is highlighted then.
    click(child<QPushButton>(doom, "Command1"));
    doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    QCOMPARE(program.state.WadArg, std::string());
    click(child<QPushButton>(doom, "Command3"));
    QCOMPARE(wad->files()->fileName(), QString());
    QVERIFY(wad->files()->selectedItems().isEmpty());
    // A choice in another folder highlights nothing here either.
    program.state.WadArg = " -file D:\\OTHER.WAD";
    program.state.WadPath = "D:\\OTHER.WAD";
    wad->hide();
    click(child<QPushButton>(doom, "Command3"));
    QVERIFY(wad->files()->selectedItems().isEmpty());
}

void LaunchDialogTest::gameWithoutLocationShowsTheNoticeAlone() {
    Program program;
    program.press(Qt::Key_F4); // Hexen has a single space for its folder
    QVERIFY(!program.dialog(GameId::Hexen));
    QVERIFY(program.window->notFoundNotice().isLoaded());
    QVERIFY(!failureMessage());
}

void LaunchDialogTest::vanishedGameFolderIsReported() {
    Program program;
    fs::remove_all(program.drives.driveC() / "Games/Heretic");
    program.press(Qt::Key_F3);
    QVERIFY(!program.dialog(GameId::Heretic));
    // Said once, in the player's terms: no notice, no message of files.
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.startsWith("Heretic is located in C:\\GAMES\\HERETIC, which does not exist."),
             qPrintable(text));
    QVERIFY2(text.contains("Setup") && !text.contains("Bolt_Rig.cfg"), qPrintable(text));
}

void LaunchDialogTest::programThatCannotStartIsReported() {
    Program program;
    fs::remove(program.drives.driveC() / "Games/Doom/engine");
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, "Combo1"), "Normal");
    click(child<QPushButton>(d, "Command2"));
    // Refused before anything is written: the dialog stays, with its choices.
    QCOMPARE(program.dialog(GameId::Doom), d);
    QCOMPARE(child<QComboBox>(d, "Combo1")->currentText(), "Normal");
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("\"C:\\GAMES\\DOOM\\ENGINE @Bolt_Rig.cfg\""),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.responseFile("Games/Doom"), std::string());
    QVERIFY(program.window->isVisible());
}

QTEST_MAIN(LaunchDialogTest)
#include "tst_launchdialog.moc"
