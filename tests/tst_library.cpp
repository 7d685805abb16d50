// The library: a folder of a few hundred mods made here (WADs of each
// game, zips, patches beside their WADs and alone, text files), read into
// rows off the GUI thread, read again only where a file changed, and the
// window as a player uses it: typed into, sorted, filtered, played.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/Library.h"
#include "kept/LibraryDatabase.h"
#include "kept/PlayRecord.h"
#include "kept/Presets.h"
#include "launch/LaunchDialog.h"
#include "launch/LibraryDialog.h"
#include "plan/OptionRows.h"
#include "platform/files/Database.h"
#include "state/GameTable.h"
#include "support/OtherUser.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTreeView>
#include <QtTest>

#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace player;

namespace {

// A WAD of maps (their names) and, where given, a lump of a game's own.
std::string wadOf(const std::vector<std::string>& maps, const std::string& extra = {}) {
    std::vector<wads::Lump> lumps;
    for (const std::string& map : maps) {
        lumps.emplace_back(map, "");
        lumps.emplace_back("THINGS", "");
        if (!extra.empty())
            lumps.emplace_back(extra, "");
    }
    return wads::pwad(lumps);
}

// The collection: 200 Doom II WADs (every tenth with its text file, every
// twentieth with a patch of its name), 50 Doom ones, 20 Hexen ones, in
// folders up to four deep (and one deeper, not read), 10 zips, 5 patches
// alone.
struct Collection {
    fs::path root;
    int rows = 0;
    explicit Collection(const fs::path& at) : root(at) {
        auto put = [&](const fs::path& file, const std::string& bytes) {
            fs::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary) << bytes;
        };
        for (int i = 0; i < 200; ++i) {
            const fs::path folder = root / ("d2-" + std::to_string(i % 4)) / "a" / "b";
            const std::string name = "MOD" + std::to_string(i);
            put(folder / (name + ".WAD"), wadOf({"MAP01", "MAP02", "MAP03"}));
            if (i % 10 == 0)
                put(folder / (name + ".txt"),
                    "Title                   : Mod Number " + std::to_string(i) +
                        "\nAuthor                  : Author " + std::to_string(i % 3) + "\n");
            if (i % 20 == 0)
                put(folder / (name + ".deh"), "Patch File for DeHackEd v3.0\n");
            ++rows;
        }
        for (int i = 0; i < 50; ++i, ++rows)
            put(root / "doom" / ("EP" + std::to_string(i) + ".wad"), wadOf({"E1M1", "E1M2"}));
        for (int i = 0; i < 20; ++i, ++rows)
            put(root / "hexen" / ("HX" + std::to_string(i) + ".WAD"), wadOf({"MAP01"}, "BEHAVIOR"));
        for (int i = 0; i < 10; ++i, ++rows)
            put(root / "zips" / ("pack" + std::to_string(i) + ".zip"),
                "PK\5\6" + std::string(18, '\0'));
        for (int i = 0; i < 5; ++i, ++rows)
            put(root / "patches" / ("FIX" + std::to_string(i) + ".bex"), "Patch File\n");
        // Five folders deep: past the library's reach.
        put(root / "1" / "2" / "3" / "4" / "5" / "DEEP.WAD", wadOf({"MAP01"}));
    }
};

const LibraryRow* rowNamed(const std::vector<LibraryRow>& rows, const std::string& name) {
    for (const LibraryRow& row : rows)
        if (row.path.filename() == name)
            return &row;
    return nullptr;
}

} // namespace

class LibraryTest : public QObject {
    Q_OBJECT
private slots:
    void startingOpensNoDatabase();
    void aFolderIsReadIntoRows();
    void aRescanReadsWhatChangedAlone();
    void aScanStoppedKeepsTheRowsBeforeIt();
    void aScanKilledLeavesALibraryThatOpens();
    void aLibraryAnotherUserCouldChangeIsNeverOpened();
    void aStatementThatFailsIsToldAndNothingElse();
    void aDatabaseBusyElsewhereIsNotTakenForDamaged();
    void thePlayRecordIsKeptThroughTheNewSchema();
    void theWindowIsSearchedSortedAndFiltered();
    void playOpensTheGameWithTheModsFiles();
    void theFoldersOfFilesAreOfferedOnce();
};

