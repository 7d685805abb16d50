#include "platform/Failure.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/LookOnce.h"
#include "platform/files/TrustedPlace.h"
#include "support/TestDrives.h"

#include <QtTest>

namespace fs = std::filesystem;

class DriveMapTest : public QObject {
    Q_OBJECT
private slots:
    void parsesDosPaths_data();
    void parsesDosPaths();
    void rejectsPathsWithoutDrive_data();
    void rejectsPathsWithoutDrive();
    void resolvesRelativeNames_data();
    void resolvesRelativeNames();
    void matchesPatternsIgnoringCase_data();
    void matchesPatternsIgnoringCase();
    void findsExistingNamesIgnoringCase();
    void prefersExactMatchThenFirstInByteOrder();
    void neverLeavesTheDriveRoot();
    void failsForUnmappedOrBrokenDrives();
    void prepareCreatesMissingLinksOnly();
    void defaultPrefixFollowsEnvironment();
    void listsFoldersAndMatchingFiles();
    void aScopeLooksOnceAndKeepsNothingAfter();
    void namesAHostPathOnItsDeepestDrive_data();
    void namesAHostPathOnItsDeepestDrive();
};

void DriveMapTest::parsesDosPaths_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "C:\\"
                          << "C:\\";
    QTest::newRow("bare drive") << "d:"
                                << "D:\\";
    QTest::newRow("lower case drive") << "c:\\games\\doom"
                                      << "C:\\games\\doom";
    QTest::newRow("doubled and trailing backslashes") << "C:\\\\GAMES\\\\DOOM\\"
                                                      << "C:\\GAMES\\DOOM";
    QTest::newRow("dot") << "C:\\A\\.\\B"
                         << "C:\\A\\B";
    QTest::newRow("dot dot") << "C:\\A\\B\\..\\C"
                             << "C:\\A\\C";
    QTest::newRow("dot dot above root") << "C:\\A\\..\\..\\..\\B"
                                        << "C:\\B";
    QTest::newRow("slash is a separator") << "C:\\a/../../etc"
                                          << "C:\\etc";
    QTest::newRow("spaces kept") << "C:\\My Games\\doom"
                                 << "C:\\My Games\\doom";
}

void DriveMapTest::parsesDosPaths() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(platform::parseDosPath(input.toStdString()).text()), expected);
}

void DriveMapTest::rejectsPathsWithoutDrive_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("single space") << " "
                                  << "\" \"";
    QTest::newRow("file name only") << "DOOM.EXE"
                                    << "DOOM.EXE";
    QTest::newRow("rooted, no drive") << "\\DOOM"
                                      << "\\DOOM";
    QTest::newRow("digit for drive") << "1:\\X"
                                     << "1:\\X";
}

void DriveMapTest::rejectsPathsWithoutDrive() {
    QFETCH(QString, input);
    QFETCH(QString, mentions);
    try {
        platform::parseDosPath(input.toStdString());
        QFAIL("no failure");
    } catch (const platform::Failure& failure) {
        QVERIFY2(QString::fromUtf8(failure.what()).contains(mentions), failure.what());
    }
}

void DriveMapTest::resolvesRelativeNames_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside") << "C:\\DOOM"
                            << "Bolt_Rig.cfg"
                            << "C:\\DOOM\\Bolt_Rig.cfg";
    QTest::newRow("from root") << "C:\\DOOM"
                               << "\\WADS\\A.WAD"
                               << "C:\\WADS\\A.WAD";
    QTest::newRow("other drive") << "C:\\DOOM"
                                 << "D:\\X"
                                 << "D:\\X";
    QTest::newRow("climbing") << "C:\\DOOM"
                              << "..\\..\\..\\X"
                              << "C:\\X";
    QTest::newRow("at root") << "C:\\"
                             << "A.WAD"
                             << "C:\\A.WAD";
}

void DriveMapTest::resolvesRelativeNames() {
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(
                 platform::resolveDosPath(directory.toStdString(), name.toStdString()).text()),
             expected);
}

