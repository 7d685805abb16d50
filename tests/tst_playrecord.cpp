// The play record in library.sqlite: sessions added and read back as each
// map's best, a database of the player's own alone (0600, never one that
// another user could change), a damaged one moved aside, a newer schema
// left as it is.

#include "kept/PlayRecord.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/Database.h"
#include "state/GameTable.h"
#include "support/PrinterRun.h"
#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QtTest>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Items are fixed at 1 of 2 and secrets at 0 of 1, which is where the printed "items 1/2, secrets
// 0/1" further down comes from. Times are in hundredths of a second: 650 is printed as 0:06.50.
platform::LevelStats level(const char* map, long time, int kills, int totalKills,
                           bool secretExit = false) {
    platform::LevelStats stats;
    stats.map = map;
    stats.secretExit = secretExit;
    stats.levelTime = time;
    stats.kills = kills;
    stats.totalKills = totalKills;
    stats.items = 1;
    stats.totalItems = 2;
    stats.secrets = 0;
    stats.totalSecrets = 1;
    return stats;
}

// The game is fixed to Doom II, so a test of another game must change the field before adding the
// session. The start is in seconds since the epoch, as the printed date shows, and the small
// values used here only need to differ and keep their order.
PlaySession session(const std::string& mod, std::int64_t started,
                    std::vector<platform::LevelStats> levels, bool statistics = true) {
    PlaySession played;
    played.mod = mod;
    played.game = GameId::Doom2;
    played.engine = "woof";
    played.skill = 4;
    played.started = started;
    played.seconds = 60;
    played.statistics = statistics;
    played.levels = std::move(levels);
    return played;
}

// A file that cannot be read gives mode_t(-1), which no mode masked with 07777 can equal, so a
// missing file fails the comparison instead of passing by chance.
mode_t modeOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

} // namespace

// Qt Test runs each private slot as a test, and the one ending in _data supplies the rows of its
// namesake. Each test builds its own drives or folder, so they can run alone or in any order; only
// the umask, set in one of them, belongs to the whole process.
class PlayRecordTest : public QObject {
    Q_OBJECT
private slots:
    void sessionsAreAddedAndReadAsEachMapsBest();
    void theDatabaseIsThePlayersAlone();
    void aDatabaseOthersCouldChangeIsNeverOpened_data();
    void aDatabaseOthersCouldChangeIsNeverOpened();
    void aDamagedDatabaseIsMovedAside();
    void aNewerSchemaIsLeftAsItIs();
    void aModIsKnownByItsFilesNamesAndSizes();
    void printRecordShowsEachMapsBest();
};

void PlayRecordTest::sessionsAreAddedAndReadAsEachMapsBest() {
    TestDrives drives;
    const platform::Host host(drives.map());
    // Nothing recorded: nothing, and no database made by reading.
    QCOMPARE(recordOf(host, "mod", GameId::Doom2).sessions, 0);
    QVERIFY(!fs::exists(drives.prefix() / LibraryFileName));

    // The best values are spread over two sessions on purpose: MAP01 has more kills here but a
    // better time in the next one, so taking a single best session whole would give wrong results.
    addSession(host, session("mod", 1000, {level("MAP01", 734, 3, 5), level("MAP02", 9000, 1, 9)}));
    addSession(host,
               session("mod", 2000, {level("MAP01", 650, 2, 5), level("MAP02", 8000, 9, 9, true)}));
    // A session that left no statistics counts as played, and finishes nothing.
    addSession(host, session("mod", 3000, {}, false));
    // Another mod, and the same mod in another game, are theirs.
    addSession(host, session("other", 4000, {level("MAP01", 1, 5, 5)}));
    // The helper made this a Doom II session; the game is replaced before it is added, leaving the
    // mod key the same so that only the game tells the two apart.
    PlaySession heretic = session("mod", 5000, {level("E1M1", 1, 5, 5)});
    heretic.game = GameId::Heretic;
    addSession(host, heretic);

    const ModRecord record = recordOf(host, "mod", GameId::Doom2);
    // The sessions started at 1000, 2000 and 3000 count; those of the other mod and of Heretic do
    // not.
    QCOMPARE(record.sessions, 3);
    // The session without statistics is the latest of the three, so it sets the date although it
    // adds no map.
    QCOMPARE(record.lastPlayed, std::int64_t(3000));
    QCOMPARE(int(record.maps.size()), 2);
    const MapRecord& first = record.maps[0];
    QCOMPARE(first.map, std::string("MAP01"));
    QCOMPARE(first.finished, 2);
    // The lower of 734 and 650.
    QCOMPARE(first.bestTime, 650L);
    // The higher of 3 and 2, from the slower session: each best is found for itself.
    QCOMPARE(first.kills, 3);
    QCOMPARE(first.totalKills, 5);
    // Two, not the record's three, as the session without levels never reached this map.
    QCOMPARE(first.sessions, 2);
    const MapRecord& second = record.maps[1];
    QCOMPARE(second.map, std::string("MAP02"));
    QCOMPARE(second.secretExits, 1);
    QCOMPARE(second.bestTime, 8000L);
    QCOMPARE(second.kills, 9);
    QCOMPARE(recordOf(host, "mod", GameId::Heretic).maps.size(), size_t(1));
}

