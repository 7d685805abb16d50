// What another user shares is not taken for the player's: an archive of
// theirs, or one in a folder they may write, is refused from every way in
// before it is opened; an archive swapped between its check and its
// unpacking, or an unpacked folder changed afterwards, unpacks the bytes
// that were checked; a demo record loads only what Add... would; Own
// Settings copies only the player's own settings; a menu entry is written
// only where no one else can change it. As root, the other user owns what
// is theirs (chown); as a normal user, an ACL entry lets them write it, so
// that the rows run where root's rights hide nothing.

#include "app/MainWindow.h"
#include "kept/DemoRecords.h"
#include "kept/ExtrasFile.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "mods/ExtraFiles.h"
#include "mods/ModArchives.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "platform/desktop/MenuEntry.h"
#include "platform/files/UnpackedFolder.h"
#include "platform/files/ZipArchive.h"
#include "platform/widgets/WorkDialog.h"
#include "support/Archives.h"
#include "support/Drops.h"
#include "support/FileTree.h"
#include "support/OtherUser.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

const std::string MapWad = wads::pwadOf({"MAP01", "THINGS"});

// Drive Z: is the whole machine, as on first start: it reaches the prefix,
// where archives are unpacked, and any file a record may name.
struct Program : ProgramUnderTest {
    Program() {
        fs::create_directory_symlink("/", drives.prefix() / "dosdevices" / "z:");
        drives.put("BoltRig.cfg", "C:\\GAMES\\DOOM\\DOOM.EXE\r\n \r\n \r\n \r\nC:\\GAMES\\DOOM\r\n"
                                  " \r\n \r\n \r\n");
        drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
    }
    fs::path unpacked() const { return drives.prefix() / "unpacked"; }
};

// The other user's hold on a file or folder, as a row names it: "owned"
// (theirs, root only), "acl" (the player's, which they may write).
bool giveHold(const fs::path& path, const QString& hold) {
    return hold == "owned" ? otheruser::owns(path) : otheruser::mayWrite(path);
}

// A runner that runs work here with a progress of its own.
struct CountingProgress : platform::WorkProgress {
    std::uint64_t told = 0;
    std::function<bool(std::uint64_t)> goOn = [](std::uint64_t) { return true; };
    bool advance(std::uint64_t done, std::uint64_t) override {
        told = done;
        return goOn(done);
    }
};

platform::WorkRunner runnerWith(CountingProgress& progress) {
    return
        [&progress](const std::string&, const std::function<void(platform::WorkProgress&)>& work) {
            work(progress);
        };
}

// What an archive unpacks to, by its SHA-256.
fs::path unpackedFolderOf(const Program& program, const fs::path& zip) {
    return program.unpacked() / platform::fileSha256(zip, zip.string());
}

} // namespace

class SharedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void anotherUsersArchiveIsNotOpened_data();
    void anotherUsersArchiveIsNotOpened();
    void theUnpackReadsTheArchiveThatWasHashed();
    void anUnpackedFolderNotAsRecordedIsUnpackedAnew_data();
    void anUnpackedFolderNotAsRecordedIsUnpackedAnew();
    void anArchiveAddedAgainIsNotReadAgain();
    void tooManyMembersAreRefusedFromTheListing();
    void aMemberThatUnpacksToMoreThanItSaysIsRefused();
    void aCancelledUnpackLeavesNothing();
    void anUnpackThatCannotBeWrittenLeavesNothing();
    void theProgressDialogCancelsTheWork();
    void aKilledUnpackIsRemovedByTheNextAdd();
    void aDemoRecordLoadsOnlyWhatAddWould_data();
    void aDemoRecordLoadsOnlyWhatAddWould();
    void aFileARecordNamesOftenIsReadOnce();
    void aRecordNamingMoreFilesThanALaunchIsNone();
    void ownSettingsCopyOnlyThePlayersOwn_data();
    void ownSettingsCopyOnlyThePlayersOwn();
    void aMenuEntryIsWrittenOnlyWhereNoOneElseCanChangeIt_data();
    void aMenuEntryIsWrittenOnlyWhereNoOneElseCanChangeIt();
};

