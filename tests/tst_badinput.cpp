// Bad input the launcher meets on players' machines: broken location files,
// broken drive maps, read-only drives, folders that vanish and odd paths.
// Each case checks for a clear message naming what failed, a program that
// is still running, and no change to any file the player had.

#include "app/MainWindow.h"
#include "launch/LaunchDialog.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "support/FileTree.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ReadOnlyPath.h"
#include "support/Unprivileged.h"
#include "support/WidgetNames.h"

#include <QElapsedTimer>
#include <QtTest>

#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

const std::string eightLines =
    "C:\\GAMES\\DOOM\\engine\r\n \r\n \r\n \r\nC:\\GAMES\\DOOM\r\n \r\n \r\n \r\n";

// Leaves the program unstarted, so that a case can break the drives first and then start it over
// them.
struct Program : ProgramUnderTest {
    // A flag, because a QSKIP inside an act would leave only the lambda; the test reads it once
    // the act is over and skips there.
    bool cannotRunHere = false; // the machine cannot make the case

    Program() {
        // Has to be set before an engine is started; the odd-names test reads the engine's record
        // from this same path.
        qputenv("BOLTRIG_RECORD",
                QByteArray::fromStdString((drives.root() / "record.txt").string()));
        drives.putRecorder("GAMES/DOOM/engine");
    }
    // The target is not looked at: it may be missing or a plain file, which is just what the drive
    // C cases need.
    void relinkDriveC(const fs::path& target) {
        const fs::path link = drives.prefix() / "dosdevices" / "c:";
        // Deletes the link itself, not the folder it leads to, and has to come first, since
        // create_symlink fails on a name that is taken.
        fs::remove(link);
        fs::create_symlink(target, link);
    }
};

// One bad input: how to break things, what the player then does, and the
// words the message must hold (none: the program copes without one).
struct Case {
    const char* name;
    // Runs before the first snapshot, so whatever it breaks counts as the state the player already
    // had.
    std::function<void(Program&)> arrange;
    // Runs between the two snapshots and has to leave its message open, since the test looks for
    // it only afterwards.
    std::function<void(Program&)> act;
    QStringList mentions;
    const char* removedByTheCase = nullptr; // a folder the case itself deletes
};

void startOnly(Program& p) {
    p.start();
}