void PlayRecordTest::theDatabaseIsThePlayersAlone() {
    TestDrives drives;
    const platform::Host host(drives.map());
    ::umask(0);
    // With the umask cleared, nothing is taken off the mode a file is created with, so the 0600
    // checked below has to come from the code that makes the database.
    addSession(host, session("mod", 1, {level("MAP01", 1, 1, 1)}));
    ::umask(022);
    const fs::path database = drives.prefix() / LibraryFileName;
    QCOMPARE(modeOf(database), mode_t(0600));
    // The journals SQLite keeps beside it take its mode.
    for (const char* journal : {"-wal", "-shm"})
        if (fs::exists(database.string() + journal))
            QCOMPARE(modeOf(database.string() + journal), mode_t(0600));
}

void PlayRecordTest::aDatabaseOthersCouldChangeIsNeverOpened_data() {
    QTest::addColumn<QString>("made"); // what is at the database's place
    QTest::addColumn<QString>("said");
    QTest::newRow("a database the group may write") << "group"
                                                    << "others may write";
    QTest::newRow("a journal everyone may write") << "wal"
                                                  << "others may write";
    QTest::newRow("a link in its place") << "link"
                                         << "is not a regular file";
}

void PlayRecordTest::aDatabaseOthersCouldChangeIsNeverOpened() {
    QFETCH(QString, made);
    QFETCH(QString, said);
    TestDrives drives;
    const platform::Host host(drives.map());
    const fs::path database = drives.prefix() / LibraryFileName;
    // Every row starts from a sound database with one session in it, then spoils one thing, so the
    // refusal can only be about that thing.
    addSession(host, session("mod", 1, {level("MAP01", 1, 1, 1)}));
    if (made == "group")
        fs::permissions(database, fs::perms(0660));
    if (made == "wal") {
        // The journal is created empty and then given its mode explicitly, as the umask would
        // otherwise drop the write bits. The database itself keeps its own mode.
        std::ofstream(database.string() + "-wal");
        fs::permissions(database.string() + "-wal", fs::perms(0666));
    }
    if (made == "link") {
        // The link leads to the very database just made, so what is refused is the link and not
        // the contents behind it.
        fs::rename(database, drives.root() / "elsewhere.sqlite");
        fs::create_symlink(drives.root() / "elsewhere.sqlite", database);
    }
    // Reading and writing must both refuse; the second pass also shows that the first refusal did
    // not put the place right.
    for (const bool reading : {false, true}) {
        try {
            if (reading)
                recordOf(host, "mod", GameId::Doom2);
            else
                addSession(host, session("mod", 2, {}));
            QFAIL("opened");
        } catch (const platform::Failure& failure) {
            const QString why = failure.what();
            QVERIFY2(why.contains("another user could change it") && why.contains(said),
                     qPrintable(why));
        }
    }
}

