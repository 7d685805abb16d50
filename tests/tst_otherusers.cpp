// What another user can change decides nothing: the rule as a table of
// places (the player's own folder, root's, a group folder with and without
// the sticky bit, links into them, folders on the way), with the other
// user's files made for real with chown as root, and as a normal user the
// rows of its own files and their ACL entries; then through the program: a drive
// C in a group folder with another user's location file, a native program
// of another user's and a prefix in a folder others may write are refused
// with one message each and start nothing, while the same places kept by
// the player in a sticky folder work.

#include "kept/FilesToAsk.h"
#include "launch/LaunchDialog.h"
#include "platform/Failure.h"
#include "platform/files/TrustedPlace.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"

#include <QtTest>

#include "plan/LaunchPlanner.h"
#include "platform/files/FilePlace.h"
#include "state/LocationFile.h"
#include "support/Unprivileged.h"
#include "support/WidgetNames.h"

#include <acl/libacl.h>
#include <functional>
#include <sys/acl.h>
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

// Gives a file or folder an ACL from its short text form
// ("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::r-x"); false where its file system
// keeps none.
bool setAcl(const fs::path& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t acl = ::acl_from_text(text);
    if (!acl)
        return false;
    const bool set = ::acl_set_file(path.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return set;
}

// Whether a file has ACL entries beyond its mode.
bool hasAclEntries(const fs::path& path) {
    return ::acl_extended_file(path.c_str()) == 1;
}

struct TrustCase {
    const char* name;
    const char* path;  // below the table's folder, or absolute
    const char* named; // the place the refusal names, below the table's folder; null: used
    bool acl = false;  // made with an ACL: skipped where the file system has none
    bool root = true;  // made with chown: as root only
};

// Who plays the table and who else may write. As root, a made-up player and
// nobody, with files given to each with chown. As a normal user, the test's
// own user, who can make only files of its own and give other users write
// to them in ACL entries: a user and a group that are neither its own.
struct TablePeople {
    uid_t player, other;
    gid_t otherGroup;
};

TablePeople tablePeople() {
    if (asRoot())
        return {tablePlayer, otherUser, otherGroup};
    const uid_t me = ::geteuid();
    return {me, me == otherUser ? tablePlayer + 1 : otherUser,
            ::getegid() == otherGroup ? gid_t(tablePlayer + 1) : otherGroup};
}

// The places a normal user can make: own/ is the player's, with files and
// folders whose ACLs give write to another user, a shared group, the
// player, or to another user beyond what the mask allows.
void arrangeOwn(const fs::path& root, const TablePeople& people) {
    const uid_t player = people.player;
    const gid_t group = asRoot() ? gid_t(player) : ::getegid();
    const std::string other = std::to_string(people.other);
    const std::string otherGroup = std::to_string(people.otherGroup);
    auto made = [&](const fs::path& path, bool isFolder) {
        if (isFolder)
            fs::create_directories(path);
        else
            std::ofstream(path) << "#!/bin/sh\n";
        own(path, player, group, 0755);
    };
    made(root / "own", true);
    made(root / "own/game", false);
    made(root / "own/acl-other", false);
    setAcl(root / "own/acl-other", ("u::rwx,u:" + other + ":rw-,g::r-x,m::rwx,o::r-x").c_str());
    made(root / "acl-folder", true);
    setAcl(root / "acl-folder", ("u::rwx,u:" + other + ":rwx,g::r-x,m::rwx,o::r-x").c_str());
    made(root / "acl-folder/game", false);
    made(root / "acl-group", true);
    setAcl(root / "acl-group", ("u::rwx,g::r-x,g:" + otherGroup + ":rwx,m::rwx,o::r-x").c_str());
    made(root / "acl-group/game", false);
    made(root / "own/acl-player", false);
    setAcl(root / "own/acl-player",
           ("u::rwx,u:" + std::to_string(player) + ":rwx,g::r-x,m::rwx,o::r-x").c_str());
    made(root / "own/acl-masked", false);
    setAcl(root / "own/acl-masked", ("u::rwx,u:" + other + ":rwx,g::r-x,m::r-x,o::r-x").c_str());
}

// The places only root can make: group/ a 2775 folder of root's shared
// with nogroup, sticky/ the same with the sticky bit, open/ a 0777 folder
// of root's, theirs/ another user's folder.
void arrangeShared(const fs::path& root) {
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
    // The player's engine, which the group may rewrite in place.
    file(root / "sticky/group-writable", tablePlayer);
    own(root / "sticky/group-writable", tablePlayer, otherGroup, 0775);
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
    void filesToAskAboutThatOthersPutThereAreNotRead();
    void aNativeProgramOthersCanChangeDoesNotStart();
    void aPrefixOthersCanChangeIsNotUsed();
    void theSamePlacesKeptByThePlayerWork();
    void filesTheLauncherMakesAreThePlayersAlone_data();
    void filesTheLauncherMakesAreThePlayersAlone();
    void aReplacedFileLosesOthersWrite();
    void anEngineFindsNothingOthersPutBesideIt();
    void anotherUsersResponseFileIsLeftToThem_data();
    void anotherUsersResponseFileIsLeftToThem();
    void aResponseFileOnlyItsOwnerMayReplaceIsNamed();
    void anotherUsersModemConfigurationIsRefused();
};

void OtherUsersTest::whatOthersCanChangeIsNotUsed_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("acl");
    QTest::addColumn<bool>("root");
    const std::vector<TrustCase> cases = {
        {"the player's own folder", "own/game", nullptr, false, false},
        {"nothing there yet, in the player's own folder", "own/missing", nullptr, false, false},
        {"root's /usr/bin", "/usr/bin/env", nullptr, false, false},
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
        {"a sticky group folder, the player's file the group may write", "sticky/group-writable",
         "sticky/group-writable"},
        {"an ACL lets another user write the file", "own/acl-other", "own/acl-other", true, false},
        {"an ACL lets another user write a folder on the way", "acl-folder/game", "acl-folder",
         true, false},
        {"an ACL lets a shared group write a folder on the way", "acl-group/game", "acl-group",
         true, false},
        {"an ACL lets the player write", "own/acl-player", nullptr, true, false},
        {"an ACL's mask keeps another user from writing", "own/acl-masked", nullptr, true, false},
    };
    for (const TrustCase& c : cases)
        QTest::newRow(c.name) << c.path << (c.named ? c.named : "") << c.acl << c.root;
    for (const char* place : {"/usr/games", "/opt"})
        if (fs::exists(place))
            QTest::newRow(qPrintable(QString("root's ") + place)) << place << "" << false << false;
}