void SharedFilesTest::anotherUsersArchiveIsNotOpened_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("held"); // the archive, or its folder
    for (const char* route :
         {"Add...", "a drop on Files", "a drop on the launch dialog", "the command line"})
        for (const char* hold : {"owned", "acl"})
            for (const char* held : {"archive", "folder"})
                QTest::addRow("%s, %s %s", route, hold, held) << route << hold << held;
}

void SharedFilesTest::anotherUsersArchiveIsNotOpened() {
    QFETCH(QString, route);
    QFETCH(QString, hold);
    QFETCH(QString, held);
    if (hold == "owned" && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/MAL.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"MAL.WAD", MapWad}}));
    if (!giveHold(held == "archive" ? zip : zip.parent_path(), hold))
        QSKIP("this file system keeps no ACLs");
    program.start();
    if (route == "the command line") {
        QVERIFY(!program.window->addFiles(GameId::Doom, {QByteArray::fromStdString(zip.string())}));
    } else {
        LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
        QVERIFY(d);
        if (route == "a drop on the launch dialog") {
            drop(d, {zip});
        } else {
            click(d->findChild<QPushButton*>(ui::launch::Extras));
            ExtrasDialog* e = program.window->launchForms().extras(GameId::Doom).get();
            QVERIFY(e);
            if (route == "Add...")
                e->addFile("C:\\MODS\\MAL.ZIP");
            else
                drop(e->files()->viewport(), {zip});
        }
    }
    QTRY_VERIFY(failureMessage());
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("MAL.ZIP") && text.contains("another user could change") &&
                 text.contains("Nothing of it was unpacked"),
             qPrintable(text));
    if (hold == "owned" && held == "archive")
        QVERIFY2(text.contains("It belongs to user " + QString::number(otheruser::id())),
                 qPrintable(text));
    // Nothing of it reached the player's Files or the prefix.
    QVERIFY(program.state.extrasOf(GameId::Doom).Files.empty());
    QCOMPARE(below(program.unpacked()), QStringList());
    QVERIFY(!pathExists(program.drives.prefix() / "extras.ini"));
}

void SharedFilesTest::theUnpackReadsTheArchiveThatWasHashed() {
    // Another archive is put at the name between the check and the work:
    // what is hashed and unpacked is the file that was checked and opened.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/A.ZIP";
    const fs::path other = program.drives.driveC() / "MODS/B.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"MOD.WAD", MapWad}}));
    QVERIFY(archives::make(other, {{"MOD.WAD", wads::pwadOf({"MAP07", "THINGS"})}}));
    const std::string hashOfA = platform::fileSha256(zip, "A.ZIP");
    struct stat checked {};
    QVERIFY(::stat(zip.c_str(), &checked) == 0);
    const platform::ArchiveFile file(zip, "A.ZIP", checked);
    fs::rename(other, zip);
    CountingProgress progress;
    QCOMPARE(file.sha256(progress), hashOfA);
    const auto members = file.list();
    const fs::path folder = program.drives.root() / "unpacked";
    file.unpack(members, folder, false, progress);
    QCOMPARE(readAll(folder / "MOD.WAD"), MapWad);
    // An archive put in the place of the one checked is not opened at all.
    QVERIFY(archives::make(other, {{"MOD.WAD", MapWad}}));
    QVERIFY_THROWS_EXCEPTION(platform::Refusal, platform::ArchiveFile(other, "B.ZIP", checked));
}

void SharedFilesTest::anUnpackedFolderNotAsRecordedIsUnpackedAnew_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("a member's bytes changed") << "bytes";
    QTest::newRow("a member replaced by a link") << "link";
    QTest::newRow("a member gone") << "gone";
    QTest::newRow("no record (a folder planted)") << "record";
    QTest::newRow("the record of another archive") << "recorded";
}