void PlayRecordTest::aDamagedDatabaseIsMovedAside() {
    TestDrives drives;
    const platform::Host host(drives.map());
    const fs::path database = drives.prefix() / LibraryFileName;
    {
        std::ofstream out(database, std::ios::binary);
        // 4096 bytes of x lack the header every SQLite database begins with, so this cannot be
        // opened as one.
        out << std::string(4096, 'x');
    }
    // Set whatever the umask, so that the file is not refused as writable by others before its
    // damage is noticed.
    fs::permissions(database, fs::perms(0600));
    fs::path moved;
    addSession(host, session("mod", 1, {level("MAP01", 1, 1, 1)}), &moved);
    // Kept where it was said to be, whole; a new one holds the session.
    QVERIFY(!moved.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves the rest of the name open.
    QVERIFY2(moved.string().rfind(database.string() + ".damaged-", 0) == 0, moved.c_str());
    std::ifstream kept(moved, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(4096, 'x'));
    QCOMPARE(recordOf(host, "mod", GameId::Doom2).sessions, 1);
}

void PlayRecordTest::aNewerSchemaIsLeftAsItIs() {
    TestDrives drives;
    const platform::Host host(drives.map());
    const fs::path database = drives.prefix() / LibraryFileName;
    // Version 9 stands above the one addSession knows. Each step names its table after the version
    // it starts from, because CREATE TABLE fails on a name already taken.
    platform::Database::open(database, 9, [](platform::Database& made, int from) {
        made.execute("CREATE TABLE later" + std::to_string(from) + " (x)");
    });
    const auto before = fs::file_size(database);
    try {
        addSession(host, session("mod", 1, {}));
        QFAIL("written");
    } catch (const platform::Failure& failure) {
        QVERIFY2(QString(failure.what()).contains("made by a newer Bolt Rig"), failure.what());
    }
    QCOMPARE(fs::file_size(database), before);
}

void PlayRecordTest::aModIsKnownByItsFilesNamesAndSizes() {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    std::ofstream(root / "TropDyn.WAD") << "12345";
    std::ofstream(root / "fix.deh") << "1";
    fs::create_directories(root / "again");
    std::ofstream(root / "again" / "tropdyn.wad") << "12345";
    // The key is the IWAD's name, then each file's name and size in bytes, in the order given and
    // in lower case: TropDyn.WAD with its five bytes becomes tropdyn.wad:5.
    QCOMPARE(modKey("DOOM2.WAD", {root / "TropDyn.WAD", root / "fix.deh"}),
             std::string("doom2.wad|tropdyn.wad:5|fix.deh:1"));
    // The same files elsewhere are the same mod; another order is another.
    QCOMPARE(modKey("doom2.wad", {root / "again" / "tropdyn.wad"}),
             modKey("DOOM2.WAD", {root / "TropDyn.WAD"}));
    // Order is kept in the key because files loaded later can override earlier ones.
    QVERIFY(modKey("doom2.wad", {root / "fix.deh", root / "TropDyn.WAD"}) !=
            modKey("doom2.wad", {root / "TropDyn.WAD", root / "fix.deh"}));
}

void PlayRecordTest::printRecordShowsEachMapsBest() {
    // A mod of two maps, the first named by its DEHACKED lump, played twice.
    TestDrives drives;
    const platform::Host host(drives.map());
    const fs::path wad = drives.put(
        "MODS/TROPDYN.WAD", wads::pwad({{"DEHACKED", "[STRINGS]\nHUSTR_1 = MAP01: Beach Head\n"},
                                        {"MAP01", ""},
                                        {"THINGS", ""},
                                        {"MAP02", ""},
                                        {"THINGS", ""}}));
    // The printer is given only the game and the file, so it has to arrive at this same key by
    // itself; a key built from another IWAD name would find no sessions.
    const std::string mod = modKey(gameRow(GameId::Doom2).iwadNames.front(), {wad});
    addSession(host, session(mod, 1000, {level("MAP01", 734, 3, 5)}));
    addSession(host, session(mod, 2000, {level("MAP01", 650, 2, 5, true)}));
    addSession(host, session("another mod", 3000, {level("MAP02", 1, 1, 1)}));

    // Taken after the sessions are added, so the database is already listed and only something
    // made by the printing would change the names.
    const QStringList before = QDir(QString::fromStdString(drives.prefix().string())).entryList();
    const PrinterRun run =
        runPrinter(QStringLiteral(BOLTRIG_PROGRAM), drives,
                   {"--print-record", "--game", "doom2", QString::fromStdString(wad.string())});
    QCOMPARE(run.status, 0);
    const QStringList lines = QString::fromUtf8(run.out).split('\n');
    QCOMPARE(lines.mid(0, 2),
             QStringList({"Game: Doom II",
                          "Sessions: 2, last played " +
                              QDateTime::fromSecsSinceEpoch(2000).toString("yyyy-MM-dd HH:mm")}));
    // The time 650 and the secret exit come from the second session, the 3 kills from the first.
    // The name Beach Head comes from HUSTR_1 in the mod's DEHACKED lump.
    QCOMPARE(lines[2], "Map: MAP01  Beach Head  finished 2 times (1 by its secret exit), best "
                       "0:06.50, kills 3/5, items 1/2, secrets 0/1, in 2 sessions");
    // Another mod's MAP02 is not this one's.
    QCOMPARE(lines[3], "Map: MAP02  not finished");
    // Two heading lines, one line for each map, and the empty string that split leaves after the
    // last newline: 35 in all.
    QCOMPARE(lines.count(), 2 + 32 + 1); // the game's 32 maps, the mod's among them
    // Nothing was written.
    QCOMPARE(QDir(QString::fromStdString(drives.prefix().string())).entryList(), before);
}

QTEST_MAIN(PlayRecordTest)
#include "tst_playrecord.moc"
