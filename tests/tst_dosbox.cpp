/*
 * Checks how the launcher starts DOS games through DOSBox, from the generated configuration text
 * up to a DOS program that really runs. The end-to-end tests drive the dialogs as a player would,
 * click Launch, and then read what a recording program left behind. Under Program that recorder
 * stands in for the game and runs in the installed DOSBox; under StandInProgram a recorder takes
 * the place of DOSBox itself, so a test can inspect its arguments or see that nothing was started.
 * Files and drives are put in place before the dialog that uses them opens. PATH and the engines'
 * home folder are shared by the whole run, so tests that alter them put them back.
 */
#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "launch/ConnectionDialogs.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DosBox.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <fstream>

#include <algorithm>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Gives the bytes of the recording DOS program, so that a test can store the same program under
// whichever name the launch expects.
std::string recorder() {
    return readAll(BOLTRIG_DOS_RECORDER);
}

// Each line of an expected response file begins with these fourteen spaces, even a line that holds
// no switch.
const std::string Z14(14, ' ');

// The program with Doom located as the DOS recorder, named DOOM.EXE, and
// Doom II as a folder holding only the recorder named SERSETUP.EXE.
struct Program : ProgramUnderTest {
    // The files are in place before start() runs. DOOM2.EXE is named in BoltRig.cfg but is not put
    // on the drive, so the Doom II launches here go through SERSETUP.EXE.
    Program() {
        drives.put("GAMES/DOOM/DOOM.EXE", recorder());
        drives.put("GAMES/DOOM2/SERSETUP.EXE", recorder());
        drives.put("WADS/MYLEVEL.WAD", "PWAD");
        drives.put("BoltRig.cfg",
                   "C:\\GAMES\\DOOM\\DOOM.EXE\r\nC:\\GAMES\\DOOM2\\DOOM2.EXE\r\n \r\n \r\n"
                   "C:\\GAMES\\DOOM\r\nC:\\GAMES\\DOOM2\r\n \r\n \r\n");
        start();
    }
    // What the DOS program wrote in a folder of drive C, once it has run.
    std::string seen(const char* folder, const char* file) {
        // The wait is for WAD.TXT whichever file is asked for, so the recorder has to write it
        // after the others. A WAD.TXT left by an earlier launch ends the wait at once; a test that
        // launches the same game twice must remove it in between.
        const fs::path done = drives.driveC() / folder / "WAD.TXT";
        // The QTRY macro leaves its function with a plain return, which does not compile in one
        // that returns a string, hence the lambda. After a timeout the test is marked as failed
        // and the code goes on to read the file.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(pathExists(done), 60000); }();
        return readAll(drives.driveC() / folder / file);
    }
};

// Doom located as a DOS game at a folder and name of the case's choosing,
// with a "dosbox" on the PATH that records whether, and how, it was started.
struct StandInProgram : ProgramUnderTest {
    // The base class is built before the members, so drives can be used in this initializer.
    fs::path record = drives.root() / "dosbox.txt";
    // Taken before the constructor's body changes PATH, so that the destructor can put it back.
    QByteArray oldPath = qgetenv("PATH");