void SharedFilesTest::anUnpackedFolderNotAsRecordedIsUnpackedAnew() {
    QFETCH(QString, change);
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/PACK.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"maps/MOD.WAD", MapWad}}));
    const auto first = modFilesOfArchive(zip, "PACK.ZIP", program.host);
    QCOMPARE(first.size(), size_t(1));
    const fs::path member = first.front();
    const fs::path folder = unpackedFolderOf(program, zip);
    const std::string poison = wads::pwadOf({"MAP99", "THINGS"});
    if (change == "bytes") {
        std::ofstream(member, std::ios::binary | std::ios::trunc) << poison;
    } else if (change == "link") {
        const fs::path elsewhere = program.drives.root() / "poison.wad";
        std::ofstream(elsewhere, std::ios::binary) << MapWad;
        fs::remove(member);
        fs::create_symlink(elsewhere, member);
    } else if (change == "gone") {
        fs::remove(member);
    } else if (change == "record") {
        fs::remove(folder / platform::UnpackedRecordName);
        std::ofstream(member, std::ios::binary | std::ios::trunc) << poison;
    } else {
        // The record of another archive, whose member has these bytes.
        std::ofstream(member, std::ios::binary | std::ios::trunc) << poison;
        std::ofstream(folder / platform::UnpackedRecordName, std::ios::trunc)
            << platform::fileSha256(member, "x") << " " << poison.size() << " OTHER.WAD\n";
    }
    const auto again = modFilesOfArchive(zip, "PACK.ZIP", program.host);
    QCOMPARE(again, first);
    QVERIFY(!fs::is_symlink(member));
    QCOMPARE(readAll(member), MapWad);
    // Nothing of the replaced folder or of the new one's making is left.
    QCOMPARE(below(program.unpacked()),
             QStringList({".archives", QString::fromStdString(folder.filename().string()),
                          QString::fromStdString(folder.filename().string() + "/.archive"),
                          QString::fromStdString(folder.filename().string() + "/.unpacked"),
                          QString::fromStdString(folder.filename().string() + "/maps"),
                          QString::fromStdString(folder.filename().string() + "/maps/MOD.WAD")}));
    // As --print-plan reads it, which unpacks nothing: a changed folder is
    // told, not used.
    std::ofstream(member, std::ios::binary | std::ios::trunc) << poison;
    QVERIFY_THROWS_EXCEPTION(platform::Failure,
                             modFilesOfArchive(zip, "PACK.ZIP", program.host, false));
}

void SharedFilesTest::anArchiveAddedAgainIsNotReadAgain() {
    // Its hash is kept with its identity, and its folder is checked by the
    // identity of the files unpacked: nothing of either is read again. An
    // archive rewritten in place, even with the same bytes, is read again.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/AGAIN.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"A.WAD", MapWad + std::string(100000, 'a')}}));
    CountingProgress first, again, rewritten;
    const auto files = modFilesOfArchive(zip, "AGAIN.ZIP", program.host, true, runnerWith(first));
    QVERIFY(first.told > 0);
    QCOMPARE(modFilesOfArchive(zip, "AGAIN.ZIP", program.host, true, runnerWith(again)), files);
    QCOMPARE(again.told, std::uint64_t(0));
    const std::string bytes = readAll(zip);
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << bytes;
    QCOMPARE(modFilesOfArchive(zip, "AGAIN.ZIP", program.host, true, runnerWith(rewritten)), files);
    QCOMPARE(rewritten.told, std::uint64_t(bytes.size()));
}

void SharedFilesTest::tooManyMembersAreRefusedFromTheListing() {
    // 100,000 WADs of 12 bytes: a small archive, refused from its listing
    // before anything is unpacked.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/FLOOD.ZIP";
    fs::create_directories(zip.parent_path());
    // Made by Python's zipfile, which writes it in a few seconds in any
    // build (libzip's many allocations take twenty under AddressSanitizer).
    if (QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("needs python3 to make the archive");
    const QString tiny = QString::fromLatin1(QByteArray::fromStdString(wads::pwadOf({})).toHex());
    QCOMPARE(QProcess::execute("python3",
                               {"-c",
                                "import sys, zipfile\n"
                                "tiny = bytes.fromhex(sys.argv[2])\n"
                                "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                "    for i in range(100000): z.writestr('F%d.WAD' % i, tiny)\n",
                                QString::fromStdString(zip.string()), tiny}),
             0);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* e = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(e);
    e->addFile("C:\\MODS\\FLOOD.ZIP");
    QTRY_VERIFY(failureMessage());
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("FLOOD.ZIP: it holds 100000 members") &&
                 text.contains("at most " + QString::number(platform::MaxMembers)),
             qPrintable(text));
    QVERIFY(program.state.extrasOf(GameId::Doom).Files.empty());
    QCOMPARE(below(program.unpacked()), QStringList());
}