void LibraryTest::startingOpensNoDatabase() {
    // Nothing of the library, nor SQLite itself, is loaded at start.
    ProgramUnderTest program;
    program.start();
    QVERIFY(!fs::exists(program.drives.prefix() / LibraryFileName));
    QVERIFY(readAll("/proc/self/maps").find("libsqlite3") == std::string::npos);
}

void LibraryTest::aFolderIsReadIntoRows() {
    TestDrives drives;
    const Collection mods(drives.root() / "mods");
    const fs::path prefix = drives.prefix();
    addLibraryFolder(prefix, mods.root);
    int told = 0;
    const LibraryScan scan = scanLibrary(prefix, [&](const LibraryScan&) { ++told; });
    QCOMPARE(scan.total, mods.rows);
    QCOMPARE(scan.read, mods.rows);
    QCOMPARE(told, mods.rows);
    const std::vector<LibraryRow> rows = libraryRows(prefix);
    QCOMPARE(int(rows.size()), mods.rows);
    QVERIFY(!rowNamed(rows, "DEEP.WAD"));
    // The title from its text file, else the file's name; the game from the
    // maps; a patch of a WAD's name is the WAD's.
    const LibraryRow* titled = rowNamed(rows, "MOD20.WAD");
    QVERIFY(titled);
    QCOMPARE(titled->title, std::string("Mod Number 20"));
    QCOMPARE(titled->author, std::string("Author 2"));
    QCOMPARE(titled->game, std::optional<GameId>(GameId::Doom2));
    QCOMPARE(titled->maps, 3);
    QCOMPARE(titled->patch.filename().string(), std::string("MOD20.deh"));
    QCOMPARE(filesOfRow(*titled).size(), size_t(2));
    QVERIFY(!rowNamed(rows, "MOD20.deh"));
    QCOMPARE(rowNamed(rows, "MOD21.WAD")->title, std::string("MOD21.WAD"));
    QCOMPARE(rowNamed(rows, "EP3.wad")->game, std::optional<GameId>(GameId::Doom));
    QCOMPARE(rowNamed(rows, "HX3.WAD")->game, std::optional<GameId>(GameId::Hexen));
    // A zip is one row; a patch alone is its own.
    QCOMPARE(rowNamed(rows, "pack3.zip")->kind, std::string("zip"));
    QCOMPARE(rowNamed(rows, "FIX2.bex")->kind, std::string("patch"));
    QCOMPARE(libraryFolders(prefix).size(), size_t(1));
}

void LibraryTest::aRescanReadsWhatChangedAlone() {
    TestDrives drives;
    const Collection mods(drives.root() / "mods");
    const fs::path prefix = drives.prefix();
    addLibraryFolder(prefix, mods.root);
    scanLibrary(prefix, {});
    QCOMPARE(scanLibrary(prefix, {}).read, 0);
    // One file changed (its size and time), one gone, one new.
    const fs::path changed = mods.root / "doom" / "EP7.wad";
    std::ofstream(changed, std::ios::binary) << wadOf({"E1M1", "E1M2", "E1M3"});
    fs::last_write_time(changed, fs::last_write_time(changed) + std::chrono::seconds(5));
    fs::remove(mods.root / "doom" / "EP8.wad");
    std::ofstream(mods.root / "doom" / "NEW.WAD", std::ios::binary) << wadOf({"E2M1"});
    const LibraryScan again = scanLibrary(prefix, {});
    QCOMPARE(again.read, 2);
    const std::vector<LibraryRow> rows = libraryRows(prefix);
    QCOMPARE(rowNamed(rows, "EP7.wad")->maps, 3);
    // What is gone is marked, not removed; a folder gone leaves its rows.
    QVERIFY(rowNamed(rows, "EP8.wad")->gone);
    QVERIFY(!rowNamed(rows, "EP7.wad")->gone);
    fs::rename(mods.root, drives.root() / "elsewhere");
    scanLibrary(prefix, {});
    QVERIFY(libraryFolders(prefix).front().gone);
    QCOMPARE(int(libraryRows(prefix).size()), mods.rows + 1);
    // Removing the folder removes its rows.
    removeLibraryFolder(prefix, libraryFolders(prefix).front().path);
    QVERIFY(libraryRows(prefix).empty());
}