    // The folder is given with forward slashes for the file system and turned into a DOS path for
    // the program: "MY GAMES/DOOM" is located as "MY GAMES\DOOM". start() is left to openDoom(),
    // so a test can still add drives and WADs after construction.
    StandInProgram(const std::string& folder, const std::string& program) {
        // Tells the recorder which file to write to; the tests read that same file through
        // recordedLines() and recordedArguments().
        qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
        drives.put(folder + "/" + program, recorder());
        std::string dosFolder = folder;
        std::replace(dosFolder.begin(), dosFolder.end(), '/', '\\');
        locateDoomIn(dosFolder, program);
        const fs::path bin = drives.root() / "bin";
        fs::create_directories(bin);
        fs::rename(drives.putRecorder("../bin-source/dosbox"), bin / "dosbox");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    // Without this, later tests would look for DOSBox in the folder of a drive set that is gone.
    ~StandInProgram() { qputenv("PATH", oldPath); }

    LaunchDialog* openDoom() {
        start();
        return open(Qt::Key_F1, GameId::Doom);
    }
    // Does not check for a failure message, because some callers expect the launch to be refused.
    void launch(LaunchDialog* d) {
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        click(d->findChild<QPushButton*>(ui::launch::Launch));
    }
};

// A save of Doom as the game writes it: its description, "version 109",
// skill, episode and map, then the game's state.
std::string save(const std::string& description, int skill, int episode, int map) {
    // Builds the header by fixed offsets: description in bytes 0 to 23, version in 24 to 39, then
    // skill at 40, episode at 41 and map at 42. resize() pads short text with zero bytes and would
    // cut a longer one. Skill counts from 0 here, so 2 is "Hurt me plenty", while the -skill
    // switch for the same choice is 3.
    std::string bytes = description;
    bytes.resize(24, '\0');
    std::string version = "version 109";
    version.resize(16, '\0');
    bytes += version;
    bytes += char(skill);
    bytes += char(episode);
    bytes += char(map);
    return bytes + std::string(200, '\x55');
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it fills the rows for the slot of the same name, which then runs once for each
// row.
class DosBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs after each test and each data row, also after one that stopped at a failed check, so a
    // message left open is not taken for the next test's own.
    void cleanup() { closeFailureMessages(); }
    void writesTheConfiguration();
    void refusesFoldersItCannotMount();
    void launchesADosGameWithItsResponseFileAndWad();
    void launchesTheSerialDriver();
    void theRulesOfPlayReachTheSerialDriverOnly();
    void aSavedGameAndADemoReachTheDosGame();
    void savedGamesAreListedFromTheirHeaders();
    void tellsWhichPathsDosBoxReaches_data();
    void tellsWhichPathsDosBoxReaches();
    void playersOwnMountsGiveWay();
    void unreachablePathsStartNothing_data();
    void unreachablePathsStartNothing();
    void anUnmountableDriveTheGameDoesNotUseIsLeftOut();
    void reopeningTheDialogLeavesTheStartingGameItsSwitches();
    void aPercentSignInAFolderNameReachesTheGame();
    void aMissingSerialDriverIsSaidBeforeAnyWaiting();
    void aDosBoxThatDoesNotAnswerHoldsUpNothing();
    void aDosGameLoadsTheFilesOfExtrasOnOneFileSwitch();
    void aDriveOthersMayFillIsMountedOnlyWhenUsed_data();
    void aDriveOthersMayFillIsMountedOnlyWhenUsed();

private:
    // The home folder under which the engines run. It lasts as long as the test object, so what
    // DOSBox keeps there is shared by all the tests.
    QTemporaryDir home_;
};

// A failure here makes Qt Test skip all the tests, so a machine without DOSBox gives one clear
// reason instead of a row of timeouts.
void DosBoxTest::initTestCase() {
    runEnginesUnder(home_.path());
    QVERIFY2(!QStandardPaths::findExecutable("dosbox").isEmpty(), "dosbox is not installed");
}

// Compares the text alone and starts no DOSBox. The arguments are the drives with their host
// folders, the folder to start in, the command to run, and the settings for the serial section.
void DosBoxTest::writesTheConfiguration() {
    const std::string conf =
        platform::dosBoxConfiguration({{{'C', "/home/player/dos games"}, {'D', "/mnt/cd"}},
                                       "C:\\GAMES\\DOOM",
                                       "C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg",
                                       {}});
    // Each letter is unmounted first, because DOSBox refuses to mount a folder on a letter already
    // in use; what that prints goes to nul. The host path is quoted because it may hold spaces.
    QCOMPARE(QString::fromStdString(conf), QString("# Written by Bolt Rig for one launch.\n"
                                                   "[autoexec]\n"
                                                   "@echo off\n"
                                                   "mount -u C > nul\n"
                                                   "mount C \"/home/player/dos games\"\n"
                                                   "mount -u D > nul\n"
                                                   "mount D \"/mnt/cd\"\n"
                                                   "C:\n"
                                                   "cd \\GAMES\\DOOM\n"
                                                   "C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg\n"
                                                   "exit\n"));
    // A game in the root of a drive: the folder "D:\" has to become "cd \", with the drive made
    // current on the line before.
    const std::string root =
        platform::dosBoxConfiguration({{{'D', "/d"}}, "D:\\", "D:\\X.EXE", {}});
    QVERIFY(QString::fromStdString(root).contains("D:\ncd \\\nD:\\X.EXE\nexit\n"));
    // A serial setting adds a section of its own, which the test wants ahead of [autoexec].
    const std::string serial = platform::dosBoxConfiguration(
        {{{'C', "/c"}}, "C:\\", "C:\\SERSETUP.EXE", {{"serial2", "modem listenport:2342"}}});
    QVERIFY2(QString::fromStdString(serial).startsWith("# Written by Bolt Rig for one launch.\n"
                                                       "[serial]\n"
                                                       "serial2=modem listenport:2342\n"
                                                       "[autoexec]\n"),
             serial.c_str());
}

// The mount line puts the folder in double quotes, so a quote within the name would end it too
// early. The call must fail with a message that names both the drive and the folder.
void DosBoxTest::refusesFoldersItCannotMount() {
    const QString message = failureOf([] {
        platform::dosBoxConfiguration({{{'C', "/home/a\"b"}}, "C:\\", "C:\\X.EXE", {}});
    });
    QVERIFY(message.contains("drive C:"));
    QVERIFY(message.contains("/home/a\"b"));
}

// Follows one launch from the dialog to the DOS program and on to the play record. The WAD gives
// the -file line, E2M7 becomes "-warp 2 7", and "Hurt me plenty", the third skill, becomes "-skill
// 3".
void DosBoxTest::launchesADosGameWithItsResponseFileAndWad() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Hurt me plenty");
    pick(d->findChild<QComboBox*>(ui::launch::Warp), "E2M7");
    click(d->findChild<QPushButton*>(ui::launch::Browse));
    WadBrowser* wad = program.window->launchForms().wad().get();
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    // Shows just that the launch was not refused; DOSBox is still starting, and the waiting is
    // done in seen().
    QVERIFY(!failureMessage());

