#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/DosBox.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

std::string recorder() {
    return readAll(BOLTRIG_DOS_RECORDER);
}

const std::string Z14(14, ' ');

// The program with Doom located as the DOS recorder, named DOOM.EXE, and
// Doom II as a folder holding only the recorder named SERSETUP.EXE.
struct Program : ProgramUnderTest {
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
        const fs::path done = drives.driveC() / folder / "WAD.TXT";
        [&] { QTRY_VERIFY_WITH_TIMEOUT(pathExists(done), 60000); }();
        return readAll(drives.driveC() / folder / file);
    }
};

} // namespace

class DosBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void writesTheConfiguration();
    void refusesFoldersItCannotMount();
    void refusesDosProgramsOnDriveZ();
    void saysWhichPackageIsMissing();
    void launchesADosGameWithItsResponseFileAndWad();
    void launchesTheSerialDriver();

private:
    QTemporaryDir home_;
};

void DosBoxTest::initTestCase() {
    // DOSBox runs headless here, with a configuration of its own under a test home.
    qputenv("HOME", home_.path().toUtf8());
    qputenv("SDL_VIDEODRIVER", "dummy");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY2(!QStandardPaths::findExecutable("dosbox").isEmpty(), "dosbox is not installed");
}

void DosBoxTest::writesTheConfiguration() {
    const std::string conf =
        platform::dosBoxConfiguration({{{'C', "/home/player/dos games"}, {'D', "/mnt/cd"}},
                                       "C:\\GAMES\\DOOM",
                                       "C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg",
                                       {}});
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
    const std::string root =
        platform::dosBoxConfiguration({{{'D', "/d"}}, "D:\\", "D:\\X.EXE", {}});
    QVERIFY(QString::fromStdString(root).contains("D:\ncd \\\nD:\\X.EXE\nexit\n"));
    const std::string serial = platform::dosBoxConfiguration(
        {{{'C', "/c"}}, "C:\\", "C:\\SERSETUP.EXE", {{"serial2", "modem listenport:2342"}}});
    QVERIFY2(QString::fromStdString(serial).startsWith("# Written by Bolt Rig for one launch.\n"
                                                       "[serial]\n"
                                                       "serial2=modem listenport:2342\n"
                                                       "[autoexec]\n"),
             serial.c_str());
}

void DosBoxTest::refusesFoldersItCannotMount() {
    const QString message = failureOf([] {
        platform::dosBoxConfiguration({{{'C', "/home/a\"b"}}, "C:\\", "C:\\X.EXE", {}});
    });
    QVERIFY(message.contains("drive C:"));
    QVERIFY(message.contains("/home/a\"b"));
}

void DosBoxTest::refusesDosProgramsOnDriveZ() {
    TestDrives drives;
    const fs::path z = drives.addDrive('z', "root");
    std::ofstream(z / "GAME.EXE") << recorder();
    platform::Host host(drives.map());
    const QString message = failureOf([&] { host.start("Z:\\GAME.EXE @Bolt_Rig.cfg"); });
    QVERIFY2(message.contains("\"Z:\\GAME.EXE @Bolt_Rig.cfg\""), qPrintable(message));
    QVERIFY2(message.contains("another drive"), qPrintable(message));
}

void DosBoxTest::saysWhichPackageIsMissing() {
    TestDrives drives;
    drives.put("DOOM/DOOM.EXE", recorder());
    platform::Host host(drives.map());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", drives.root().string().c_str());
    const QString message = failureOf([&] { host.start("C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg"); });
    qputenv("PATH", path);
    QVERIFY2(message.contains("\"C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg\""), qPrintable(message));
    QVERIFY2(message.contains("apt-get install dosbox"), qPrintable(message));
}

void DosBoxTest::launchesADosGameWithItsResponseFileAndWad() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>("Combo1"), "Normal");
    pick(d->findChild<QComboBox*>("Combo2"), "Hurt me plenty");
    pick(d->findChild<QComboBox*>("Combo3"), "E2M7");
    click(d->findChild<QPushButton*>("Command3"));
    WadBrowser* wad = program.window->launchForms().wad().get();
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    click(d->findChild<QPushButton*>("Command2"));
    QVERIFY(!failureMessage());

    const std::string response =
        Z14 + " -file C:\\WADS\\MYLEVEL.WAD\r\n" + Z14 + " -warp 2 7\r\n" + Z14 + " -skill 3\r\n";
    QCOMPARE(program.seen("GAMES/DOOM", "WAD.TXT"), std::string("YES"));
    QCOMPARE(program.seen("GAMES/DOOM", "TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    QCOMPARE(program.seen("GAMES/DOOM", "RESP.TXT"), response);
}

void DosBoxTest::launchesTheSerialDriver() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>("Combo1"), "Serial Link");
    SerialDialog* serial = program.window->launchForms().serial().get();
    QVERIFY(serial);
    pick(serial->findChild<QComboBox*>("Combo1"), "Com2");
    answerNextPrompt(""); // no address: this machine waits
    click(serial->findChild<QPushButton*>("Command1"));
    click(d->findChild<QPushButton*>("Command2"));
    QVERIFY(!failureMessage());
    QVERIFY(!startFromWaitingMessage().isEmpty());

    QCOMPARE(program.seen("GAMES/DOOM2", "TAIL.TXT"), std::string(" @Bolt_Rig.cfg"));
    QCOMPARE(program.seen("GAMES/DOOM2", "RESP.TXT"),
             Z14 + " -com2\r\n" + Z14 + "\r\n" + Z14 + " -warp 1\r\n" + Z14 + " -skill 2\r\n");
    QCOMPARE(program.seen("GAMES/DOOM2", "WAD.TXT"), std::string("NO"));
}

QTEST_MAIN(DosBoxTest)
#include "tst_dosbox.moc"