// Built once, on the first call, and kept for the whole run: the data slot hands out indexes into
// it, and the test looks its case up again by index.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"location file of five lines",
         [](Program& p) { p.drives.put("BoltRig.cfg", "a\r\nb\r\nc\r\nd\r\ne\r\n"); },
         startOnly,
         {"C:\\BoltRig.cfg", "5 lines"}},
        {"location file with NUL bytes",
         [](Program& p) {
             using namespace std::string_literals;
             // The s suffix keeps the whole length; as a plain C string the text would end at the
             // first NUL. The message must show that byte written out as \x00 and not be cut short
             // there.
             p.drives.put("BoltRig.cfg", "C:\\GAMES\\DO\0OM\\engine\r\n \r\n \r\n \r\n"
                                         "C:\\GAMES\\DO\0OM\r\n \r\n \r\n \r\n"s);
         },
         [](Program& p) {
             p.start();
             p.press(Qt::Key_F1);
         },
         {"C:\\GAMES\\DO\\x00OM", "NUL"}},
        {"location file of one 50 MB line",
         [](Program& p) { p.drives.put("BoltRig.cfg", std::string(50 * 1024 * 1024, 'x')); },
         startOnly,
         {"C:\\BoltRig.cfg", "larger than 65536 bytes", "Setup"}},
        {"location file that is a folder",
         [](Program& p) { fs::create_directories(p.drives.driveC() / "BoltRig.cfg"); },
         startOnly,
         {"C:\\BoltRig.cfg", "folder"}},
        {"location file that is a pipe",
         [](Program& p) { ::mkfifo((p.drives.driveC() / "BoltRig.cfg").c_str(), 0600); },
         startOnly,
         {"C:\\BoltRig.cfg", "not a regular file"}},
        {"location file that cannot be read",
         [](Program& p) {
             p.drives.put("BoltRig.cfg", eightLines);
             // Every folder on the way may be passed; only the file is closed.
             for (const fs::path& folder : {p.drives.root(), p.drives.driveC()})
                 fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec |
                                             fs::perms::others_exec);
             // Comes after the file is written, as no one but root could write it afterwards.
             fs::permissions(p.drives.driveC() / "BoltRig.cfg", fs::perms::none);
         },
         [](Program& p) {
             // Mode bits do not stop root, so the start has to happen while this object lives. It
             // ends with the lambda, before the test checks the files.
             Unprivileged asNobody;
             p.start();
         },
         {"C:\\BoltRig.cfg", "Permission denied"}},
        {"drive C pointing nowhere",
         [](Program& p) { p.relinkDriveC(p.drives.root() / "gone"); },
         startOnly,
         {"Drive C:", "does not exist"}},
        {"drive C pointing at a file",
         [](Program& p) {
             // The unnamed stream closes at the end of this statement, so the file is complete
             // before drive C is linked to it.
             std::ofstream(p.drives.root() / "a file") << "x";
             p.relinkDriveC(p.drives.root() / "a file");
         },
         startOnly,
         {"Drive C:", "not a folder"}},
        {"no drive map at all",
         [](Program& p) { fs::remove_all(p.drives.prefix() / "dosdevices"); },
         startOnly,
         {"Drive C:", "not mapped"}},
        {"drive C read-only, no location file",
         [](Program&) {},
         [](Program& p) {
             // Local to the act, so that it is gone again before the test takes its second
             // snapshot.
             ReadOnlyPath readOnly(p.drives.driveC());
             if (!readOnly.active()) {
                 p.cannotRunHere = true;
                 return;
             }
             p.start();
         },
         {"C:\\BoltRig.cfg"}},
        {"game folder deleted after its dialog opened",
         [](Program& p) { p.drives.put("BoltRig.cfg", eightLines); },
         [](Program& p) {
             p.start();
             p.press(Qt::Key_F1);
             LaunchDialog* d = p.dialog(GameId::Doom);
             QVERIFY(d);
             pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
             // Only now, with the dialog open and a game type picked, does the folder go: the
             // launch itself must notice it. This falls between the snapshots, so the case names
             // the folder as its own deletion.
             fs::remove_all(p.drives.driveC() / "GAMES/DOOM");
             click(d->findChild<QPushButton*>(ui::launch::Launch));
         },
         {"C:\\GAMES\\DOOM"},
         "GAMES/DOOM"},
        {"response file of a DOS game made immutable",
         [](Program& p) {
             p.drives.put("BoltRig.cfg", "C:\\GAMES\\DOOM\\DOOM.EXE\r\n \r\n \r\n \r\n"
                                         "C:\\GAMES\\DOOM\r\n \r\n \r\n \r\n");
             p.drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
             // The old text has to exist beforehand: the launch then has a file to replace, and
             // the second snapshot proves that "old" is still in it.
             p.drives.put("GAMES/DOOM/Bolt_Rig.cfg", "old\r\n");
         },
         [](Program& p) {
             // Whether a file may be replaced is its folder's question: a
             // read-only file in a folder the player may write is replaced,
             // as by any editor. Only an immutable file (root's chattr)
             // cannot be, whoever asks.
             if (::geteuid() != 0) {
                 p.cannotRunHere = true;
                 return;
             }
             // Must outlive the click on Launch below, since that is when the response file would
             // be replaced.
             ReadOnlyPath readOnly(p.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg");
             if (!readOnly.active()) {
                 p.cannotRunHere = true;
                 return;
             }
             p.start();
             p.press(Qt::Key_F1);
             LaunchDialog* d = p.dialog(GameId::Doom);
             QVERIFY(d);
             pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
             click(d->findChild<QPushButton*>(ui::launch::Launch));
             // The game's program is in its place, so a response file that cannot be written must
             // not bring up this notice instead of the message.
             QVERIFY(!p.window->notFoundNotice().isLoaded());
             // The dialog stays, with its choices, for another try.
             QVERIFY(p.window->launchForms().launch(GameId::Doom).isLoaded());
         },
         {"C:\\GAMES\\DOOM\\Bolt_Rig.cfg"}},
    };
    return all;
}

} // namespace

// A slot ending in _data fills the table for the slot it is named after. Each table row makes a
// Program of its own, so what one row breaks does not reach the next.
class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every row, failed ones too; a message left open would otherwise be
    // taken for the next row's.
    void cleanup() { closeFailureMessages(); }
    void reportsAndKeepsRunning_data();
    void reportsAndKeepsRunning();
    void aLargeLocationFileIsRefusedUnread();
    void aPrefixThatCannotBeCreatedIsReported();
    void oddFolderNamesAreStartedExactly_data();
    void oddFolderNamesAreStartedExactly();
};