    const std::string response =
        Z14 + " -file C:\\WADS\\MYLEVEL.WAD\r\n" + Z14 + " -warp 2 7\r\n" + Z14 + " -skill 3\r\n";
    // WAD.TXT reads YES for a launch with a WAD and NO for one without. The command tail holds the
    // name of the response file alone, and the switches themselves are in that file.
    QCOMPARE(program.seen("GAMES/DOOM", "WAD.TXT"), std::string("YES"));
    QCOMPARE(program.seen("GAMES/DOOM", "TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"), response);
    // DOSBox ends with the game: the play record has the session, played
    // with the WAD, and no statistics, which a DOS game writes none of.
    const std::string mod =
        modOfLaunch(GameId::Doom, "C:\\WADS\\MYLEVEL.WAD", {}, program.state, program.host);
    // Polled, because DOSBox may still be closing when the DOS program's files are already there.
    QTRY_COMPARE_WITH_TIMEOUT(recordOf(program.host, mod, GameId::Doom).sessions, 1, 30000);
    QVERIFY(recordOf(program.host, mod, GameId::Doom).maps.empty());
}

// A launch by serial link runs SERSETUP.EXE in the game's folder in place of the game, with the
// port as the first switch of the response file.
void DosBoxTest::launchesTheSerialDriver() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Serial Link");
    SerialDialog* serial = program.window->launchForms().serial().get();
    QVERIFY(serial);
    pick(serial->findChild<QComboBox*>(ui::serial::Port), "Com2");
    // The answer is set up before the click on GoBack, which is what brings up the prompt.
    answerNextPrompt(""); // no address: this machine waits
    click(serial->findChild<QPushButton*>(ui::serial::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    // The launch stops at a waiting message, and the game is started from there. This has to come
    // before seen(), which would otherwise wait for a program that was not started.
    QVERIFY(!startFromWaitingMessage().isEmpty());

    QCOMPARE(program.seen("GAMES/DOOM2", "TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    // The empty second line is where the -file line stands when a WAD is picked. Doom II has no
    // episodes, so -warp takes one number. Neither the level nor the skill was picked, so both are
    // the dialog's defaults.
    QCOMPARE(program.seen("GAMES/DOOM2", "RESP.TXT"),
             Z14 + " -com2\r\n" + Z14 + "\r\n" + Z14 + " -warp 1\r\n" + Z14 + " -skill 2\r\n");
    QCOMPARE(program.seen("GAMES/DOOM2", "WAD.TXT"), std::string("NO"));
}

void DosBoxTest::theRulesOfPlayReachTheSerialDriverOnly() {
    // Both games play a deathmatch of ten minutes, as remembered; the serial
    // driver reads them from the response file, and a game alone writes none.
    Program program;
    // The stream is a temporary, closed and flushed at the end of the statement, so the file is
    // complete before the dialog opens.
    std::ofstream(program.drives.prefix() / "extras.ini", std::ios::binary)
        << "[doom2]\r\nnetgame=deathmatch\r\ntimelimit=10\r\nplayers=4\r\n"
           "[doom]\r\nnetgame=deathmatch\r\n";
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Serial Link");
    SerialDialog* serial = program.window->launchForms().serial().get();
    QVERIFY(serial);
    pick(serial->findChild<QComboBox*>(ui::serial::Port), "Com1");
    answerNextPrompt("");
    click(serial->findChild<QPushButton*>(ui::serial::GoBack));
    // The remembered players=4 shows neither in this label nor in the switches expected below.
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), "deathmatch, 10 minutes");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    const QString told = startFromWaitingMessage();
    QVERIFY2(told.contains("waits for the other player") &&
                 told.contains("Both of you pick the same"),
             qPrintable(told));
    QCOMPARE(program.seen("GAMES/DOOM2", "RESP.TXT"),
             Z14 + " -com1\r\n" + Z14 + "\r\n" + Z14 + " -warp 1\r\n" + Z14 + " -skill 2\r\n" +
                 Z14 + " -deathmatch\r\n" + Z14 + " -timer 10\r\n");

    // The second half opens Doom in the same program. It has a deathmatch remembered too, but
    // "Normal" is a game alone, so the label must be empty and the response file must hold no
    // -deathmatch.
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), QString());
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"),
             Z14 + "\r\n" + Z14 + "\r\n" + Z14 + " -skill 2\r\n");
}