void OtherUsersTest::whatOthersCanChangeIsNotUsed() {
    QFETCH(QString, path);
    QFETCH(QString, named);
    QFETCH(bool, acl);
    QFETCH(bool, root);
    if (root && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    QTemporaryDir dir;
    const fs::path top = fs::canonical(dir.path().toStdString());
    const TablePeople people = tablePeople();
    arrangeOwn(top, people);
    if (asRoot())
        arrangeShared(top);
    if (QTest::currentTestFailed())
        return;
    if (acl && !hasAclEntries(top / "own/acl-other"))
        QSKIP("this file system keeps no ACLs");
    const fs::path place =
        path.startsWith('/') ? fs::path(path.toStdString()) : top / path.toStdString();
    const auto open = platform::openToOtherUsers(place, people.player);
    if (named.isEmpty()) {
        QVERIFY2(!open, open ? open->text().c_str() : "");
        return;
    }
    QVERIFY(open);
    QCOMPARE(open->place, top / named.toStdString());
    const QString text = QString::fromStdString(open->text());
    QVERIFY2(text.startsWith(QString::fromStdString((top / named.toStdString()).string()) +
                             " can be changed by another user: "),
             qPrintable(text));
    // It says what to do.
    QVERIFY2(text.contains("folder of your own"), qPrintable(text));
    if (acl)
        QVERIFY2(text.contains("(an ACL entry)"), qPrintable(text));
    if (named == "group")
        QVERIFY2(text.contains("chmod +t " + QString::fromStdString((top / "group").string())),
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
struct SharedProgram : RecordingProgram {
    fs::path shared = drives.root() / "srv games";

    // Drive C in a group folder, 2775 (or 3775 with the sticky bit).
    explicit SharedProgram(bool sticky) {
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

void OtherUsersTest::filesToAskAboutThatOthersPutThereAreNotRead() {
    // The list of files a start put off asking about, made another user's:
    // not read (no question of their files), said, and left as it is.
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    RecordingProgram program;
    program.locateRecordingDoom();
    const fs::path kept = program.drives.prefix() / FilesToAskFileName;
    std::ofstream(kept) << "[ask]\r\nfile=/srv/theirs/EVIL.WAD\r\n";
    own(kept, otherUser, otherGroup, 0644);
    const std::string before = readAll(kept);
    QString prompt;
    const QPointer<QTimer> answering = answerNextPrompt("Doom", false, &prompt);
    program.ProgramUnderTest::start();
    program.window->start(std::nullopt, {});
    QTRY_VERIFY(failureMessage());
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("does not read the files to ask about again"),
             qPrintable(failureMessage()->text()));
    QTest::qWait(200);
    QCOMPARE(prompt, QString());
    delete answering.data();
    QCOMPARE(readAll(kept), before);
}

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
    click(setup->findChild<QPushButton*>(ui::setup::WriteAndExit));
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("does not write its location file"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(readAll(program.shared / "BoltRig.cfg"), before);
    QVERIFY(program.window->isVisible());
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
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
    for (const QString& words : {QString("Cannot start Doom with C:\\DOOM\\engine: "),
                                 QString::fromStdString((program.shared / "DOOM").string()) +
                                     " can be changed by another user: it belongs to user 65534",
                                 QString("folder of your own")})
        QVERIFY2(text.contains(words), qPrintable(text));
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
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

void OtherUsersTest::filesTheLauncherMakesAreThePlayersAlone_data() {
    // A group folder, sticky and setgid as the README advises, where the
    // files made get the shared group: under the common umask 002, and
    // under a default ACL that gives another user write.
    QTest::addColumn<bool>("defaultAcl");
    QTest::newRow("umask 002 in a setgid group folder") << false;
    QTest::newRow("a default ACL that lets another user write") << true;
}

void OtherUsersTest::filesTheLauncherMakesAreThePlayersAlone() {
    QFETCH(bool, defaultAcl);
    if (!asRoot())
        QSKIP("the group folder is made with chown, as root");
    SharedProgram program(true);
    const fs::path locations = program.shared / "BoltRig.cfg";
    const fs::path response = program.shared / "DOOM/Bolt_Rig.cfg";
    if (defaultAcl) {
        for (const fs::path& folder : {program.shared, program.shared / "DOOM"})
            if (!setAcl(folder, "u::rwx,u:65534:rwx,g::rwx,m::rwx,o::r-x", ACL_TYPE_DEFAULT))
                QSKIP("this file system keeps no ACLs");
    }
    const std::string lines = readAll(locations);
    fs::remove(locations);
    const mode_t umaskBefore = ::umask(002);
    auto closedToOthers = [&](const fs::path& file) {
        const struct stat st = [&] {
            struct stat s {};
            ::lstat(file.c_str(), &s);
            return s;
        }();
        QVERIFY2(S_ISREG(st.st_mode), file.c_str());
        QVERIFY2((st.st_mode & 07777 & ~0644) == 0, qPrintable(QString::number(st.st_mode, 8)));
        QVERIFY2(!hasAclEntries(file), file.c_str());
        QVERIFY2(!platform::openToOtherUsers(file), file.c_str());
    };

    // The location file made at start, then read back as the player's.
    program.start();
    QCOMPARE(visibleFailureMessages(), 0);
    closedToOthers(locations);
    AppState state;
    QCOMPARE(ReadLocationFile(state, program.host), std::string());
    closeFailureMessages();

    // The response file made when the dialog opens, and replaced by a launch.
    std::ofstream(locations, std::ios::binary | std::ios::trunc) << lines;
    program.start();
    program.launchDoom();
    ::umask(umaskBefore);
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    closedToOthers(response);
    closedToOthers(locations);
}

void OtherUsersTest::aReplacedFileLosesOthersWrite() {
    if (!asRoot())
        QSKIP("the group folder is made with chown, as root");
    SharedProgram program(true);
    const fs::path response = program.shared / "DOOM/Bolt_Rig.cfg";
    std::ofstream(response) << "old\r\n";
    own(response, ::geteuid(), otherGroup, 0664);
    program.start();
    program.launchDoom();
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    struct stat st {};
    QVERIFY(::lstat(response.c_str(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0644));
    QCOMPARE(st.st_gid, otherGroup);
    QVERIFY(readAll(response).find("-skill") != std::string::npos);
}

void OtherUsersTest::anEngineFindsNothingOthersPutBesideIt() {
    // The game's folder is sticky and the group's: others cannot replace
    // the player's files there, but can put theirs beside them, such as an
    // IWAD whose name comes first in byte order.
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    SharedProgram program(true);
    const fs::path game = program.shared / "DOOM";
    own(game, 0, otherGroup, 03775);
    std::ofstream(game / "doom.wad") << "IWAD";
    std::ofstream(game / "DOOM.WAD") << "IWAD";
    own(game / "DOOM.WAD", otherUser, otherGroup, 0644);
    std::ofstream(game / "NERVE.WAD") << "PWAD";
    own(game / "NERVE.WAD", otherUser, otherGroup, 0644);

    program.start();
    program.launchDoom();
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    // The player's IWAD, through a link in a folder of the launcher's own,
    // so that nothing else of that folder is read; and a folder of the
    // launcher's own to start in.
    const fs::path link = program.host.keptIwad(game / "doom.wad");
    QCOMPARE(recordedArguments(program.record).mid(0, 2),
             QStringList({"-iwad", QString::fromStdString(link.string())}));
    QCOMPARE(fs::read_symlink(link), game / "doom.wad");
    QVERIFY(!platform::othersMayAddTo(link.parent_path(), ::geteuid()));
    const fs::path own = program.host.keptResponseFile(game / "Bolt_Rig.cfg").parent_path();
    QCOMPARE(recordedLines(program.record)[0], "cwd=" + QString::fromStdString(own.string()));
    struct stat st {};
    QVERIFY(::lstat(own.c_str(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));

    // Without the player's own, the other user's IWAD is not taken: the one
    // in the player's IWAD folder is, further on.
    fs::remove(game / "doom.wad");
    fs::remove(program.record);
    closeFailureMessages();
    program.launchDoom();
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    QCOMPARE(recordedArguments(program.record).value(1),
             QString::fromStdString((program.drives.iwads() / "DOOM.WAD").string()));
}

void OtherUsersTest::anotherUsersResponseFileIsLeftToThem_data() {
    QTest::addColumn<QString>("theirs");
    QTest::newRow("in its place") << "Bolt_Rig.cfg";
    // The game's folder is a DOS folder: the launch's file is whatever
    // file there has its name, letter case aside.
    QTest::newRow("its name in lower case") << "bolt_rig.cfg";
}

void OtherUsersTest::anotherUsersResponseFileIsLeftToThem() {
    // An engine never reads the response file: one another user put in
    // its place first stays theirs, and the engine gets its switches.
    QFETCH(QString, theirs);
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    SharedProgram program(true);
    const fs::path game = program.shared / "DOOM";
    const fs::path their = game / theirs.toStdString();
    own(game, 0, otherGroup, 03775);
    std::ofstream(their) << "theirs\r\n";
    own(their, otherUser, otherGroup, 0644);
    program.start();
    program.launchDoom({ui::pickOf(ui::launch::Skill, "Ultra-Violence")});
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    QVERIFY(recordedArguments(program.record).join(' ').contains("-skill 4"));
    QCOMPARE(readAll(their), std::string("theirs\r\n"));
    struct stat st {};
    QVERIFY(::lstat(their.c_str(), &st) == 0);
    QCOMPARE(st.st_uid, otherUser);
    QVERIFY(!fs::exists(game / "Bolt_Rig.cfg") || theirs == "Bolt_Rig.cfg");
    QVERIFY2(readAll(program.host.keptResponseFile(their)).find("-skill 4") != std::string::npos,
             "the kept response file");
}

void OtherUsersTest::aResponseFileOnlyItsOwnerMayReplaceIsNamed() {
    // A DOS game reads its response file in its folder. In a sticky folder
    // only the file's owner may replace it; the message says whose it is.
    // The player here is a user of their own (the file system's user id),
    // the file another's.
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    QTemporaryDir dir;
    const fs::path root = fs::canonical(dir.path().toStdString());
    ::chmod(root.c_str(), 0755);
    folder(root / "GAMES", 0, 0, 01777);
    const fs::path place = root / "GAMES/Bolt_Rig.cfg";
    std::ofstream(place) << "theirs\r\n";
    own(place, otherUser + 1, otherUser + 1, 0644);
    QString message;
    {
        Unprivileged player;
        message =
            failureOf([&] { platform::replaceFile(place, "C:\\GAMES\\Bolt_Rig.cfg", "mine\r\n"); });
    }
    for (const QString& words :
         {QString("Cannot write C:\\GAMES\\Bolt_Rig.cfg"),
          QString("belongs to user %1").arg(otherUser + 1), QString("Ask them to remove it")})
        QVERIFY2(message.contains(words), qPrintable(message));
    QCOMPARE(readAll(place), std::string("theirs\r\n"));
    QCOMPARE(std::distance(fs::directory_iterator(root / "GAMES"), fs::directory_iterator()), 1);
}

void OtherUsersTest::anotherUsersModemConfigurationIsRefused() {
    // The serial driver reads MODEM.CFG from the game's folder, and in
    // DOSBox any file of that name, letter case aside, may be the one read.
    if (!asRoot())
        QSKIP("another user's files are made with chown, as root");
    TestDrives drives;
    drives.put("GAMES/DOOM/DOOM.EXE", "MZ a DOS game");
    drives.put("GAMES/DOOM/SERSETUP.EXE", "MZ the serial driver");
    const fs::path theirs = drives.put("GAMES/DOOM/modem.cfg", "ATDT5551234\r\n");
    own(theirs, otherUser, otherGroup, 0644);
    drives.put("BoltRig.cfg",
               "C:\\GAMES\\DOOM\\DOOM.EXE\r\n \r\n \r\n \r\nC:\\GAMES\\DOOM\r\n \r\n "
               "\r\n \r\n");
    platform::Host host(drives.map());
    AppState state;
    QCOMPARE(ReadLocationFile(state, host), std::string());
    state.ModemPortArg = 2;
    state.DialArg = {DialMode::Answer, {}};
    const QString message = failureOf([&] {
        planLaunch(GameId::Doom, {"Modem", "", "", "", "", ""}, state, host);
    });
    for (const QString& words :
         {QString::fromStdString(theirs.string()) + " there belongs to user 65534",
          QString("MODEM.CFG"), QString("folder of your own")})
        QVERIFY2(message.contains(words), qPrintable(message));

    // The player's own file of that name is theirs to keep, as always.
    own(theirs, ::geteuid(), ::getegid(), 0644);
    QCOMPARE(failureOf([&] {
                 planLaunch(GameId::Doom, {"Modem", "", "", "", "", ""}, state, host);
             }),
             QString());
}

QTEST_MAIN(OtherUsersTest)
#include "tst_otherusers.moc"
