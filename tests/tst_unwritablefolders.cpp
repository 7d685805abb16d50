// Games in folders the player cannot write, as on a desktop where a native
// engine is installed for the whole system: the engine still gets every
// switch and nothing is written into its folder; a DOS game, which needs its
// folder, gets one message that says so, and nothing is started.

#include "app/MainWindow.h"
#include "launch/LaunchDialog.h"
#include "platform/Host.h"
#include "support/FileTree.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ReadOnlyPath.h"
#include "support/RecordingProgram.h"
#include "support/WidgetNames.h"

#include <QtTest>

#include <map>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Doom located in C:\GAMES\DOOM as a native recording engine ("engine"), or
// as a DOS game (DOOM.EXE), with a stand-in for DOSBox on the PATH that
// records whether it was started.
struct Program : RecordingProgram {
    fs::path dosboxRecord = drives.root() / "dosbox.txt";
    fs::path folder = drives.driveC() / "GAMES/DOOM";
    QByteArray oldPath = qgetenv("PATH");

    explicit Program(bool dos) {
        if (dos) {
            drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
            locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
        } else {
            drives.putRecorder("GAMES/DOOM/engine");
            locateDoomIn("GAMES\\DOOM", "engine");
        }
        // A "dosbox" that records as the engine would, under its own name.
        const fs::path bin = drives.root() / "bin";
        fs::create_directories(bin);
        const fs::path dosbox = drives.putRecorder("../bin-source/dosbox");
        fs::rename(dosbox, bin / "dosbox");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    ~Program() { qputenv("PATH", oldPath); }

    LaunchDialog* doom() { return dialog(GameId::Doom); }
};

} // namespace

class UnwritableFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void nativeEngineInAFolderThePlayerCannotWrite();
    void nativeEngineFolderWritableAgainGetsTheFileBack();
    void dosGameInAFolderThePlayerCannotWrite();
    void dosGameFolderClosedWhileItsDialogIsOpen();
    void aMissingEngineIsCalledMissing();
};

void UnwritableFoldersTest::nativeEngineInAFolderThePlayerCannotWrite() {
    Program program(false);
    const auto before = snapshot(program.folder);
    READ_ONLY_OR_SKIP(program.folder);
    program.start();

    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QCOMPARE(visibleFailureMessages(), 0);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Warp), "E2M7");
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Nightmare");
    pick(d->findChild<QComboBox*>(ui::launch::Fast), "ON");
    pick(d->findChild<QComboBox*>(ui::launch::Turbo), "200");
    pick(d->findChild<QComboBox*>(ui::launch::Monsters), "OFF");
    click(d->findChild<QPushButton*>(ui::launch::Launch));

    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const QStringList seen = recordedLines(program.record);
    QCOMPARE(seen[0], "cwd=" + QString::fromStdString(program.folder.string()));
    QCOMPARE(recordedArguments(program.record),
             engineArguments(program.drives.iwads() / "DOOM.WAD",
                             {" -warp 2 7", " -skill 5", " -Fast", " -turbo 200", " -nomonsters"}));
    QCOMPARE(visibleFailureMessages(), 0);
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QCOMPARE(snapshot(program.folder), before);
    // The file the engine's copy was made from is the player's own.
    QCOMPARE(readAll(program.host.keptResponseFile(
                 program.host.hostPath("C:\\GAMES\\DOOM\\Bolt_Rig.cfg"))),
             responseOf({"", " -warp 2 7", " -skill 5", " -Fast", " -turbo 200", " -nomonsters"}));
}

void UnwritableFoldersTest::nativeEngineFolderWritableAgainGetsTheFileBack() {
    Program program(false);
    program.start();
    {
        READ_ONLY_OR_SKIP(program.folder);
        LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
        QVERIFY(d);
        click(d->findChild<QPushButton*>(ui::launch::GoBack));
    }
    QVERIFY(!pathExists(program.folder / "Bolt_Rig.cfg"));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Hurt me plenty");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const std::string expected = responseOf({"", "", " -skill 3"});
    QCOMPARE(readAll(program.folder / "Bolt_Rig.cfg"), expected);
    QCOMPARE(recordedArguments(program.record),
             engineArguments(program.drives.iwads() / "DOOM.WAD", {" -skill 3"}));
}

void UnwritableFoldersTest::dosGameInAFolderThePlayerCannotWrite() {
    Program program(true);
    const auto before = snapshot(program.folder);
    READ_ONLY_OR_SKIP(program.folder);
    program.start();
    program.press(Qt::Key_F1);

    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const char* words : {"C:\\GAMES\\DOOM", "DOS game", "saved games", "drive C", "Setup"})
        QVERIFY2(text.contains(words), qPrintable(text));
    QVERIFY2(text.contains(QString::fromStdString(program.folder.string())), qPrintable(text));
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QVERIFY(!program.doom());
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
    QCOMPARE(snapshot(program.folder), before);
}

void UnwritableFoldersTest::dosGameFolderClosedWhileItsDialogIsOpen() {
    Program program(true);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(readAll(program.folder / "Bolt_Rig.cfg"), std::string());
    READ_ONLY_OR_SKIP(program.folder);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));

    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("DOS game"), qPrintable(failureMessage()->text()));
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QCOMPARE(program.doom(), d);                 // it stays, with its choices
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
    QCOMPARE(readAll(program.folder / "Bolt_Rig.cfg"), std::string());
}

void UnwritableFoldersTest::aMissingEngineIsCalledMissing() {
    // A located engine that was removed, as when its package goes, in a
    // folder the player cannot write: reported as missing, as it is in a
    // folder the player can write, not as a DOS game.
    Program program(false);
    fs::remove(program.folder / "engine");
    READ_ONLY_OR_SKIP(program.folder);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(visibleFailureMessages(), 0);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(
        text.contains("\"C:\\GAMES\\DOOM\\engine @Bolt_Rig.cfg\": it names no program that exists"),
        qPrintable(text));
    QVERIFY2(!text.contains("DOS game"), qPrintable(text));
    QVERIFY(!pathExists(program.folder / "Bolt_Rig.cfg"));
}

QTEST_MAIN(UnwritableFoldersTest)
#include "tst_unwritablefolders.moc"