void DriveMapTest::matchesPatternsIgnoringCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("upper name") << "DOOM1.WAD"
                                << "*.wad" << true;
    QTest::newRow("lower name") << "mylevel.wad"
                                << "*.wad" << true;
    QTest::newRow("other extension") << "doom.exe"
                                     << "*.wad" << false;
    QTest::newRow("wad inside name") << "x.wad.txt"
                                     << "*.wad" << false;
    QTest::newRow("question mark") << "DOOM2.EXE"
                                   << "DOOM?.exe" << true;
    QTest::newRow("star matches nothing") << ".wad"
                                          << "*.wad" << true;
    QTest::newRow("two stars") << "a.b.c"
                               << "*.*" << true;
}

void DriveMapTest::matchesPatternsIgnoringCase() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(platform::matchesPattern(name.toStdString(), pattern.toStdString()), matches);
}

void DriveMapTest::findsExistingNamesIgnoringCase() {
    TestDrives drives;
    drives.put("Games/Doom/DOOM.EXE", "MZ");
    const auto map = drives.map();
    QCOMPARE(map.toHost("C:\\GAMES\\DOOM\\doom.exe"), drives.driveC() / "Games/Doom/DOOM.EXE");
    QCOMPARE(map.toHost("c:\\games\\doom"), drives.driveC() / "Games/Doom");
    // New names keep the case they were given, below an existing folder and a new one.
    QCOMPARE(map.toHost("C:\\GAMES\\NewDir\\File.TXT"), drives.driveC() / "Games/NewDir/File.TXT");
    QCOMPARE(map.toHost("C:\\games\\Doom\\Bolt_Rig.cfg"),
             drives.driveC() / "Games/Doom/Bolt_Rig.cfg");
}

void DriveMapTest::prefersExactMatchThenFirstInByteOrder() {
    TestDrives drives;
    fs::create_directories(drives.driveC() / "doom");
    fs::create_directories(drives.driveC() / "DOOM");
    fs::create_directories(drives.driveC() / "Doom");
    const auto map = drives.map();
    QCOMPARE(map.toHost("C:\\doom"), drives.driveC() / "doom");
    QCOMPARE(map.toHost("C:\\Doom"), drives.driveC() / "Doom");
    QCOMPARE(map.toHost("C:\\dOOm"), drives.driveC() / "DOOM");
}

void DriveMapTest::neverLeavesTheDriveRoot() {
    TestDrives drives;
    const auto map = drives.map();
    QCOMPARE(map.toHost("C:\\..\\..\\x"), drives.driveC() / "x");
    QCOMPARE(map.toHost("C:\\a\\..\\..\\..\\etc/passwd"), drives.driveC() / "etc/passwd");
    QCOMPARE(map.toHost("C:\\"), drives.driveC());
}

void DriveMapTest::failsForUnmappedOrBrokenDrives() {
    TestDrives drives;
    const auto map = drives.map();
    auto failureOf = [&](const std::string& path) -> QString {
        try {
            map.toHost(path);
        } catch (const platform::Failure& failure) {
            return QString::fromUtf8(failure.what());
        }
        return {};
    };
    QVERIFY(failureOf("Q:\\GAMES").contains("Q:"));
    QVERIFY(failureOf("Q:\\GAMES").contains("not mapped"));
    QVERIFY(failureOf("").contains("empty"));

    fs::create_directory_symlink(drives.root() / "gone", drives.prefix() / "dosdevices" / "d:");
    QVERIFY(failureOf("D:\\X").contains("does not exist"));
    QVERIFY(failureOf("D:\\X").contains("D:"));

    drives.put("afile", "x");
    fs::create_symlink(drives.driveC() / "afile", drives.prefix() / "dosdevices" / "e:");
    QVERIFY(failureOf("E:\\X").contains("not a folder"));
}

void DriveMapTest::prepareCreatesMissingLinksOnly() {
    QTemporaryDir dir;
    const fs::path prefix = fs::path(dir.path().toStdString()) / "new prefix";
    platform::DriveMap map(prefix);
    map.prepare();
    QCOMPARE(fs::read_symlink(prefix / "dosdevices" / "c:"), fs::path("../drive_c"));
    QCOMPARE(fs::read_symlink(prefix / "dosdevices" / "z:"), fs::path("/"));
    QVERIFY(fs::is_directory(prefix / "drive_c"));
    QCOMPARE(map.driveRoot('c'), fs::canonical(prefix / "drive_c"));
    QCOMPARE(map.drives(), (std::vector<char>{'C', 'Z'}));

    // A player's own links survive every later start, even a dangling one.
    fs::remove(prefix / "dosdevices" / "c:");
    fs::create_directory_symlink(dir.path().toStdString(), prefix / "dosdevices" / "c:");
    fs::remove(prefix / "dosdevices" / "z:");
    fs::create_directory_symlink("/nonexistent/folder", prefix / "dosdevices" / "z:");
    map.prepare();
    QCOMPARE(fs::read_symlink(prefix / "dosdevices" / "c:"), fs::path(dir.path().toStdString()));
    QCOMPARE(fs::read_symlink(prefix / "dosdevices" / "z:"), fs::path("/nonexistent/folder"));
}

