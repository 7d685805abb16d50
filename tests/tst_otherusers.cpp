// What another user can change decides nothing: the rule as a table of
// places (the player's own folder, root's, a group folder with and without
// the sticky bit, links into them, folders on the way), with the other
// user's files made for real with chown; then through the program: a drive
// C in a group folder with another user's location file, a native program
// of another user's and a prefix in a folder others may write are refused
// with one message each and start nothing, while the same places kept by
// the player in a sticky folder work.

#include "launch/LaunchDialog.h"
#include "platform/Failure.h"
#include "platform/files/TrustedPlace.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

constexpr uid_t otherUser = 65534; // "nobody", whose own group is nogroup
constexpr gid_t otherGroup = 65534;
// The player of the table: a user of no group, so that every group folder
// is shared with others.
constexpr uid_t tablePlayer = 4242;

bool asRoot() {
    return ::geteuid() == 0;
}

// Makes a folder or file with an owner, a group and a mode.
void own(const fs::path& path, uid_t user, gid_t group, mode_t mode) {
    QVERIFY2(::lchown(path.c_str(), user, group) == 0, path.c_str());
    if (!fs::is_symlink(path))
        QVERIFY2(::chmod(path.c_str(), mode) == 0, path.c_str());
}

void folder(const fs::path& path, uid_t user, gid_t group, mode_t mode) {
    fs::create_directories(path);
    own(path, user, group, mode);
}

void file(const fs::path& path, uid_t user) {
    std::ofstream(path) << "#!/bin/sh\n";
    own(path, user, user == tablePlayer ? gid_t(tablePlayer) : gid_t(user), 0755);
}

struct TrustCase {
    const char* name;
    const char* path;  // below the table's folder, or absolute
    const char* named; // the place the refusal names, below the table's folder; null: used
};

// The places: own/ is the player's, group/ a 2775 folder of root's shared
// with nogroup, sticky/ the same with the sticky bit, open/ a 0777 folder
// of root's, theirs/ another user's folder.
void arrange(const fs::path& root) {
    folder(root / "own", tablePlayer, tablePlayer, 0755);
    file(root / "own/game", tablePlayer);
    folder(root / "group", 0, otherGroup, 02775);
    file(root / "group/players", tablePlayer);
    file(root / "group/roots", 0);
    file(root / "group/theirs", otherUser);
    folder(root / "sticky", 0, otherGroup, 03775);
    file(root / "sticky/players", tablePlayer);
    file(root / "sticky/roots", 0);
    file(root / "sticky/theirs", otherUser);
    fs::create_symlink("../group/players", root / "own/to-group");
    fs::create_symlink("../sticky/players", root / "own/to-sticky");
    own(root / "own/to-group", tablePlayer, tablePlayer, 0);
    own(root / "own/to-sticky", tablePlayer, tablePlayer, 0);
    folder(root / "open", 0, 0, 0777);
    folder(root / "open/own", tablePlayer, tablePlayer, 0755);
    file(root / "open/own/game", tablePlayer);
    folder(root / "theirs", otherUser, otherGroup, 0755);
    file(root / "theirs/game", tablePlayer);
}

} // namespace

class OtherUsersTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void whatOthersCanChangeIsNotUsed_data();
    void whatOthersCanChangeIsNotUsed();
    void aGroupOfThePlayersOwnIsNoOneElse();
    void aLocationFileOthersCanChangeIsNotRead();
    void aNativeProgramOthersCanChangeDoesNotStart();
    void aPrefixOthersCanChangeIsNotUsed();
    void theSamePlacesKeptByThePlayerWork();
};

void OtherUsersTest::whatOthersCanChangeIsNotUsed_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named");
    const std::vector<TrustCase> cases = {
        {"the player's own folder", "own/game", nullptr},
        {"nothing there yet, in the player's own folder", "own/missing", nullptr},
        {"root's /usr/bin", "/usr/bin/env", nullptr},
        {"a group folder, the player's file", "group/players", "group"},
        {"a group folder, root's file", "group/roots", "group"},
        {"a group folder, another user's file", "group/theirs", "group"},
        {"a group folder, nothing there yet", "group/missing", "group"},
        {"a sticky group folder, the player's file", "sticky/players", nullptr},
        {"a sticky group folder, root's file", "sticky/roots", nullptr},
        {"a sticky group folder, another user's file", "sticky/theirs", "sticky/theirs"},
        {"the player's link into the group folder", "own/to-group", "group"},
        {"the player's link into the sticky folder", "own/to-sticky", nullptr},
        {"a folder on the way others may write", "open/own/game", "open"},
        {"a folder on the way of another user's", "theirs/game", "theirs"},
    };
    for (const TrustCase& c : cases)
        QTest::newRow(c.name) << c.path << (c.named ? c.named : "");
    if (fs::exists("/usr/games"))
        QTest::newRow("root's /usr/games") << "/usr/games"
                                           << "";
    if (fs::exists("/opt"))
        QTest::newRow("root's /opt") << "/opt"
                                     << "";
}