void SharedFilesTest::aMemberThatUnpacksToMoreThanItSaysIsRefused() {
    // A packed member whose headers say it unpacks to 100 bytes, and whose
    // bytes unpack to 10 KB, as an archive made to fill the disk lies.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/LIE.ZIP";
    fs::create_directories(zip.parent_path());
    std::string bytes = "PWAD" + std::string(8, '\0');
    for (int i = 0; i < 10000; ++i)
        bytes += char(i % 251);
    QVERIFY(archives::make(zip, {{"LIE.WAD", bytes}}));
    std::string packed = readAll(zip);
    auto sayHundred = [&](size_t at) {
        QVERIFY(at + 4 <= packed.size());
        packed.replace(at, 4, std::string("\x64\0\0\0", 4));
    };
    QCOMPARE(packed.substr(0, 4), std::string("PK\3\4", 4));
    sayHundred(22); // the local header's size unpacked
    const size_t central = packed.find(std::string("PK\1\2", 4));
    QVERIFY(central != std::string::npos);
    sayHundred(central + 24); // the central directory's
    std::ofstream(zip, std::ios::binary | std::ios::trunc) << packed;
    try {
        modFilesOfArchive(zip, "LIE.ZIP", program.host);
        QFAIL("unpacked");
    } catch (const platform::Failure& failure) {
        QVERIFY2(QString(failure.what()).contains("unpacks to more than the archive says"),
                 failure.what());
    }
    QCOMPARE(below(program.unpacked()), QStringList());
}

void SharedFilesTest::aCancelledUnpackLeavesNothing() {
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/BIG.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"A.WAD", MapWad}, {"B.WAD", MapWad}}));
    CountingProgress progress;
    // Cancelled once the archive is hashed, as the first member is unpacked.
    const std::uint64_t archiveSize = fs::file_size(zip);
    bool unpacking = false;
    progress.goOn = [&](std::uint64_t done) {
        unpacking = unpacking || done == archiveSize;
        return !(unpacking && done != archiveSize);
    };
    QVERIFY_THROWS_EXCEPTION(platform::Cancelled, modFilesOfArchive(zip, "BIG.ZIP", program.host,
                                                                    true, runnerWith(progress)));
    QCOMPARE(below(program.unpacked()), QStringList());
    // Added again, it unpacks whole.
    const auto files = modFilesOfArchive(zip, "BIG.ZIP", program.host);
    QCOMPARE(files.size(), size_t(2));
}

void SharedFilesTest::anUnpackThatCannotBeWrittenLeavesNothing() {
    // The disk fills while a member is written (here: a limit on the size
    // of a file this process may write, as a full disk stops a write). The
    // add is refused with what failed; nothing is left half-unpacked, and
    // the Files and extras.ini stay as they were.
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/BIG.ZIP";
    fs::create_directories(zip.parent_path());
    const std::string big = wads::pwadOf({"MAP01", "THINGS"}) + std::string(256 * 1024, 'x');
    QVERIFY(archives::make(zip, {{"SMALL.WAD", MapWad}, {"BIG.WAD", big}}));
    program.state.extrasOf(GameId::Doom).Files = {"C:\\MODS\\KEPT.WAD"};
    program.drives.put("MODS/KEPT.WAD", MapWad);
    writeExtras(GameId::Doom, program.state, program.host);
    const std::string extrasBefore = readAll(program.drives.prefix() / "extras.ini");
    rlimit was{};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &was) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    small.rlim_cur = 64 * 1024;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const std::string why = addModFiles(GameId::Doom, {zip}, program.state, program.host);
    ::setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY2(why.find("Cannot unpack BIG.WAD of " + zip.string()) == 0 &&
                 why.find("File too large") != std::string::npos &&
                 why.find("Nothing was added.") != std::string::npos,
             why.c_str());
    QCOMPARE(below(program.unpacked()), QStringList());
    QCOMPARE(program.state.extrasOf(GameId::Doom).Files,
             std::vector<std::string>{"C:\\MODS\\KEPT.WAD"});
    QCOMPARE(readAll(program.drives.prefix() / "extras.ini"), extrasBefore);
    // With room again, it unpacks whole.
    QVERIFY2(addModFiles(GameId::Doom, {zip}, program.state, program.host).empty(), "not added");
    QCOMPARE(program.state.extrasOf(GameId::Doom).Files.size(), size_t(3));
}