void LibraryTest::aScanStoppedKeepsTheRowsBeforeIt() {
    // Stopped part of the way (as a kill would, between two files), the
    // library opens and holds the batches written before.
    TestDrives drives;
    const Collection mods(drives.root() / "mods");
    const fs::path prefix = drives.prefix();
    addLibraryFolder(prefix, mods.root);
    std::atomic<bool> cancel{false};
    const LibraryScan scan = scanLibrary(
        prefix, [&](const LibraryScan& done) { cancel = done.done >= 150; }, &cancel);
    QVERIFY(scan.cancelled);
    QCOMPARE(scan.done, 150);
    const size_t kept = libraryRows(prefix).size();
    QVERIFY2(kept >= 100 && kept <= 150, std::to_string(kept).c_str());
    // The next scan reads the rest alone.
    QCOMPARE(scanLibrary(prefix, {}).read, mods.rows - int(kept));
}

void LibraryTest::aScanKilledLeavesALibraryThatOpens() {
    // The real program reads a folder of 5,000 WADs and is killed once it
    // has written its first rows: the library opens, whole, with the
    // batches it wrote, and a scan reads the rest.
    TestDrives drives;
    const fs::path folder = drives.root() / "many";
    fs::create_directories(folder);
    const std::string wad = wadOf({"MAP01"});
    for (int i = 0; i < 5000; ++i)
        std::ofstream(folder / ("W" + std::to_string(i) + ".WAD"), std::ios::binary) << wad;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(BOLTRIG_PROGRAM, {"--library", QString::fromStdString(folder.string())});
    QVERIFY(program.waitForStarted());
    const fs::path place = drives.prefix() / LibraryFileName;
    size_t seen = 0;
    for (int i = 0; i < 20000 && seen == 0; ++i) {
        ::usleep(1000);
        if (fs::exists(place))
            try {
                seen = libraryRows(drives.prefix()).size();
            } catch (const platform::Failure&) {
                // made meanwhile: asked again
            }
    }
    program.kill();
    program.waitForFinished();
    QVERIFY(seen > 0);
    const size_t kept = libraryRows(drives.prefix()).size();
    QVERIFY2(kept < 5000 && kept % 100 == 0, std::to_string(kept).c_str());
    QCOMPARE(libraryFolders(drives.prefix()).size(), size_t(1));
    QCOMPARE(scanLibrary(drives.prefix(), {}).read, 5000 - int(kept));
}

void LibraryTest::aLibraryAnotherUserCouldChangeIsNeverOpened() {
    if (!asRoot())
        QSKIP("another user's file is made with chown, as root");
    TestDrives drives;
    addLibraryFolder(drives.prefix(), drives.root());
    const fs::path place = drives.prefix() / LibraryFileName;
    QVERIFY(otheruser::owns(place));
    const auto before = fs::file_size(place);
    QString refused;
    try {
        libraryRows(drives.prefix());
    } catch (const platform::Failure& failure) {
        refused = failure.what();
    }
    QVERIFY2(refused.contains(QString::fromStdString(place.string())), qPrintable(refused));
    QCOMPARE(fs::file_size(place), before);
}