// Launches twice: first with choices made in the Extras dialog, then through Last Launch, which
// has to restore choices that the first launch cleared.
void DosBoxTest::aSavedGameAndADemoReachTheDosGame() {
    // The DOS recorder, started in DOSBox, reads the slot and the demo from
    // its response file; the demo is recorded in the game's folder.
    Program program;
    std::ofstream(program.drives.driveC() / "GAMES/DOOM/DOOMSAV2.DSG", std::ios::binary)
        << save("HANGAR", 0, 1, 1);
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // A reference into the program's state, so the checks after the launch see what the launch did
    // to it. Slot 0 is a real slot, which is why no saved game is -1.
    GameExtras& extras = program.state.extrasOf(GameId::Doom);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* dialog = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(dialog);
    pick(dialog->findChild<QComboBox*>(ui::extras::SavedGame),
         "2: HANGAR (E1M1, I'm too young to die)");
    pick(dialog->findChild<QComboBox*>(ui::extras::Demo), "Record");
    type(dialog->findChild<QComboBox*>(ui::extras::DemoName), "DEMO1");
    // Closing the dialog with Escape keeps what was picked, as the label checked next shows.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(),
             "loading slot 2, recording DEMO1");
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    // The extras follow the three usual lines. The -skill line is the launch dialog's own choice
    // and is written even though the save holds a skill too.
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"),
             Z14 + "\r\n" + Z14 + "\r\n" + Z14 + " -skill 2\r\n" + Z14 + " -loadgame 2\r\n" + Z14 +
                 " -record DEMO1\r\n");
    // For this launch only.
    QCOMPARE(extras.SavedGame, -1);
    QCOMPARE(extras.Demo, DemoUse::None);

    // Last Launch brings both back, and the launch writes the same bytes.
    const std::string first = program.seen("GAMES/DOOM", "RESP.TXT");
    // The first launch's bytes are already held in "first". If WAD.TXT stayed, seen() would return
    // at once and compare the first launch's RESP.TXT with itself.
    for (const char* record : {"RESP.TXT", "WAD.TXT"})
        fs::remove(program.drives.driveC() / "GAMES/DOOM" / record);
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // Opening the dialog again does not bring the extras back; that takes the click on Last
    // Launch.
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), QString());
    click(d->findChild<QPushButton*>(ui::launch::LastLaunch));
    QVERIFY(!failureMessage());
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(),
             "loading slot 2, recording DEMO1");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    // Recording over a DEMO1 that is there asks first.
    QMessageBox* asked = messageNamed("recordOver");
    // Whether the first run left a DEMO1.LMP is not assumed. The question must appear exactly when
    // the file is there, and is answered with OK so that the launch goes on.
    QCOMPARE(asked != nullptr, pathExists(program.drives.driveC() / "GAMES/DOOM/DEMO1.LMP"));
    if (asked)
        QTest::mouseClick(asked->button(QMessageBox::Ok), Qt::LeftButton);
    QVERIFY(!failureMessage());
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"), first);
}

// Fills slots 0 to 5 with good, damaged and odd files, and checks the wording of the list, its
// place in the tab order, and the switch it leads to.
void DosBoxTest::savedGamesAreListedFromTheirHeaders() {
    Program program;
    const fs::path folder = program.drives.driveC() / "GAMES/DOOM";
    // Skill 2, episode 1 and map 4 must be listed as "E1M4, Hurt me plenty".
    std::ofstream(folder / "DOOMSAV0.DSG", std::ios::binary) << save("ENTRYWAY RUN", 2, 1, 4);
    // Slots 1 and 2 end before the header is complete, one after ten bytes and one with none. Both
    // stay in the list, marked as unreadable.
    std::ofstream(folder / "DOOMSAV1.DSG", std::ios::binary) << "short save";
    std::ofstream(folder / "DOOMSAV2.DSG", std::ios::binary) << "";
    std::ofstream(folder / "doomsav3.dsg", std::ios::binary) << save("A\x01\xff B", 3, 2, 1);
    QCOMPARE(::mkfifo((folder / "DOOMSAV4.DSG").c_str(), 0600), 0); // would block a reader
    // At 64 bytes this is longer than the 43-byte header, so its length does not give it away; it
    // lacks the version text.
    std::ofstream(folder / "DOOMSAV5.DSG", std::ios::binary) << "PWAD" + std::string(60, '\0');

    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* dialog = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(dialog);
    auto* saved = dialog->findChild<QComboBox*>(ui::extras::SavedGame);
    QVERIFY(saved->isEnabled());
    QStringList listed;
    for (int i = 0; i < saved->count(); ++i)
        listed << saved->itemText(i);
    // Slot 4, the pipe, is left out altogether, while the regular files that cannot be read keep
    // their slot numbers. The number in the text is therefore the slot and not the position in the
    // list.
    QCOMPARE(listed, (QStringList{"None", "0: ENTRYWAY RUN (E1M4, Hurt me plenty)",
                                  "1: (unreadable)", "2: (unreadable)",
                                  "3: A?? B (E2M1, Ultra-Violence)", "5: (unreadable)"}));
    pick(saved, "3: A?? B (E2M1, Ultra-Violence)");
    // In the tab order after the Files row, before Demo.
    dialog->activateWindow();
    // The Tab keys below go to the widget that has the focus, and there is none until the window
    // is active.
    QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
    dialog->findChild<QPushButton*>(ui::extras::Add)->setFocus();
    for (const char* name : {ui::extras::SavedGame, ui::extras::Demo}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), "loading slot 3");
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    // Compares the end alone, as other tests check the lines before it. The slot is 3, although
    // the entry is fifth in the list.
    QVERIFY(program.seen("GAMES/DOOM", "RESP.TXT").ends_with(Z14 + " -loadgame 3\r\n"));
}