void DriveMapTest::defaultPrefixFollowsEnvironment() {
    const QByteArray oldPrefix = qgetenv("BOLTRIG_PREFIX");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("BOLTRIG_PREFIX", "/tmp/own prefix");
    QCOMPARE(platform::DriveMap::defaultPrefix(), fs::path("/tmp/own prefix"));
    // A relative prefix is taken from where the launcher starts, once.
    qputenv("BOLTRIG_PREFIX", "pfx/./games");
    QCOMPARE(platform::DriveMap::defaultPrefix(), fs::current_path() / "pfx/games");
    qunsetenv("BOLTRIG_PREFIX");
    qputenv("XDG_DATA_HOME", "/tmp/data");
    QCOMPARE(platform::DriveMap::defaultPrefix(), fs::path("/tmp/data/boltrig"));
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", "/home/player");
    QCOMPARE(platform::DriveMap::defaultPrefix(), fs::path("/home/player/.local/share/boltrig"));
    qputenv("BOLTRIG_PREFIX", oldPrefix);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("HOME", oldHome);
}

void DriveMapTest::listsFoldersAndMatchingFiles() {
    TestDrives drives;
    drives.put("WADS/DOOM1.WAD", "IWAD");
    drives.put("WADS/mylevel.wad", "PWAD");
    drives.put("WADS/readme.txt", "text");
    drives.put("WADS/chocolate-doom",
               "\x7f"
               "ELF",
               true);
    drives.put("WADS/DOOM.EXE", "MZ");
    fs::create_directories(drives.driveC() / "WADS/zeta");
    fs::create_directories(drives.driveC() / "WADS/Alpha");
    const auto map = drives.map();

    auto qt = [](const std::vector<std::string>& names) {
        QStringList list;
        for (const auto& n : names)
            list << QString::fromStdString(n);
        return list;
    };
    QCOMPARE(qt(map.files("C:\\wads", "*.wad")), (QStringList{"DOOM1.WAD", "mylevel.wad"}));
    QCOMPARE(qt(map.files("C:\\WADS", "*.exe")), (QStringList{"chocolate-doom", "DOOM.EXE"}));
    QCOMPARE(qt(map.folders("C:\\WADS")), (QStringList{"Alpha", "zeta"}));
    QVERIFY_THROWS_EXCEPTION(platform::Failure, map.files("C:\\NOWHERE", "*.wad"));
}

void DriveMapTest::aScopeLooksOnceAndKeepsNothingAfter() {
    // Within a scope (a plan being made), where a drive leads, the host
    // path of a DOS path and whether others can change a path are the
    // first look's; after it, each is looked at anew.
    TestDrives drives;
    drives.put("Games/Doom/DOOM.EXE", "MZ");
    const auto map = drives.map();
    const fs::path file = drives.driveC() / "Games/Doom/DOOM.EXE";
    const fs::path elsewhere = drives.root() / "elsewhere";
    fs::create_directories(elsewhere / "GAMES/DOOM");
    {
        platform::LookOnce once;
        QCOMPARE(map.toHost("C:\\GAMES\\DOOM\\doom.exe"), file);
        QVERIFY(!platform::openToOtherUsers(file));
        // Meanwhile drive C: is pointed elsewhere and the file opened to all.
        fs::remove(map.linkOf('C'));
        fs::create_directory_symlink(elsewhere, map.linkOf('C'));
        fs::permissions(file, fs::perms::others_write, fs::perm_options::add);
        {
            platform::LookOnce inner; // a scope within keeps the outer's answers
            QCOMPARE(map.toHost("C:\\GAMES\\DOOM\\doom.exe"), file);
            QVERIFY(!platform::openToOtherUsers(file));
        }
        // A question not asked before is looked at now, through the drive
        // as first looked at: the plan sees one drive map.
        QCOMPARE(map.driveRoot('C'), drives.driveC());
        QCOMPARE(map.toHost("C:\\GAMES\\DOOM"), drives.driveC() / "Games/Doom");
    }
    // Gone with the scope: the drive and the file as they are now.
    QCOMPARE(map.driveRoot('C'), fs::canonical(elsewhere));
    QCOMPARE(map.toHost("C:\\GAMES\\DOOM\\doom.exe"), elsewhere / "GAMES/DOOM/doom.exe");
    const auto open = platform::openToOtherUsers(file);
    QVERIFY(open);
    QVERIFY2(open->why.find("every user may write it") != std::string::npos, open->why.c_str());
    // A question that fails keeps nothing: asked again, it fails again.
    {
        platform::LookOnce once;
        QVERIFY_THROWS_EXCEPTION(platform::Failure, map.driveRoot('Q'));
        QVERIFY_THROWS_EXCEPTION(platform::Failure, map.driveRoot('Q'));
    }
}

