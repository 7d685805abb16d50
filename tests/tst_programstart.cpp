#include "platform/Failure.h"
#include "platform/Host.h"
#include "support/ProgramUnderTest.h"

#include <QtTest>

namespace fs = std::filesystem;

class ProgramStartTest : public QObject {
    Q_OBJECT
private slots:
    void startsANativeProgramWithItsResponseFile();
    void startsAProgramWhosePathHasSpaces();
    void passesShellCharactersUntouched();
    void failsWithAMessageNamingTheCommandLine_data();
    void failsWithAMessageNamingTheCommandLine();
};

namespace {

// Points the recorder's output at a file of this test and returns it.
fs::path recordInto(const TestDrives& drives) {
    const fs::path record = drives.root() / "record.txt";
    qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
    return record;
}

} // namespace

void ProgramStartTest::startsANativeProgramWithItsResponseFile() {
    TestDrives drives;
    const fs::path record = recordInto(drives);
    drives.putRecorder("Games/Doom/doom-engine");
    drives.put("WADS/MyLevel.wad", "PWAD");
    drives.put("Games/Doom/Bolt_Rig.cfg",
               "               -file C:\\WADS\\MYLEVEL.WAD\r\n               -skill 3\r\n");
    platform::Host host(drives.map());
    host.changeDirectory("C:\\GAMES\\DOOM");
    QCOMPARE(host.currentDirectory(), std::string("C:\\GAMES\\DOOM"));

    host.start("c:\\games\\doom\\DOOM-ENGINE @Bolt_Rig.cfg");

    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    const QStringList seen = recordedLines(record);
    QCOMPARE(seen[0], "cwd=" + QString::fromStdString((drives.driveC() / "Games/Doom").string()));
    // The switches themselves, in host terms: the WAD's path (drive C's
    // folder has a space) is one argument.
    QCOMPARE(recordedArguments(record),
             (QStringList{"-file",
                          QString::fromStdString((drives.driveC() / "WADS/MyLevel.wad").string()),
                          "-skill", "3"}));
    // Nothing was written for it, and the player's response file is left as written.
    QVERIFY(!pathExists(drives.root() / "runtime/boltrig") ||
            fs::is_empty(drives.root() / "runtime/boltrig"));
    QCOMPARE(
        readAll(drives.driveC() / "Games/Doom/Bolt_Rig.cfg"),
        std::string("               -file C:\\WADS\\MYLEVEL.WAD\r\n               -skill 3\r\n"));
}

void ProgramStartTest::startsAProgramWhosePathHasSpaces() {
    TestDrives drives;
    const fs::path record = recordInto(drives);
    drives.putRecorder("My Games/run game/engine");
    platform::Host host(drives.map());
    host.changeDirectory("C:\\My Games");
    host.start("C:\\My Games\\run game\\engine -warp 1  3");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    QCOMPARE(recordedLines(record).mid(2), (QStringList{"arg=-warp", "arg=1", "arg=3"}));
    QCOMPARE(recordedLines(record)[0],
             "cwd=" + QString::fromStdString((drives.driveC() / "My Games").string()));
}

void ProgramStartTest::passesShellCharactersUntouched() {
    TestDrives drives;
    const fs::path record = recordInto(drives);
    drives.putRecorder("x;y/$(id)/rec");
    platform::Host host(drives.map());
    host.start("C:\\x;y\\$(id)\\rec ;touch pwned `id` \"a b\" -leading");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    QCOMPARE(recordedLines(record).mid(2),
             (QStringList{"arg=;touch", "arg=pwned", "arg=`id`", "arg=a b", "arg=-leading"}));
    QVERIFY(!pathExists(drives.driveC() / "pwned"));
}

void ProgramStartTest::failsWithAMessageNamingTheCommandLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("cause");
    QTest::newRow("names nothing") << " @Bolt_Rig.cfg"
                                   << "names no program";
    QTest::newRow("missing program") << "C:\\DOOM\\GONE.EXE @Bolt_Rig.cfg"
                                     << "names no program";
    QTest::newRow("unmapped drive") << "Q:\\DOOM.EXE"
                                    << "names no program";
    QTest::newRow("Windows program") << "C:\\DOOM\\WIN.EXE"
                                     << "Windows program";
    QTest::newRow("not a program") << "C:\\DOOM\\README"
                                   << "not a program";
    QTest::newRow("missing response file") << "C:\\DOOM\\engine @Nothing.cfg"
                                           << "Nothing.cfg";
}

void ProgramStartTest::failsWithAMessageNamingTheCommandLine() {
    QFETCH(QString, line);
    QFETCH(QString, cause);
    TestDrives drives;
    std::string pe(0x44, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3C] = 0x40;
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    drives.put("DOOM/WIN.EXE", pe, true);
    drives.put("DOOM/README", "text");
    drives.putRecorder("DOOM/engine");
    platform::Host host(drives.map());
    host.changeDirectory("C:\\DOOM");
    const QString message = failureOf([&] { host.start(line.toStdString()); });
    QVERIFY2(message.contains("\"" + line + "\""), qPrintable(message));
    QVERIFY2(message.contains(cause), qPrintable(message));
}

QTEST_GUILESS_MAIN(ProgramStartTest)
#include "tst_programstart.moc"