// The "why" column is a part of the expected reason, so a row pins down which rule refused the
// path without fixing the whole sentence.
void DosBoxTest::tellsWhichPathsDosBoxReaches_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("why"); // empty: reachable
    QTest::newRow("a game folder") << "C:\\GAMES\\DOOM"
                                   << "";
    QTest::newRow("a program") << "C:\\GAMES\\DOOM\\DOOM.EXE"
                               << "";
    QTest::newRow("a drive's root") << "D:\\"
                                    << "";
    QTest::newRow("lower case") << "c:\\games\\doom\\sersetup.exe"
                                << "";
    QTest::newRow("DOS's other characters") << "C:\\(DOOM)~1\\A_B-C!.#$%"
                                            << "";
    // The reason quotes the offending name and the path up to it, not the whole path: DOOM, which
    // follows, is left out.
    QTest::newRow("a space") << "C:\\MY GAMES\\DOOM"
                             << "\"MY GAMES\" in C:\\MY GAMES is not a DOS name: it holds a space";
    QTest::newRow("nine characters") << "C:\\LONGNAME9\\DOOM"
                                     << "longer than DOS's eight";
    QTest::newRow("a long extension") << "C:\\WADS\\MAP.WADX"
                                      << "extension is longer";
    QTest::newRow("two dots") << "C:\\A.B.C"
                              << "more than one dot";
    QTest::newRow("a plus") << "C:\\A+B"
                            << "the character '+'";
    // This folder name breaks two rules, and the space is the one reported. The accents have a row
    // of their own below.
    QTest::newRow("no name for it in DOS") << "C:\\Jeux été\\DOOM"
                                           << "it holds a space";
    QTest::newRow("accents") << "C:\\ÉTÉ"
                             << "characters that DOS has no name for";
    // Z: is not among the drives the test passes as mounted either, yet it gets its own reason
    // instead of the general one for unmounted drives.
    QTest::newRow("drive Z:") << "Z:\\X.WAD"
                              << "drive Z:, which DOSBox keeps";
    QTest::newRow("a drive DOSBox does not mount") << "E:\\X.WAD"
                                                   << "drive E:, which DOSBox cannot mount";
}

void DosBoxTest::tellsWhichPathsDosBoxReaches() {
    QFETCH(QString, path);
    QFETCH(QString, why);
    // C and D are given as the drives that DOSBox mounts, which is why E: in the last row is out
    // of reach.
    const std::string reason =
        platform::unreachableInDosBox(platform::parseDosPath(path.toStdString()), {'C', 'D'});
    // An empty "why" needs its own comparison, since each string contains the empty one and the
    // other check would then pass on any reason.
    if (why.isEmpty())
        QCOMPARE(QString::fromStdString(reason), QString());
    else
        QVERIFY2(QString::fromStdString(reason).contains(why), reason.c_str());
}

// The launch must win over the player's settings, which DOSBox also reads: drive C: has to end up
// at the game's folder even though it was mounted elsewhere before.
void DosBoxTest::playersOwnMountsGiveWay() {
    // The player's own configuration mounts drive C: elsewhere and makes it current.
    QProcess dosbox;
    // With -printconf DOSBox prints the path of the player's configuration file and exits.
    dosbox.start("dosbox", {"-printconf"});
    QVERIFY(dosbox.waitForFinished(10000));
    const QString conf = QString::fromLocal8Bit(dosbox.readAllStandardOutput()).trimmed();
    // Makes sure the file lies in the test's own home before the test writes to it. Otherwise the
    // lines would go into the real configuration of whoever runs the tests.
    QVERIFY2(conf.startsWith(home_.path()), qPrintable(conf));
    const std::string own = readAll(conf.toStdString());
    QTemporaryDir elsewhere;
    // Appending makes these lines commands of [autoexec], which DOSBox places last in the
    // configuration it writes.
    std::ofstream(conf.toStdString(), std::ios::app)
        << "mount c \"" << elsewhere.path().toStdString() << "\"\nc:\n";

    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Warp), "E1M5");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    QCOMPARE(program.seen("GAMES/DOOM", "TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"),
             Z14 + "\r\n" + Z14 + " -warp 1 5\r\n" + Z14 + " -skill 2\r\n");
    // Had the player's mount stayed in force, the game would have been looked for, and its files
    // written, in this folder.
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    // The configuration is shared through home_, so the text kept in "own" is written back for the
    // tests that follow.
    std::ofstream(conf.toStdString(), std::ios::trunc) << own;
}