void OtherUsersTest::whatOthersCanChangeIsNotUsed() {
    QFETCH(QString, path);
    QFETCH(QString, named);
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    QTemporaryDir dir;
    const fs::path root = fs::canonical(dir.path().toStdString());
    arrange(root);
    if (QTest::currentTestFailed())
        return;
    const fs::path place =
        path.startsWith('/') ? fs::path(path.toStdString()) : root / path.toStdString();
    const auto open = platform::openToOtherUsers(place, tablePlayer);
    if (named.isEmpty()) {
        QVERIFY2(!open, open ? open->text().c_str() : "");
        return;
    }
    QVERIFY(open);
    QCOMPARE(open->place, root / named.toStdString());
    const QString text = QString::fromStdString(open->text());
    QVERIFY2(text.startsWith(QString::fromStdString((root / named.toStdString()).string()) +
                             " can be changed by another user: "),
             qPrintable(text));
    // It says what to do.
    QVERIFY2(text.contains("folder of your own"), qPrintable(text));
    if (named == "group")
        QVERIFY2(text.contains("chmod +t " + QString::fromStdString((root / "group").string())),
                 qPrintable(text));
}

void OtherUsersTest::aGroupOfThePlayersOwnIsNoOneElse() {
    // Root's own group holds root alone: a folder root's group may write
    // is no one else's to change. A group with another member is.
    if (!asRoot())
        QSKIP("made with chown, as root");
    QTemporaryDir dir;
    const fs::path root = fs::canonical(dir.path().toStdString());
    folder(root / "private group", 0, 0, 0775);
    folder(root / "shared group", 0, otherGroup, 0775);
    QVERIFY(!platform::openToOtherUsers(root / "private group", 0));
    QVERIFY(platform::openToOtherUsers(root / "shared group", 0));
}

namespace {

// The program with drive C moved to a folder of the case's making.
struct SharedProgram : ProgramUnderTest {
    fs::path record = drives.root() / "record.txt";
    fs::path shared = drives.root() / "srv games";

    // Drive C in a group folder, 2775 (or 3775 with the sticky bit).
    explicit SharedProgram(bool sticky) {
        qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
        folder(shared, 0, otherGroup, sticky ? 03775 : 02775);
        fs::remove(drives.prefix() / "dosdevices/c:");
        fs::create_directory_symlink(shared, drives.prefix() / "dosdevices/c:");
        fs::create_directories(shared / "DOOM");
        const fs::path engine = shared / "DOOM/engine";
        fs::copy_file(drives.putRecorder("../recorder"), engine);
        std::ofstream(shared / "BoltRig.cfg")
            << "C:\\DOOM\\engine\r\n \r\n \r\n \r\nC:\\DOOM\r\n \r\n \r\n \r\n";
    }
};

} // namespace

void OtherUsersTest::aLocationFileOthersCanChangeIsNotRead() {
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    SharedProgram program(false);
    // Another user renamed a file of theirs over the player's: it names
    // their program.
    own(program.shared / "BoltRig.cfg", otherUser, otherGroup, 0664);
    const std::string before = readAll(program.shared / "BoltRig.cfg");
    program.start();

    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const QString& words :
         {QString("C:\\BoltRig.cfg"),
          QString::fromStdString(program.shared.string()) + " can be changed by another user",
          QString("chmod +t")})
        QVERIFY2(text.contains(words), qPrintable(text));
    QCOMPARE(program.state[GameId::Doom].GameDir, std::string());
    closeFailureMessages();

    // The game is not located, and Setup writes nothing there either.
    program.press(Qt::Key_F8);
    SetupDialog* setup = program.window->setupForms().setup().get();
    QVERIFY(setup);
    click(setup->findChild<QPushButton*>("Command7"));
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("does not write its location file"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(readAll(program.shared / "BoltRig.cfg"), before);
    QVERIFY(program.window->isVisible());
    QTest::qWait(200);
    QVERIFY(!pathExists(program.record));
}

void OtherUsersTest::aNativeProgramOthersCanChangeDoesNotStart() {
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    // The player's own sticky folder and location file; the program is
    // another user's, as when they put heretic/heretic.exe where the
    // player's line expects it.
    SharedProgram program(true);
    own(program.shared / "DOOM", otherUser, otherGroup, 0755);
    program.start();
    QCOMPARE(visibleFailureMessages(), 0);
    program.launchDoom();
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const QString& words : {QString("\"C:\\DOOM\\engine @Bolt_Rig.cfg\""),
                                 QString::fromStdString((program.shared / "DOOM").string()) +
                                     " can be changed by another user: it belongs to user 65534",
                                 QString("folder of your own")})
        QVERIFY2(text.contains(words), qPrintable(text));
    QTest::qWait(300);
    QVERIFY(!pathExists(program.record));
}

void OtherUsersTest::aPrefixOthersCanChangeIsNotUsed() {
    // Kept in a folder others may write, the prefix could be swapped for
    // another user's with drives of their choosing.
    ProgramUnderTest program;
    program.drives.putRecorder("DOOM/engine");
    program.locateDoomIn("DOOM", "engine");
    ::chmod(program.drives.root().c_str(), 0777);
    program.start();
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("does not use its drive map") &&
                 text.contains(QString::fromStdString(program.drives.root().string()) +
                               " can be changed by another user: every user may write it"),
             qPrintable(text));
    QCOMPARE(program.state[GameId::Doom].GameDir, std::string());
    QVERIFY(program.window->isVisible());
    ::chmod(program.drives.root().c_str(), 0700);
}

void OtherUsersTest::theSamePlacesKeptByThePlayerWork() {
    if (!asRoot())
        QSKIP("the group folder is made with chown, as root");
    SharedProgram program(true);
    program.start();
    QCOMPARE(visibleFailureMessages(), 0);
    program.launchDoom();
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    QCOMPARE(recordedLines(program.record)[1],
             "program=" + QString::fromStdString((program.shared / "DOOM/engine").string()));
}

QTEST_MAIN(OtherUsersTest)
#include "tst_otherusers.moc"
