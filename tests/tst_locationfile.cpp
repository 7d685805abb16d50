/*
 * Runs ReadLocationFile and WriteLocationFile against a BoltRig.cfg on a test's own C: drive and
 * compares state, message and file bytes. A full pass of the file is eight lines: four
 * executables, then the four directories in the same game order. Reading turns them into launch
 * commands and directories in AppState; writing goes from GameLocations back to the eight lines.
 * Each test makes its own TestDrives and builds the Host from that object's map, so no files or
 * state carry over between tests.
 */
#include "platform/Host.h"
#include "state/LocationFile.h"
#include "support/TestDrives.h"

#include <QtTest>

namespace fs = std::filesystem;

namespace {

// Every value gets the line end, the last one too, so expected bytes finish with a line break. The
// CRLF default is what the write tests compare against.
QByteArray lines(const QStringList& values, const char* end = "\r\n") {
    QByteArray out;
    for (const QString& v : values)
        out += v.toUtf8() + end;
    return out;
}

// A game with index i has its executable at i and its directory at 4 + i; Heretic, index 2, uses
// entries 2 and 6.
const QStringList located = {"C:\\DOOM\\DOOM.EXE",
                             "C:\\DOOM2\\DOOM2.EXE",
                             "C:\\HERETIC\\HERETIC.EXE",
                             "C:\\HEXEN\\HEXEN.EXE",
                             "C:\\DOOM",
                             "C:\\DOOM2",
                             "C:\\HERETIC",
                             "C:\\HEXEN"};
// Every entry differs from its counterpart above, so a result shows which pass it came from.
const QStringList relocated = {"D:\\G\\DOOM.EXE",
                               "D:\\G2\\DOOM2.EXE",
                               "D:\\H\\HERETIC.EXE",
                               "D:\\X\\HEXEN.EXE",
                               "D:\\G",
                               "D:\\G2",
                               "D:\\H",
                               "D:\\X"};

} // namespace

class LocationFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheFile_data();
    void readsTheFile();
    void derivesAllFourGames();
    void writesDefaultsForGamesNotLocated();
    void writesLocatedGamesAsPicked();
};

void LocationFileTest::readsTheFile_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("complains");
    QTest::addColumn<QString>("doomExe");    // the direct launch command of Doom
    QTest::addColumn<QString>("doomSerial"); // the serial launch command of Doom
    QTest::addColumn<QString>("doomDir");    // GameDir of Doom

    QTest::newRow("no file") << false << QByteArray() << false << ""
                             << ""
                             << "";
    // No lines at all is not an incomplete pass: the commands are still built, around empty paths,
    // whereas a missing file leaves them empty.
    QTest::newRow("empty file") << true << QByteArray() << false << " @Bolt_Rig.cfg"
                                << "\\sersetup.exe @Bolt_Rig.cfg"
                                << "";
    QTest::newRow("eight lines") << true << lines(located) << false
                                 << "C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg"
                                 << "C:\\DOOM\\sersetup.exe @Bolt_Rig.cfg"
                                 << "C:\\DOOM";
    // Entries 0 and 8 both hold Doom's executable, and the later one replaces the earlier.
    QTest::newRow("sixteen lines: the last pass wins")
        << true << lines(located) + lines(relocated) << false << "D:\\G\\DOOM.EXE @Bolt_Rig.cfg"
        << "D:\\G\\sersetup.exe @Bolt_Rig.cfg"
        << "D:\\G";
    QTest::newRow("LF line ends") << true << lines(located, "\n") << false
                                  << "C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg"
                                  << "C:\\DOOM\\sersetup.exe @Bolt_Rig.cfg"
                                  << "C:\\DOOM";
    // The directory is joined to "\sersetup.exe" as it stands, so "C:\" yields two backslashes in
    // the serial command.
    QStringList root = located;
    root[4] = "C:\\";
    root[0] = "C:\\DOOM.EXE";
    QTest::newRow("drive root directory")
        << true << lines(root) << false << "C:\\DOOM.EXE @Bolt_Rig.cfg"
        << "C:\\\\sersetup.exe @Bolt_Rig.cfg"
        << "C:\\";
    // A space is kept as a path rather than trimmed, hence the two spaces before the @ in the
    // direct command.
    QStringList spaces = located;
    spaces[0] = " ";
    spaces[4] = " ";
    QTest::newRow("single-space lines") << true << lines(spaces) << false << "  @Bolt_Rig.cfg"
                                        << " \\sersetup.exe @Bolt_Rig.cfg"
                                        << " ";
    // Doom's executable and directory are both among these five lines, yet an incomplete pass
    // yields nothing for it.
    QTest::newRow("five lines") << true << lines(located.mid(0, 5)) << true << ""
                                << ""
                                << "";
    // Twelve lines: the complete first pass is dropped as well when the second breaks off.
    QTest::newRow("a pass and a half")
        << true << lines(located) + lines(relocated.mid(0, 4)) << true << ""
        << ""
        << "";
}

