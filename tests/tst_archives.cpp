// Mods as players pass them around: zip archives made by the test, added
// through Extras, the command line and drops, unpacked once into the
// prefix or refused with nothing left behind; and drops of files on the
// main window, a launch dialog and the Files list, in the order they come.

#include "app/MainWindow.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "mods/ModArchives.h"
#include "platform/files/ZipArchive.h"
#include "support/Archives.h"
#include "support/Drops.h"
#include "support/FileTree.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Drive Z: is the whole machine, as on first start: it reaches the prefix,
// where archives are unpacked.
struct Program : ProgramUnderTest {
    Program() {
        fs::create_directory_symlink("/", drives.prefix() / "dosdevices" / "z:");
        // Doom and Doom II, DOS games.
        drives.put("BoltRig.cfg",
                   "C:\\GAMES\\DOOM\\DOOM.EXE\r\nC:\\GAMES\\DOOM2\\DOOM2.EXE\r\n \r\n"
                   " \r\nC:\\GAMES\\DOOM\r\nC:\\GAMES\\DOOM2\r\n \r\n \r\n");
        drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
        drives.put("GAMES/DOOM2/DOOM2.EXE", "MZ");
        start();
    }
    ExtrasDialog* extras(GameId game, Qt::Key key) {
        LaunchDialog* d = open(key, game);
        if (!d)
            return nullptr;
        click(d->findChild<QPushButton*>(ui::launch::Extras));
        return window->launchForms().extras(game).get();
    }
    std::vector<std::string>& files(GameId game) { return state.extrasOf(game).Files; }
};

// What the Files of a game hold, by file name.
QStringList names(const std::vector<std::string>& files) {
    QStringList out;
    for (const std::string& file : files)
        out << QString::fromStdString(file.substr(file.rfind('\\') + 1));
    return out;
}

const std::string MapWad = wads::pwadOf({"MAP01", "THINGS"});

} // namespace

class ArchivesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void anArchiveAddsItsModsInItsOrderOnce();
    void anArchiveThatWouldHarmIsRefused_data();
    void anArchiveThatWouldHarmIsRefused();
    void anArchiveOnTheCommandLineTellsItsGame();
    void filesDroppedKeepTheirOrder();
    void aDropOfAnythingElseIsTold();
};

void ArchivesTest::anArchiveAddsItsModsInItsOrderOnce() {
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/PACK.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"pack/", ""},
                                 {"pack/MAPS.WAD", MapWad},
                                 {"pack/GFX.WAD", wads::pwadOf({"S_START", "S_END"})},
                                 {"pack/README.TXT", "Title : The Pack\r\n"},
                                 {"pack/NOTES.DOC", "not unpacked"},
                                 {"pack/FIX.DEH", "Patch File for DeHackEd v3.0\n"}}));
    ExtrasDialog* e = program.extras(GameId::Doom, Qt::Key_F1);
    QVERIFY(e);
    e->addFile("C:\\MODS\\PACK.ZIP");
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    // In the archive's order, never sorted; with them, its text file, and
    // nothing else. Beside the folders: the hashes of the archives
    // unpacked, by their identity.
    QCOMPARE(names(program.files(GameId::Doom)), QStringList({"MAPS.WAD", "GFX.WAD", "FIX.DEH"}));
    const std::string hash = platform::fileSha256(zip, "PACK.ZIP");
    const fs::path folder = program.drives.prefix() / "unpacked" / hash;
    QCOMPARE(below(program.drives.prefix() / "unpacked"),
             QStringList({".archives", QString::fromStdString(hash),
                          QString::fromStdString(hash + "/.archive"),
                          QString::fromStdString(hash + "/.unpacked"),
                          QString::fromStdString(hash + "/pack"),
                          QString::fromStdString(hash + "/pack/FIX.DEH"),
                          QString::fromStdString(hash + "/pack/GFX.WAD"),
                          QString::fromStdString(hash + "/pack/MAPS.WAD"),
                          QString::fromStdString(hash + "/pack/README.TXT")}));
    QCOMPARE(readAll(folder / "pack/MAPS.WAD"), MapWad);
    // Extras names each by the archive it came from; its DOS path is its
    // tooltip, and what a screen reader says after its name.
    QCOMPARE(readAll(folder / ".archive"), std::string("PACK.ZIP\n"));
    QStringList shown;
    for (int i = 0; i < e->files()->count(); ++i) {
        const QListWidgetItem* item = e->files()->item(i);
        shown << item->text();
        const QString dos = QString::fromStdString(program.files(GameId::Doom)[size_t(i)]);
        // The archive's only text file names the mod of each of them.
        QCOMPARE(item->toolTip(), dos + "\nThe Pack");
        QCOMPARE(item->data(Qt::AccessibleDescriptionRole).toString(), dos + "\nThe Pack");
    }
    QCOMPARE(shown, QStringList({"PACK.ZIP: MAPS.WAD", "PACK.ZIP: GFX.WAD", "PACK.ZIP: FIX.DEH"}));
    QVERIFY(e->findChild<QPushButton*>(ui::extras::Text)->isEnabled());
    struct stat made {};
    QVERIFY(::stat((folder / "pack/MAPS.WAD").c_str(), &made) == 0);
    QCOMPARE(made.st_mode & 0777, mode_t(0644));
    QCOMPARE(made.st_uid, ::geteuid());

    // Added again, from the command line too: nothing is unpacked anew,
    // nothing is listed twice.
    program.files(GameId::Doom).pop_back();
    e->addFile("C:\\MODS\\PACK.ZIP");
    QCOMPARE(names(program.files(GameId::Doom)), QStringList({"MAPS.WAD", "GFX.WAD", "FIX.DEH"}));
    program.window->addFiles(GameId::Doom, {QByteArray::fromStdString(zip.string())});
    QVERIFY(!failureMessage());
    struct stat again {};
    QVERIFY(::stat((folder / "pack/MAPS.WAD").c_str(), &again) == 0);
    QCOMPARE(again.st_ino, made.st_ino);
    QCOMPARE(again.st_mtim.tv_nsec, made.st_mtim.tv_nsec);
    QCOMPARE(names(program.files(GameId::Doom)), QStringList({"MAPS.WAD", "GFX.WAD", "FIX.DEH"}));
}