void SharedFilesTest::theProgressDialogCancelsTheWork() {
    // Work that takes its time: the dialog comes, and its Cancel stops it.
    QWidget window;
    window.show();
    bool sawCancel = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(qApp->activeModalWidget() &&
                                     qApp->activeModalWidget()->objectName() == "workProgress",
                                 10000);
        auto* dialog = qobject_cast<QProgressDialog*>(qApp->activeModalWidget());
        QVERIFY(dialog && dialog->labelText().contains("Unpacking MANY.ZIP"));
        QPushButton* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel && cancel->text() == "Cancel");
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QVERIFY_THROWS_EXCEPTION(
        platform::Cancelled,
        platform::workInDialog(&window)("Unpacking MANY.ZIP", [&](platform::WorkProgress& p) {
            for (std::uint64_t done = 0; p.advance(done, 1000000); ++done)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawCancel = true;
            throw platform::Cancelled("cancelled");
        }));
    QVERIFY(sawCancel);
    // Quick work shows no dialog at all, and its result and failures come
    // back as they were.
    int result = 0;
    platform::workInDialog (&window)("Quick", [&](platform::WorkProgress&) { result = 7; });
    QCOMPARE(result, 7);
    QVERIFY_THROWS_EXCEPTION(
        platform::Refusal, platform::workInDialog(&window)("Failing", [](platform::WorkProgress&) {
            throw platform::Refusal("no");
        }));
}

void SharedFilesTest::aKilledUnpackIsRemovedByTheNextAdd() {
    Program program;
    const fs::path zip = program.drives.driveC() / "MODS/SLOW.ZIP";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"A.WAD", MapWad}, {"B.WAD", MapWad}}));
    const fs::path started = program.drives.root() / "unpacking";
    // Another start of the launcher, killed while it unpacks.
    const pid_t child = ::fork();
    if (child == 0) {
        CountingProgress progress;
        const std::uint64_t archiveSize = fs::file_size(zip);
        progress.goOn = [&](std::uint64_t done) {
            if (done != archiveSize && !pathExists(started)) {
                std::ofstream(started) << "now";
                ::pause();
            }
            return true;
        };
        try {
            modFilesOfArchive(zip, "SLOW.ZIP", program.host, true, runnerWith(progress));
        } catch (...) {
        }
        ::_exit(0);
    }
    QVERIFY(child > 0);
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(started), 20000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const QString leftover = QString::fromStdString(
        "." + unpackedFolderOf(program, zip).filename().string() + ".new-" + std::to_string(child));
    QVERIFY2(below(program.unpacked()).contains(leftover),
             qPrintable(below(program.unpacked()).join(' ')));
    // One of a process that runs stays: it may be unpacking still.
    const fs::path running = program.unpacked() / ".abc.new-1";
    fs::create_directory(running);
    const auto files = modFilesOfArchive(zip, "SLOW.ZIP", program.host);
    QCOMPARE(files.size(), size_t(2));
    const QStringList after = below(program.unpacked());
    QVERIFY2(!after.join(' ').contains(".new-" + QString::number(child)),
             qPrintable(after.join(' ')));
    QVERIFY(pathExists(running));
}

void SharedFilesTest::aDemoRecordLoadsOnlyWhatAddWould_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("the player's WAD as it was") << "wad" << true;
    QTest::newRow("a file that is no WAD (/etc/passwd)") << "passwd" << false;
    QTest::newRow("a WAD another user may write") << "acl" << false;
    QTest::newRow("another user's WAD") << "owned" << false;
    QTest::newRow("a WAD of another size") << "size" << false;
}