void LibraryTest::aStatementThatFailsIsToldAndNothingElse() {
    // SQLite's own message is the failure's, and its memory SQLite's.
    TestDrives drives;
    QString told;
    try {
        platform::Database::open(drives.prefix() / "broken.sqlite", 1,
                                 [](platform::Database& db, int) { db.execute("NOT SQL"); });
    } catch (const platform::Failure& failure) {
        told = failure.what();
    }
    QVERIFY2(told.contains("syntax error"), qPrintable(told));
    // Nothing of the failed step is kept: the schema is still to be made.
    auto opened = platform::Database::open(
        drives.prefix() / "broken.sqlite", 1,
        [](platform::Database& db, int) { db.execute("CREATE TABLE made (x)"); });
    platform::Database::Statement made(*opened.database, "SELECT COUNT(*) FROM made");
    QVERIFY(made.step());
}

void LibraryTest::aDatabaseBusyElsewhereIsNotTakenForDamaged() {
    // Another connection holds the library alone (as another copy writing
    // it might): opening it now fails, saying so, and moves nothing aside.
    TestDrives drives;
    addLibraryFolder(drives.prefix(), drives.root());
    auto holder = openLibraryDatabase(drives.prefix());
    holder.database->execute("PRAGMA locking_mode=EXCLUSIVE");
    holder.database->execute("BEGIN EXCLUSIVE");
    holder.database->execute("INSERT INTO done (what) VALUES ('held')");
    QString told;
    try {
        libraryFolders(drives.prefix());
    } catch (const platform::Failure& failure) {
        told = failure.what();
    }
    QVERIFY2(told.contains("locked"), qPrintable(told));
    holder.database->execute("COMMIT");
    for (const auto& entry : fs::directory_iterator(drives.prefix()))
        QVERIFY2(entry.path().string().find(".damaged-") == std::string::npos,
                 entry.path().c_str());
    holder.database.reset();
    QCOMPARE(libraryFolders(drives.prefix()).size(), size_t(1));
}

void LibraryTest::thePlayRecordIsKeptThroughTheNewSchema() {
    // A record made before the library's tables existed (version 1) is
    // migrated forward with its sessions.
    TestDrives drives;
    const fs::path place = drives.prefix() / LibraryFileName;
    {
        auto opened = platform::Database::open(place, 1, [](platform::Database& db, int) {
            db.execute("CREATE TABLE sessions (id INTEGER PRIMARY KEY, mod TEXT NOT NULL, game "
                       "TEXT NOT NULL, preset TEXT NOT NULL, engine TEXT NOT NULL, skill INTEGER "
                       "NOT NULL, pistol_start INTEGER NOT NULL, started INTEGER NOT NULL, "
                       "seconds INTEGER NOT NULL, statistics INTEGER NOT NULL)");
            db.execute("CREATE TABLE levels (session INTEGER NOT NULL, map TEXT NOT NULL, "
                       "secret_exit INTEGER NOT NULL, time INTEGER NOT NULL, kills INTEGER NOT "
                       "NULL, total_kills INTEGER NOT NULL, items INTEGER NOT NULL, total_items "
                       "INTEGER NOT NULL, secrets INTEGER NOT NULL, total_secrets INTEGER NOT "
                       "NULL)");
        });
        opened.database->execute(
            "INSERT INTO sessions VALUES (1, 'mod', 'doom2', '', 'woof', 3, 0, 100, 60, 0)");
    }
    const platform::Host host(drives.map());
    QCOMPARE(recordOf(host, "mod", GameId::Doom2).sessions, 1);
    addLibraryFolder(drives.prefix(), drives.root());
    QCOMPARE(libraryFolders(drives.prefix()).size(), size_t(1));
    QCOMPARE(recordOf(host, "mod", GameId::Doom2).sessions, 1);
}