void BadInputTest::reportsAndKeepsRunning_data() {
    // An index, not the case itself: a Case holds functions and is no type that Qt Test can carry
    // in a column.
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void BadInputTest::reportsAndKeepsRunning() {
    QFETCH(int, index);
    const Case& c = cases()[size_t(index)];
    Program program;
    c.arrange(program);
    // Taken after arrange, so that only changes made by the act and the program can differ.
    const auto before = snapshot(program.drives.root());

    c.act(program);
    // A QVERIFY that fails inside an act returns from its lambda alone, so the test has to ask
    // here whether to go on.
    if (QTest::currentTestFailed())
        return;
    if (program.cannotRunHere)
        QSKIP("this machine cannot make a path read-only");

    // Looked up without waiting: the message has to be open by the time the act returns.
    QMessageBox* box = failureMessage();
    QVERIFY2(box, "no message");
    for (const QString& words : c.mentions)
        QVERIFY2(box->text().contains(words), qPrintable(box->text()));
    QVERIFY(program.window->isVisible());

    // Every file the player had is as it was (new files may have appeared).
    const auto after = snapshot(program.drives.root());
    for (const auto& [path, content] : before) {
        // Matched with both slashes, anywhere in the path, so a plain file called runtime is still
        // compared.
        if (path.find("/runtime/") != std::string::npos)
            continue;
        // A null pointer means the case deletes nothing. The match is by substring: GAMES/DOOM
        // covers the engine inside it, and would cover a GAMES/DOOM2 as well.
        if (c.removedByTheCase && path.find(c.removedByTheCase) != std::string::npos)
            continue;
        // Checked before at(), which would throw on a missing path and hide which file was lost.
        QVERIFY2(after.count(path), path.c_str());
        QVERIFY2(after.at(path) == content, path.c_str());
    }
}

void BadInputTest::aLargeLocationFileIsRefusedUnread() {
    // Passes of eight valid lines, far more than any location file holds:
    // refused as a broken one, without reading it.
    Program program;
    std::string big;
    big.reserve(160 * 1024 * 1024);
    // Whole passes only, so every line in the file is valid and its size is the one thing wrong
    // with it.
    while (big.size() < 160 * 1024 * 1024)
        big += eightLines;
    program.drives.put("BoltRig.cfg", big);
    QElapsedTimer timer;
    timer.start();
    program.start();
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("C:\\BoltRig.cfg: it is larger than 65536 bytes"),
             qPrintable(failureMessage()->text()));
    // Still empty although the very first lines name a folder: nothing of the file was taken over.
    QCOMPARE(program.state[GameId::Doom].GameDir, std::string());
    QCOMPARE(fs::file_size(program.drives.driveC() / "BoltRig.cfg"), big.size());
    qInfo("refused a %zu-byte location file in %lld ms", big.size(), timer.elapsed());
    // One pass short of the limit is read.
    std::string fits;
    // Stops at 1191 passes, 65505 bytes; one more would make 65560, over the limit of 65536.
    while (fits.size() + eightLines.size() <= 64 * 1024)
        fits += eightLines;
    // Both programs live until the end of the test, so the first one's message must go before the
    // second is asked for its own.
    closeFailureMessages();
    Program again;
    again.drives.put("BoltRig.cfg", fits);
    again.start();
    QVERIFY(!failureMessage());
    QCOMPARE(again.state[GameId::Doom].GameDir, std::string("C:\\GAMES\\DOOM"));
}

void BadInputTest::aPrefixThatCannotBeCreatedIsReported() {
    TestDrives drives;
    std::ofstream(drives.root() / "plain file") << "x";
    // A folder cannot be made below a plain file, whoever asks, so this fails for root too, where
    // permissions would not.
    const fs::path prefix = drives.root() / "plain file" / "boltrig";
    try {
        platform::DriveMap(prefix).prepare();
        QFAIL("no failure");
    } catch (const platform::Failure& failure) {
        QVERIFY2(QString(failure.what()).contains(QString::fromStdString(prefix.string())),
                 failure.what());
    }
    // The program still starts over it and says what is wrong.
    platform::Host host{platform::DriveMap(prefix)};
    AppState state;
    MainWindow window(state, host);
    window.show();
    window.load();
    QVERIFY(failureMessage());
    QVERIFY(failureMessage()->text().contains("Drive C:"));
}

void BadInputTest::oddFolderNamesAreStartedExactly_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("spaces") << "My Games";
    QTest::newRow("quotes") << "say \"hi\"";
    QTest::newRow("semicolon") << "a;b";
    // This name and the next would create a file called pwned if a shell ever expanded them.
    QTest::newRow("command substitution") << "$(touch pwned)";
    QTest::newRow("backticks") << "`touch pwned`";
    QTest::newRow("leading dash") << "-rf";
    QTest::newRow("non-ASCII") << "Dööm Ünd Ñ";
}

void BadInputTest::oddFolderNamesAreStartedExactly() {
    QFETCH(QString, folder);
    Program program;
    const std::string name = folder.toStdString();
    // The program's name starts with a dash in every row, so it could be mistaken for an option
    // even where the folder's name is harmless.
    program.drives.putRecorder(name + "/-engine");
    program.locateDoomIn(name, "-engine");
    program.start();
    program.press(Qt::Key_F1);
    LaunchDialog* d = program.dialog(GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    const fs::path record = program.drives.root() / "record.txt";
    // The engine is a process of its own and writes its record in its own time, hence the wait of
    // up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000);
    const QStringList seen = recordedLines(record);
    QCOMPARE(seen[0], "cwd=" + QString::fromStdString((program.drives.driveC() / name).string()));
    QCOMPARE(seen[1], "program=" + QString::fromStdString(
                                       (program.drives.driveC() / name / "-engine").string()));
    QCOMPARE(recordedArguments(record),
             engineArguments(program.drives.iwads() / "DOOM.WAD", {" -skill 2"}));
    // An expanded command would leave its file in the folder it ran in: drive C or the game's
    // folder, which is the engine's working folder.
    QVERIFY(!pathExists(program.drives.driveC() / "pwned"));
    QVERIFY(!pathExists(program.drives.driveC() / name / "pwned"));
}

// Makes a QApplication, which the windows and dialogs here need.
QTEST_MAIN(BadInputTest)
#include "tst_badinput.moc"