void ArchivesTest::anArchiveThatWouldHarmIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("a member that climbs out") << "dotdot"
                                              << "outside the folder";
    QTest::newRow("an absolute member") << "absolute"
                                        << "outside the folder";
    QTest::newRow("a link") << "link"
                            << "is a link";
    QTest::newRow("a bomb") << "bomb"
                            << "100 times";
    QTest::newRow("no WAD at all") << "none"
                                   << "holds no WAD";
    QTest::newRow("an encrypted member") << "encrypted"
                                         << "is encrypted";
    QTest::newRow("no archive at all") << "broken"
                                       << "no zip archive";
}

void ArchivesTest::anArchiveThatWouldHarmIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/BAD.ZIP";
    fs::create_directories(zip.parent_path());
    std::vector<archives::Member> members = {{"GOOD.WAD", MapWad}};
    if (kind == "dotdot")
        members.push_back({"../../evil.wad", MapWad});
    else if (kind == "absolute")
        members.push_back({"/tmp/boltrig-evil.wad", MapWad});
    else if (kind == "link")
        members.push_back({"LINK.WAD", "/etc/passwd", true});
    else if (kind == "bomb")
        members.push_back({"BOMB.WAD", "PWAD" + std::string(8 * 1024 * 1024, '\0')});
    else if (kind == "none")
        members = {{"README.TXT", "only words"}};
    else if (kind == "encrypted")
        members.push_back({"SECRET.WAD", MapWad, false, true});
    if (kind == "broken")
        program.drives.put("MODS/BAD.ZIP", std::string("PK\3\4") + std::string(300, 'x'));
    else
        QVERIFY(archives::make(zip, members));
    ExtrasDialog* e = program.extras(GameId::Doom, Qt::Key_F1);
    QVERIFY(e);
    e->addFile("C:\\MODS\\BAD.ZIP");
    QTRY_VERIFY(failureMessage());
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("BAD.ZIP") && text.contains(said), qPrintable(text));
    QVERIFY(program.files(GameId::Doom).empty());
    // Nothing unpacked, nothing half-made, nothing outside.
    QCOMPARE(below(program.drives.prefix() / "unpacked"), QStringList());
    QVERIFY(!pathExists(program.drives.root() / "evil.wad"));
    QVERIFY(!pathExists(program.drives.driveC() / "evil.wad"));
    QVERIFY(!pathExists("/tmp/boltrig-evil.wad"));
}