void SharedFilesTest::aDemoRecordLoadsOnlyWhatAddWould() {
    QFETCH(QString, file);
    QFETCH(bool, loaded);
    if (file == "owned" && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    Program program;
    const fs::path wad = program.drives.put("MODS/MOD.WAD", MapWad);
    std::string dos = "C:\\MODS\\MOD.WAD";
    fs::path host = wad;
    if (file == "passwd") {
        dos = "Z:\\etc\\passwd";
        host = "/etc/passwd";
    } else if ((file == "acl" || file == "owned") && !giveHold(wad, file)) {
        QSKIP("this file system keeps no ACLs");
    }
    DemoRecord record;
    record.game = "doom";
    record.files.push_back(
        {dos, std::uint64_t(fs::file_size(host)), platform::fileSha256(host, dos)});
    if (file == "size")
        record.files.back().size += 1;
    CountingProgress progress;
    FileHashes hashes(&progress);
    const auto [browsed, files] = recordedFilesThere(record, program.host, &hashes);
    QVERIFY(browsed.empty());
    QCOMPARE(files, loaded ? std::vector<std::string>{dos} : std::vector<std::string>{});
    // A file of another size than recorded is not read at all.
    if (file == "size" || file == "passwd")
        QCOMPARE(progress.told, std::uint64_t(0));
}

void SharedFilesTest::aFileARecordNamesOftenIsReadOnce() {
    Program program;
    const std::string big = wads::pwadOf({"MAP01", "THINGS"}) + std::string(1 << 20, 'x');
    const fs::path wad = program.drives.put("MODS/BIG.WAD", big);
    DemoRecord record;
    record.game = "doom";
    const RecordedFile named{"C:\\MODS\\BIG.WAD", big.size(), platform::fileSha256(wad, "x")};
    record.files.assign(300, named);
    struct Total : platform::WorkProgress {
        std::uint64_t read = 0, last = 0;
        bool advance(std::uint64_t done, std::uint64_t) override {
            read += done > last ? done - last : done;
            last = done;
            return true;
        }
    } total;
    FileHashes hashes(&total);
    const auto [browsed, files] = recordedFilesThere(record, program.host, &hashes);
    QCOMPARE(files.size(), size_t(300));
    QCOMPARE(total.read, std::uint64_t(big.size()));
}

void SharedFilesTest::aRecordNamingMoreFilesThanALaunchIsNone() {
    Program program;
    const fs::path demo = program.drives.put("DEMOS/RUN.LMP", "demo");
    for (const size_t count : {maxRecordedFiles, maxRecordedFiles + 1}) {
        std::string text = "[demo]\r\ngame=doom\r\niwad=doom.wad\r\niwadsize=4\r\n";
        for (size_t i = 0; i < count; ++i)
            text += "file=C:\\MODS\\M.WAD\r\nfilesize=4\r\nfilesha256=00\r\n";
        program.drives.put("DEMOS/RUN.txt", text);
        QCOMPARE(bool(recordBeside(demo, program.host)), count <= maxRecordedFiles);
    }
}

void SharedFilesTest::ownSettingsCopyOnlyThePlayersOwn_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("copied");
    QTest::newRow("the player's own 0600 settings") << "own" << true;
    QTest::newRow("a settings folder another user may write") << "acl folder" << false;
    QTest::newRow("settings another user may write") << "acl file" << false;
    QTest::newRow("another user's settings") << "owned file" << false;
    QTest::newRow("another user's link to the player's settings") << "owned link" << false;
}