void LibraryTest::theWindowIsSearchedSortedAndFiltered() {
    ProgramUnderTest program;
    const Collection mods(program.drives.driveC() / "MODS");
    program.start();
    program.window->openLibrary({mods.root});
    LibraryDialog* library = program.window->library().get();
    QVERIFY(library);
    QCOMPARE(library->objectName(), "mnuLibrary");
    QCOMPARE(library->windowTitle(), "Library");
    QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 20000);
    QTreeView* view = library->rows();
    QCOMPARE(view->model()->rowCount(), mods.rows);
    // The search box has the keyboard; what is typed filters as it goes.
    auto* search = library->findChild<QLineEdit*>("txtSearch");
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClicks(search, "mod number");
    QCOMPARE(view->model()->rowCount(), 20);
    QTest::keyClicks(search, " 10");
    QStringList titles;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        titles << view->model()->index(i, 0).data().toString();
    QCOMPARE(titles, QStringList({"Mod Number 10", "Mod Number 100", "Mod Number 110"}));
    // The author is searched too; a screen reader hears a row by its title.
    search->clear();
    // Every word must be found, each anywhere: Author 2's six, and Mod
    // Number 120's "2".
    QTest::keyClicks(search, "author 2");
    QCOMPARE(view->model()->rowCount(), 7);
    QVERIFY(view->model()
                ->index(0, 0)
                .data(Qt::AccessibleTextRole)
                .toString()
                .startsWith("Mod Number "));
    search->clear();
    // By game, and by the number of maps, largest first.
    auto* game = library->findChild<QComboBox*>("cboLibraryGame");
    pick(game, "Hexen");
    QCOMPARE(view->model()->rowCount(), 20);
    pick(game, "Every game");
    view->header()->setSortIndicator(3, Qt::DescendingOrder);
    QCOMPARE(view->model()->index(0, 3).data().toString(), "3");
    QCOMPARE(view->model()->index(view->model()->rowCount() - 1, 3).data().toString(), "");
    // A favourite marked is kept, and filtered by.
    view->setCurrentIndex(view->model()->index(0, 0));
    const QString first = view->model()->index(0, 0).data().toString();
    click(library->findChild<QPushButton*>("cmdFavourite"));
    library->findChild<QCheckBox*>("chkFavourites")->setChecked(true);
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), first);
    library->findChild<QCheckBox*>("chkFavourites")->setChecked(false);
    // Played and finished, by the play record: MOD10.WAD's three maps all
    // finished, MOD110.WAD's first only.
    auto played = [&](const char* name, std::vector<const char*> maps) {
        PlaySession session;
        session.mod = modKey(iwadOfGame(GameId::Doom2, program.state, program.host),
                             {mods.root / "d2-2" / "a" / "b" / name});
        session.game = GameId::Doom2;
        session.engine = "woof";
        session.started = 1000;
        session.statistics = true;
        for (const char* map : maps) {
            platform::LevelStats level;
            level.map = map;
            level.levelTime = 700;
            session.levels.push_back(level);
        }
        addSession(program.host, session);
    };
    played("MOD10.WAD", {"MAP01", "MAP02", "MAP03"});
    played("MOD110.WAD", {"MAP01"});
    program.window->library().unload();
    program.window->openLibrary();
    library = program.window->library().get();
    QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 20000);
    view = library->rows();
    library->findChild<QCheckBox*>("chkFinished")->setChecked(true);
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), "Mod Number 10");
    QCOMPARE(view->model()->index(0, 7).data().toString(), "3 of 3");
    library->findChild<QCheckBox*>("chkFinished")->setChecked(false);
    library->findChild<QCheckBox*>("chkNotPlayed")->setChecked(true);
    QCOMPARE(view->model()->rowCount(), mods.rows - 2);
    library->findChild<QCheckBox*>("chkNotPlayed")->setChecked(false);
    const std::vector<LibraryRow> kept = libraryRows(program.drives.prefix());
    QCOMPARE(int(std::count_if(kept.begin(), kept.end(),
                               [](const LibraryRow& row) { return row.favourite; })),
             1);
}