void LocationFileTest::readsTheFile() {
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(bool, complains);
    QFETCH(QString, doomExe);
    QFETCH(QString, doomSerial);
    QFETCH(QString, doomDir);

    TestDrives drives;
    const fs::path file = drives.driveC() / "BoltRig.cfg";
    if (present)
        drives.put("BoltRig.cfg", content.toStdString());
    platform::Host host(drives.map());
    AppState state;
    // Left over on purpose, so that the loop over all games below fails if reading without a
    // usable file keeps old values.
    state[GameId::Hexen].GameDir = "stale";

    const std::string message = ReadLocationFile(state, host);

    QCOMPARE(!message.empty(), complains);
    if (complains) {
        QVERIFY2(QString::fromStdString(message).contains("C:\\BoltRig.cfg"), message.c_str());
        QVERIFY2(QString::fromStdString(message).contains("Setup"), message.c_str());
    }
    QCOMPARE(QString::fromStdString(state[GameId::Doom].ExePath), doomExe);
    // DirPath holds the serial launch command; the plain directory is in GameDir.
    QCOMPARE(QString::fromStdString(state[GameId::Doom].DirPath), doomSerial);
    QCOMPARE(QString::fromStdString(state[GameId::Doom].GameDir), doomDir);
    if (complains || !present)
        for (GameId game : AllGames)
            QVERIFY(state[game].GameDir.empty());

    // Reading never changes a file the player had; a missing one is created empty.
    QVERIFY(pathExists(file));
    // In the "no file" row content is empty, so this also checks that the created file has no
    // bytes.
    QCOMPARE(QByteArray::fromStdString(readAll(file)), content);
}

void LocationFileTest::derivesAllFourGames() {
    TestDrives drives;
    drives.put("BoltRig.cfg", lines(located).toStdString());
    platform::Host host(drives.map());
    AppState state;
    QVERIFY(ReadLocationFile(state, host).empty());
    for (GameId game : AllGames) {
        const auto i = qsizetype(indexOf(game));
        QCOMPARE(QString::fromStdString(state[game].ExePath), located[i] + " @Bolt_Rig.cfg");
        QCOMPARE(QString::fromStdString(state[game].DirPath),
                 located[4 + i] + "\\sersetup.exe @Bolt_Rig.cfg");
        QCOMPARE(QString::fromStdString(state[game].GameDir), located[4 + i]);
    }
}

void LocationFileTest::writesDefaultsForGamesNotLocated() {
    TestDrives drives;
    // The old content differs from every default, so any line surviving the write would show.
    drives.put("BoltRig.cfg", lines(relocated).toStdString());
    platform::Host host(drives.map());
    GameLocations locations;
    WriteLocationFile(locations, host);
    QCOMPARE(QByteArray::fromStdString(readAll(drives.driveC() / "BoltRig.cfg")),
             lines({"C:\\doom\\doom.exe", "C:\\doom2\\doom2.exe", "C:\\heretic\\heretic.exe",
                    "C:\\hexen\\hexen.exe", "C:\\doom", "C:\\doom2", "C:\\heretic", "C:\\hexen"}));
}

void LocationFileTest::writesLocatedGamesAsPicked() {
    TestDrives drives;
    platform::Host host(drives.map());
    GameLocations locations;
    locations[indexOf(GameId::Heretic)] = {"C:\\GAMES\\HERETIC\\HERETIC.EXE", "C:\\GAMES\\HERETIC",
                                           true};
    // With the flag set, a single space is written as picked instead of being replaced by Doom's
    // default path.
    locations[indexOf(GameId::Doom)] = {" ", " ", true};
    WriteLocationFile(locations, host);
    QCOMPARE(QByteArray::fromStdString(readAll(drives.driveC() / "BoltRig.cfg")),
             lines({" ", "C:\\doom2\\doom2.exe", "C:\\GAMES\\HERETIC\\HERETIC.EXE",
                    "C:\\hexen\\hexen.exe", " ", "C:\\doom2", "C:\\GAMES\\HERETIC", "C:\\hexen"}));

    // Written and read back, the same locations come out as launch commands.
    AppState state;
    // The two lines holding only a space still count towards the eight, so reading does not
    // complain.
    QVERIFY(ReadLocationFile(state, host).empty());
    QCOMPARE(state[GameId::Heretic].ExePath,
             std::string("C:\\GAMES\\HERETIC\\HERETIC.EXE @Bolt_Rig.cfg"));
    QCOMPARE(state[GameId::Heretic].GameDir, std::string("C:\\GAMES\\HERETIC"));
}

// These tests create no widgets, so they run without a display.
QTEST_GUILESS_MAIN(LocationFileTest)
#include "tst_locationfile.moc"