void SharedFilesTest::ownSettingsCopyOnlyThePlayersOwn() {
    QFETCH(QString, kind);
    QFETCH(bool, copied);
    if (kind.startsWith("owned") && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    Program program;
    const fs::path engine = program.drives.root() / "data/chocolate-doom";
    fs::create_directories(engine);
    const fs::path settings = engine / "default.cfg";
    std::ofstream(settings) << "mouse_sensitivity 7\n";
    fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write);
    fs::path from = settings;
    if (kind == "owned link") {
        const fs::path mine = program.drives.root() / "mine.cfg";
        fs::rename(settings, mine);
        fs::create_symlink(mine, settings);
        QVERIFY(otheruser::owns(settings));
    } else if (kind != "own") {
        const bool held = kind == "acl folder" ? otheruser::mayWrite(engine)
                          : kind == "acl file" ? otheruser::mayWrite(settings)
                                               : otheruser::owns(settings);
        if (!held)
            QSKIP("this file system keeps no ACLs");
    }
    const fs::path preset = program.drives.root() / "preset";
    fs::create_directories(preset);
    platform::LaunchPlan plan;
    plan.responseFile = {"Bolt_Rig.cfg", program.drives.driveC() / "Bolt_Rig.cfg", "", false};
    plan.commandLine = "chocolate-doom";
    plan.copies.push_back({from, preset / "default.cfg"});
    if (copied) {
        program.host.carryOut(plan, {});
        QCOMPARE(readAll(preset / "default.cfg"), "mouse_sensitivity 7\n");
        struct stat made {};
        QVERIFY(::stat((preset / "default.cfg").c_str(), &made) == 0);
        QCOMPARE(made.st_mode & 0777, mode_t(0600));
        return;
    }
    try {
        program.host.carryOut(plan, {});
        QFAIL("copied");
    } catch (const platform::Failure& failure) {
        const QString text = failure.what();
        QVERIFY2(text.contains(QString::fromStdString(settings.string())) &&
                     text.contains("copies no settings that another user could change") &&
                     text.contains("Nothing was started"),
                 qPrintable(text));
        if (kind == "owned file")
            QVERIFY2(text.contains("It belongs to user " + QString::number(otheruser::id())),
                     qPrintable(text));
    }
    QVERIFY(!pathExists(preset / "default.cfg"));
}

void SharedFilesTest::aMenuEntryIsWrittenOnlyWhereNoOneElseCanChangeIt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("the player's own data folder") << "own" << true;
    QTest::newRow("an applications folder another user may write") << "acl applications" << false;
    QTest::newRow("a data folder another user may write, no applications folder yet")
        << "acl data" << false;
    QTest::newRow("another user's applications folder") << "owned applications" << false;
}

void SharedFilesTest::aMenuEntryIsWrittenOnlyWhereNoOneElseCanChangeIt() {
    QFETCH(QString, kind);
    QFETCH(bool, written);
    if (kind.startsWith("owned") && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    QTemporaryDir dir;
    const fs::path data = fs::path(dir.path().toStdString()) / "data";
    const fs::path applications = data / "applications";
    fs::create_directories(kind == "acl data" ? data : applications);
    const bool held = kind == "own"                ? true
                      : kind == "acl data"         ? otheruser::mayWrite(data)
                      : kind == "acl applications" ? otheruser::mayWrite(applications)
                                                   : otheruser::owns(applications);
    if (!held)
        QSKIP("this file system keeps no ACLs");
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    const platform::MenuEntry entry{"org.boltrig.BoltRig.preset-x",
                                    "Doom: X",
                                    "Plays X",
                                    "boltrig",
                                    {"boltrig", "--play", "X"}};
    std::string said;
    try {
        platform::writeMenuEntry(entry);
    } catch (const platform::Failure& failure) {
        said = failure.what();
    }
    qputenv("XDG_DATA_HOME", before);
    const fs::path place = applications / "org.boltrig.BoltRig.preset-x.desktop";
    if (written) {
        QVERIFY2(said.empty(), said.c_str());
        QVERIFY(pathExists(place));
        return;
    }
    QVERIFY2(said.find("Cannot add Doom: X to the menu") == 0 &&
                 said.find(kind == "acl data" ? data.string() : applications.string()) !=
                     std::string::npos &&
                 said.find("another user") != std::string::npos,
             said.c_str());
    if (kind == "owned applications")
        QVERIFY2(said.find("user " + std::to_string(otheruser::id())) != std::string::npos,
                 said.c_str());
    QVERIFY(!pathExists(place));
    if (kind == "acl data")
        QVERIFY(!pathExists(applications));
}

QTEST_MAIN(SharedFilesTest)
#include "tst_sharedfiles.moc"