// The first four rows make the game itself unreachable, and the last three a WAD picked for a game
// that is reachable. The path column may be just the beginning of the path in the message, since
// the test looks for it within the text.
void DosBoxTest::unreachablePathsStartNothing_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("wad");  // "<DOS folder>|<name>" picked in the WAD browser, or empty
    QTest::addColumn<QString>("path"); // what the message must name
    QTest::newRow("a space in the folder") << "MY GAMES/DOOM"
                                           << "DOOM.EXE"
                                           << ""
                                           << "C:\\MY GAMES\\DOOM";
    // LONGFOLDER has ten letters, two more than DOS allows. The DOOM folder below it is a good
    // name and does not matter.
    QTest::newRow("a long folder name") << "LONGFOLDER/DOOM"
                                        << "DOOM.EXE"
                                        << ""
                                        << "C:\\LONGFOLDER";
    QTest::newRow("no DOS name for the folder") << "JEUXÉTÉ/DOOM"
                                                << "DOOM.EXE"
                                                << ""
                                                << "C:\\JEUXÉTÉ";
    QTest::newRow("a long program name") << "DOOM"
                                         << "DOOMLAUNCH.EXE"
                                         << ""
                                         << "C:\\DOOM\\DOOMLAUNCH.EXE";
    QTest::newRow("a WAD on drive Z:") << "DOOM"
                                       << "DOOM.EXE"
                                       << "Z:\\|X.WAD"
                                       << "Z:\\X.WAD";
    QTest::newRow("a WAD with a space") << "DOOM"
                                        << "DOOM.EXE"
                                        << "C:\\MY WADS|A.WAD"
                                        << "C:\\MY WADS";
    // MYLEVELS9 has nine characters before the dot, one too many, so here the path to be named
    // includes the file.
    QTest::newRow("a WAD with a long name") << "DOOM"
                                            << "DOOM.EXE"
                                            << "C:\\WADS|MYLEVELS9.WAD"
                                            << "C:\\WADS\\MYLEVELS9.WAD";
}

void DosBoxTest::unreachablePathsStartNothing() {
    QFETCH(QString, folder);
    QFETCH(QString, program);
    QFETCH(QString, wad);
    QFETCH(QString, path);
    StandInProgram game(folder.toStdString(), program.toStdString());
    // Drive Z: and all the WADs are made for each row, whether it uses them or not, and before
    // openDoom() starts the program.
    const fs::path z = game.drives.addDrive('z', "z root");
    std::ofstream(z / "X.WAD") << "PWAD";
    game.drives.put("WADS/MYLEVELS9.WAD", "PWAD");
    game.drives.put("MY WADS/A.WAD", "PWAD");
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    if (!wad.isEmpty()) {
        // Splits "Z:\|X.WAD" into the folder "Z:\" and the name "X.WAD". The bar cannot be part of
        // a DOS name, so it is free to separate the two.
        const QStringList parts = wad.split('|');
        game.pickWad(d, qPrintable(parts[0]), parts[1]);
    }
    game.launch(d);
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("DOSBox cannot reach " + path), qPrintable(text));
    // Besides naming the path, the message must tell the player about DOS's short names, in either
    // of two wordings.
    QVERIFY2(text.contains("short names") || text.contains("eight"), qPrintable(text));
    QCOMPARE(game.host.programsStarted(), 0); // nothing was started
}

// The root of drive E: has double quotes in its name, which cannot be written in a mount line. As
// neither the game nor a WAD is on it, the launch must go on without that drive instead of being
// refused.
void DosBoxTest::anUnmountableDriveTheGameDoesNotUseIsLeftOut() {
    StandInProgram game("DOOM", "DOOM.EXE");
    game.drives.addDrive('e', "say \"hi\"");
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    game.launch(d);
    // The conditional keeps text() from being called on a null pointer when there is no message.
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(game.record).isEmpty(), 10000);
    // The argument at index 2 is the path of the configuration written for this launch. It can be
    // read once the record has lines, which is what the wait above is for.
    const std::string conf = readAll(recordedArguments(game.record).value(2).toStdString());
    QVERIFY2(conf.find("mount C ") != std::string::npos, conf.c_str());
    QVERIFY2(conf.find("mount E ") == std::string::npos, conf.c_str());
}