void LibraryTest::playOpensTheGameWithTheModsFiles() {
    RecordingProgram program;
    program.drives.putRecorder("GAMES/DOOM2/engine");
    program.locate(GameId::Doom2, "GAMES\\DOOM2", "engine");
    const Collection mods(program.drives.driveC() / "MODS");
    program.start();
    program.window->openLibrary({mods.root});
    LibraryDialog* library = program.window->library().get();
    QTRY_VERIFY_WITH_TIMEOUT(!library->scanning(), 20000);
    auto* search = library->findChild<QLineEdit*>("txtSearch");
    QTest::keyClicks(search, "mod20.wad");
    QCOMPARE(library->rows()->model()->rowCount(), 1);
    // Enter in the search box plays the row: Doom II's dialog opens with
    // the WAD and its patch as Files, Warp listing its maps.
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_VERIFY(program.dialog(GameId::Doom2) && program.dialog(GameId::Doom2)->isVisible());
    const std::vector<std::string> files = program.state.extrasOf(GameId::Doom2).Files;
    QCOMPARE(files.size(), size_t(2));
    QVERIFY2(files[0].ends_with("\\MOD20.WAD") && files[1].ends_with("\\MOD20.deh"),
             files[0].c_str());
    LaunchDialog* d = program.dialog(GameId::Doom2);
    QCOMPARE(d->findChild<QComboBox*>(ui::launch::Warp)->itemText(2), "3  (MOD20.WAD)");
    // The engine is given them.
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    program.waitForStart();
    const QStringList given = program.argumentsSeen();
    const QString wad =
        QString::fromStdString((mods.root / "d2-0" / "a" / "b" / "MOD20.WAD").string());
    QVERIFY2(given.indexOf("-file") >= 0 && given.value(given.indexOf("-file") + 1) == wad,
             qPrintable(given.join(' ')));
    QVERIFY2(given.indexOf("-deh") >= 0 &&
                 given.value(given.indexOf("-deh") + 1).endsWith("/MOD20.deh"),
             qPrintable(given.join(' ')));

    // A preset of the mod's own opens instead: its boxes are filled in.
    Preset own;
    own.name = "Twenty";
    own.game = GameId::Doom2;
    own.boxes[size_t(optionRowOf(&LaunchChoices::skill))] = gameRow(GameId::Doom2).skills.front();
    own.extras.Files = files;
    savePreset(own, program.host);
    program.window->library().show();
    library = program.window->library().get();
    library->rows()->setFocus();
    QTest::keyClick(library->rows(), Qt::Key_Return);
    QTRY_VERIFY(program.dialog(GameId::Doom2) && program.dialog(GameId::Doom2)->isVisible());
    QTRY_COMPARE(program.dialog(GameId::Doom2)
                     ->findChild<QComboBox*>(ui::launch::Skill)
                     ->currentText()
                     .toStdString(),
                 gameRow(GameId::Doom2).skills.front());
}

void LibraryTest::theFoldersOfFilesAreOfferedOnce() {
    // The first time the Library opens, the folders of the files in a
    // game's Files are offered; Enter adds them.
    ProgramUnderTest program;
    program.drives.put("MODS/ONE/A.WAD", wadOf({"MAP01"}));
    program.drives.put("MODS/TWO/B.WAD", wadOf({"MAP01"}));
    program.state.extrasOf(GameId::Doom2).Files = {"C:\\MODS\\ONE\\A.WAD", "C:\\MODS\\TWO\\B.WAD"};
    writeExtras(GameId::Doom2, program.state, program.host);
    program.start();
    program.window->openLibrary();
    QMessageBox* offer = nullptr;
    QTRY_VERIFY(
        (offer = program.window->library().get()->findChild<QMessageBox*>("libraryFolderOffer")) &&
        offer->isVisible());
    QVERIFY2(offer->text().contains("MODS/ONE") && offer->text().contains("MODS/TWO"),
             qPrintable(offer->text()));
    QTest::keyClick(offer, Qt::Key_Return);
    QTRY_COMPARE(libraryFolders(program.drives.prefix()).size(), size_t(2));
    LibraryDialog* library = program.window->library().get();
    QTRY_VERIFY_WITH_TIMEOUT(!library->scanning() && library->rows()->model()->rowCount() == 2,
                             20000);
    // Not again.
    click(library->findChild<QPushButton*>("cmdLibraryClose"));
    program.window->openLibrary();
    QTest::qWait(200);
    QVERIFY(!program.window->library().get()->findChild<QMessageBox*>("libraryFolderOffer"));
}

QTEST_MAIN(LibraryTest)
#include "tst_library.moc"