void DriveMapTest::namesAHostPathOnItsDeepestDrive_data() {
    // Below the test's root: drive C:, drive D: inside it, and drive E:
    // whose name C: is the start of ("drive c2"); Z: is the root.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("dos"); // "" for none; "Z:" is followed by the root's path
    QTest::newRow("on C:") << "drive c/doom2/DOOM2.WAD"
                           << "C:\\doom2\\DOOM2.WAD";
    QTest::newRow("C:'s root") << "drive c"
                               << "C:\\";
    QTest::newRow("on D:, inside C:") << "drive c/mods/Eviternity.wad"
                                      << "D:\\Eviternity.wad";
    QTest::newRow("D:'s root") << "drive c/mods"
                               << "D:\\";
    QTest::newRow("a name C:'s starts") << "drive c2/E.WAD"
                                        << "E:\\E.WAD";
    QTest::newRow("through a link, to C:") << "link/DOOM2.WAD"
                                           << "C:\\doom2\\DOOM2.WAD";
    QTest::newRow("a link to D:'s file") << "drive c/doom2/linked.wad"
                                         << "D:\\Eviternity.wad";
    QTest::newRow("on Z: only") << "elsewhere/X.WAD"
                                << "Z:";
    QTest::newRow("nothing there") << "drive c/NONE.WAD"
                                   << "";
}

void DriveMapTest::namesAHostPathOnItsDeepestDrive() {
    QFETCH(QString, relative);
    QFETCH(QString, dos);
    TestDrives drives;
    drives.put("doom2/DOOM2.WAD", "IWAD");
    drives.put("mods/Eviternity.wad", "PWAD");
    fs::create_symlink(drives.driveC() / "mods/Eviternity.wad",
                       drives.driveC() / "doom2/linked.wad");
    drives.addDrive('d', "drive c/mods");
    std::ofstream(drives.addDrive('e', "drive c2") / "E.WAD") << "PWAD";
    fs::create_directory_symlink("/", drives.prefix() / "dosdevices/z:");
    fs::create_directory_symlink(drives.driveC() / "doom2", drives.root() / "link");
    fs::create_directories(drives.root() / "elsewhere");
    std::ofstream(drives.root() / "elsewhere/X.WAD") << "PWAD";
    std::string expected = dos.toStdString();
    if (expected == "Z:") {
        expected = "Z:" + fs::canonical(drives.root() / relative.toStdString()).string();
        std::replace(expected.begin(), expected.end(), '/', '\\');
    }
    const auto map = drives.map();
    const fs::path host = drives.root() / relative.toStdString();
    // Alike looked at anew and once a scope, asked twice there.
    QCOMPARE(QString::fromStdString(map.toDos(host).value_or("")),
             QString::fromStdString(expected));
    platform::LookOnce once;
    QCOMPARE(QString::fromStdString(map.toDos(host).value_or("")),
             QString::fromStdString(expected));
    QCOMPARE(QString::fromStdString(map.toDos(host).value_or("")),
             QString::fromStdString(expected));
}

QTEST_GUILESS_MAIN(DriveMapTest)
#include "tst_drivemap.moc"