// Opening the dialog again must not disturb the response file that DOSBox, still starting, has yet
// to hand to the game. The switches expected are those of the first dialog: E3M4, skill 4 and
// -Fast.
void DosBoxTest::reopeningTheDialogLeavesTheStartingGameItsSwitches() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Warp), "E3M4");
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Ultra-Violence");
    pick(d->findChild<QComboBox*>(ui::launch::Fast), "ON");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    // At once, while DOSBox is still starting: the player opens Doom again.
    QVERIFY(program.open(Qt::Key_F1, GameId::Doom));
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"),
             Z14 + "\r\n" + Z14 + " -warp 3 4\r\n" + Z14 + " -skill 4\r\n" + Z14 + " -Fast\r\n");
}

void DosBoxTest::aPercentSignInAFolderNameReachesTheGame() {
    // DOSBox expands "%1" in what it runs: the game in C:\HER%1 would be
    // looked for in C:\HER.
    const std::string conf =
        platform::dosBoxConfiguration({{{'C', "/home/a%b"}}, "C:\\HER%1", "C:\\HER%1\\X.EXE", {}});
    // Each percent sign is doubled, which DOSBox turns back into one, and that holds for the mount
    // path as well as for the folder and the command.
    QVERIFY2(conf.find("mount C \"/home/a%%b\"\nC:\ncd \\HER%%1\nC:\\HER%%1\\X.EXE\n") !=
                 std::string::npos,
             conf.c_str());

    ProgramUnderTest program;
    program.drives.put("HER%1/DOOM.EXE", recorder());
    // A second copy where a wrongly expanded path would lead. If "%1" became nothing, this one
    // would run and leave its WAD.TXT in HER, which the last check looks for.
    program.drives.put("HER/DOOM.EXE", recorder());
    program.locateDoomIn("HER%1", "DOOM.EXE");
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!failureMessage());
    // This test has its own folders and so uses the plain base class, which means it does the
    // waiting that Program::seen() does elsewhere.
    const fs::path done = program.drives.driveC() / "HER%1/WAD.TXT";
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(done), 60000);
    QCOMPARE(readAll(program.drives.driveC() / "HER%1/TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    QVERIFY(!pathExists(program.drives.driveC() / "HER/WAD.TXT"));
}

// The order matters: the serial driver is looked for before the launcher begins to wait for a
// call, so the player learns of the problem before the other side dials in.
void DosBoxTest::aMissingSerialDriverIsSaidBeforeAnyWaiting() {
    // A DOS game whose folder has no sersetup.exe, answering: one message
    // that says what the serial driver is; no waiting, no DOSBox.
    StandInProgram game("DOOM", "DOOM.EXE");
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Modem");
    ModemDialog* modem = game.window->launchForms().modem().get();
    QVERIFY(modem);
    pick(modem->findChild<QComboBox*>(ui::modem::Niche), "Answer");
    click(modem->findChild<QPushButton*>(ui::modem::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY(!waitingMessage());
    const QString text = failureMessage()->text();
    for (const char* words : {"\"C:\\DOOM\\sersetup.exe @Bolt_Rig.cfg\": it names no program that "
                              "exists.",
                              "serial driver that comes with the game", "C:\\DOOM"})
        QVERIFY2(text.contains(words), qPrintable(text));
    QCOMPARE(game.host.programsStarted(), 0); // nothing was started
    // The same dialog is still open after the refusal, so the player can choose something else
    // without starting over.
    QCOMPARE(game.dialog(GameId::Doom), d);
}

void DosBoxTest::aDosBoxThatDoesNotAnswerHoldsUpNothing() {
    // DOSBox is asked which configuration it reads for the player when a
    // DOS game's dialog opens, off the window's thread. One that never
    // answers holds up neither the dialog nor the launch of a network game,
    // which then sets up its serial port itself.
    StandInProgram game("DOOM", "DOOM.EXE");
    // The serial driver is present here, so the launch gets past the check for it and reaches the
    // point of waiting.
    game.drives.put("DOOM/SERSETUP.EXE", recorder());
    const fs::path dosbox = game.drives.root() / "bin/dosbox";
    const fs::path recording = game.drives.root() / "bin/recording-dosbox";
    // The recorder is renamed, and a script takes its place under the name "dosbox".
    fs::rename(dosbox, recording);
    // Asked for -printconf, the script sleeps for 30 seconds; for other arguments it hands over to
    // the recorder with the arguments unchanged. Using exec keeps it to one process, so ending
    // that process ends the sleep too.
    std::ofstream(dosbox) << "#!/bin/sh\n[ \"$1\" = -printconf ] && exec sleep 30\nexec '"
                          << recording.string() << "' \"$@\"\n";
    // A file written through a stream is not executable, so the script needs the permission before
    // it can be run.
    fs::permissions(dosbox, fs::perms::owner_all);

    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Serial Link");
    SerialDialog* serial = game.window->launchForms().serial().get();
    QVERIFY(serial);
    answerNextPrompt(""); // no address: this machine waits
    click(serial->findChild<QPushButton*>(ui::serial::GoBack));
    // Started right before the click, so the time measured is that of the launch and not of
    // opening the dialogs.
    QElapsedTimer answered;
    answered.start();
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QVERIFY(waitingMessage());
    // Not a measurement of speed: a launch that waited for the hanging
    // DOSBox was held 5 s here, and would be 30 s without a limit.
    QVERIFY2(answered.elapsed() < 3000, qPrintable(QString::number(answered.elapsed())));
    QVERIFY(!startFromWaitingMessage().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(game.record).isEmpty(), 10000);
    const std::string conf = readAll(recordedArguments(game.record).value(2).toStdString());
    // No address was given, so the serial line holds a port and no server to connect to.
    QVERIFY2(conf.find("=nullmodem port:2342") != std::string::npos, conf.c_str());
}

void DosBoxTest::aDosGameLoadsTheFilesOfExtrasOnOneFileSwitch() {
    // The browsed WAD's line, then each WAD of Extras on a line of its own:
    // one -file switch, as the DOS game reads it in DOSBox.
    Program program;
    program.drives.put("MODS/A.WAD", "PWAD");
    program.drives.put("MODS/B.WAD", "PWAD");
    // B comes before A on purpose: the response file must keep the player's order and not sort the
    // names.
    program.state.extrasOf(GameId::Doom).Files = {"C:\\MODS\\B.WAD", "C:\\MODS\\A.WAD"};
    writeExtras(GameId::Doom, program.state, program.host);
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    program.pickWad(d, "C:\\WADS", "MYLEVEL.WAD");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(program.seen("GAMES/DOOM", "WAD.TXT"), std::string("YES"));
    // The two extra WADs follow as bare paths, which the first line's -file still covers. The
    // empty line after them is the place of -warp, for which nothing was picked.
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"),
             Z14 + " -file C:\\WADS\\MYLEVEL.WAD\r\n" + Z14 + " C:\\MODS\\B.WAD\r\n" + Z14 +
                 " C:\\MODS\\A.WAD\r\n" + Z14 + "\r\n" + Z14 + " -skill 2\r\n");
}

void DosBoxTest::aDriveOthersMayFillIsMountedOnlyWhenUsed_data() {
    // DOSBox reads the whole root of each drive it mounts: another user
    // who fills a drive's root with files would hold up every DOS launch.
    QTest::addColumn<QString>("driveD"); // "", or the mode of drive D's root
    QTest::addColumn<bool>("wadOnD");
    QTest::addColumn<bool>("mounted");
    QTest::newRow("no drive D") << "" << false << false;
    QTest::newRow("drive D others may fill, unused") << "1777" << false << false;
    QTest::newRow("drive D others may fill, the WAD on it") << "1777" << true << true;
    // A drive that others cannot fill is mounted even when the launch has no use for it.
    QTest::newRow("drive D of the player's own, unused") << "0755" << false << true;
}

void DosBoxTest::aDriveOthersMayFillIsMountedOnlyWhenUsed() {
    QFETCH(QString, driveD);
    QFETCH(bool, wadOnD);
    QFETCH(bool, mounted);
    Program program;
    if (!driveD.isEmpty()) {
        const fs::path d = program.drives.addDrive('d', "drive d");
        // Makes the root large enough that reading it would take noticeable time. The files are
        // empty, since their number is what counts.
        for (int i = 0; i < 20000; ++i)
            std::ofstream(d / ("F" + std::to_string(i) + ".TXT"));
        // The mode is set after this, once all the files are there. chmod() is not subject to the
        // umask, so the folder gets exactly the mode of the row.
        std::ofstream(d / "THEIRS.WAD") << "PWAD";
        ::chmod(d.c_str(), mode_t(driveD.toUInt(nullptr, 8)));
    }
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    if (wadOnD)
        program.pickWad(d, "D:\\", "THEIRS.WAD");
    QElapsedTimer started;
    started.start();
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    // Apart from checking the WAD, this waits until the DOS program has run, so the time reported
    // below covers the whole start.
    QCOMPARE(program.seen("GAMES/DOOM", "WAD.TXT"), std::string(wadOnD ? "YES" : "NO"));
    // Told, not asserted: how long the DOS program took to start (./bench
    // measures what a player waits for).
    qInfo("the DOS program ran %lld ms after the launch", started.elapsed());

    // Finds the configuration by the "dosbox-" at the start of its name, as the rest of the name
    // is not known here. If none is found the text stays empty, and the check for drive C: fails.
    std::string conf;
    for (const auto& entry : fs::directory_iterator(program.drives.root() / "runtime/boltrig"))
        if (entry.path().filename().string().rfind("dosbox-", 0) == 0)
            conf = readAll(entry.path());
    QVERIFY2(conf.find("mount C ") != std::string::npos, conf.c_str());
    // Compares both ways: the drive must be absent where the row says so, and present where it is
    // used or belongs to the player.
    QCOMPARE(conf.find("mount D ") != std::string::npos, mounted);
}

// Supplies a main() with a QApplication, which the dialogs need. The moc file is included because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(DosBoxTest)
#include "tst_dosbox.moc"