void ArchivesTest::anArchiveOnTheCommandLineTellsItsGame() {
    // Doom II's maps inside: the game is told from them, as from a WAD.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/DOOM2MOD.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"LEVELS.WAD", MapWad}}));
    const auto game =
        program.window->addFiles(std::nullopt, {QByteArray::fromStdString(zip.string())});
    QVERIFY(!failureMessage());
    QCOMPARE(game, std::optional<GameId>(GameId::Doom2));
    QCOMPARE(names(program.files(GameId::Doom2)), QStringList({"LEVELS.WAD"}));
    // What was unpacked is a file --print-plan's reading finds too,
    // without writing anything.
    const auto listed = withArchivesOpened({zip}, program.host, false);
    QCOMPARE(listed.size(), size_t(1));
    QCOMPARE(listed.front().filename().string(), "LEVELS.WAD");
}

void ArchivesTest::filesDroppedKeepTheirOrder() {
    Program program;
    for (const char* name : {"C.WAD", "A.WAD", "B.WAD", "Z.WAD"})
        program.drives.put(std::string("MODS/") + name, wads::pwadOf({"E1M1", "THINGS"}));
    const fs::path mods = program.drives.driveC() / "MODS";
    QVERIFY(archives::make(mods / "MORE.ZIP", {{"Y.WAD", wads::pwadOf({"E1M2", "THINGS"})},
                                               {"X.DEH", "Patch File for DeHackEd v3.0\n"}}));
    // On a launch dialog: its game, in the order given.
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    drop(d, {mods / "C.WAD", mods / "A.WAD"});
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(names(program.files(GameId::Doom)), QStringList({"C.WAD", "A.WAD"}));
    QVERIFY(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text().contains("2 files"));

    // On the Files list, at the row dropped on: before A.WAD, an archive's
    // files in its order among them.
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* e = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(e && QTest::qWaitForWindowExposed(e));
    QListWidget* list = e->files();
    const QPoint onA = list->visualItemRect(list->item(1)).center();
    drop(list->viewport(), {mods / "B.WAD", mods / "MORE.ZIP", mods / "Z.WAD"}, onA);
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(names(program.files(GameId::Doom)),
             QStringList({"C.WAD", "B.WAD", "Y.WAD", "X.DEH", "Z.WAD", "A.WAD"}));
    QCOMPARE(list->count(), 6);
    // Below every file: at the end.
    program.drives.put("MODS/LAST.WAD", wads::pwadOf({"E1M3", "THINGS"}));
    drop(list->viewport(), {mods / "LAST.WAD"}, QPoint(5, list->viewport()->height() - 3));
    QCOMPARE(names(program.files(GameId::Doom)).last(), "LAST.WAD");
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::GoBack));

    // On the main window: the game told from the WAD (Doom II's maps), its
    // dialog opened, as from the command line.
    program.drives.put("MODS/TWO.WAD", MapWad);
    drop(program.window.get(), {mods / "TWO.WAD"});
    QTRY_VERIFY(program.dialog(GameId::Doom2) && program.dialog(GameId::Doom2)->isVisible());
    QCOMPARE(names(program.files(GameId::Doom2)), QStringList({"TWO.WAD"}));
}

void ArchivesTest::aDropOfAnythingElseIsTold() {
    Program program;
    program.drives.put("MODS/notes.txt", "not a WAD");
    program.drives.put("MODS/OK.WAD", wads::pwadOf({"E1M1", "THINGS"}));
    const fs::path mods = program.drives.driveC() / "MODS";
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // A file that is none: told, naming it, and nothing of the drop added.
    drop(d, {mods / "OK.WAD", mods / "notes.txt"});
    QTRY_VERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("notes.txt"), qPrintable(failureMessage()->text()));
    QVERIFY(program.files(GameId::Doom).empty());
    closeFailureMessages();
    // A PK3 package, a zip whose maps lie in folders, is no mod of the
    // engines here: told what it needs, and nothing of it unpacked.
    QVERIFY(archives::make(mods / "Tropical.pk3", {{"maps/MAP01.wad", MapWad}}));
    drop(d, {mods / "OK.WAD", mods / "Tropical.pk3"});
    QTRY_VERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("Tropical.pk3: it is a PK3 package") &&
                 failureMessage()->text().contains("It needs such an engine"),
             qPrintable(failureMessage()->text()));
    QVERIFY(program.files(GameId::Doom).empty());
    QCOMPARE(below(program.drives.prefix() / "unpacked"), QStringList());
    closeFailureMessages();
    // A web address: not a file of this computer.
    drop(d, {}, {5, 5}, {QUrl("https://example.org/mod.wad")});
    QTRY_VERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("Only files of this computer"),
             qPrintable(failureMessage()->text()));
    QVERIFY(program.files(GameId::Doom).empty());
}

QTEST_MAIN(ArchivesTest)
#include "tst_archives.moc"
