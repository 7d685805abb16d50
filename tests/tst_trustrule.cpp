// What other users plant decides nothing and reaches no game, and nothing
// the player keeps is lost: one row per way in, each made for real. Another
// user's files are made with chown as root (those rows skip as a normal
// user); the rows that need no other user id (a link of the player's own,
// an ACL entry that lets another user write, the launcher's own files) run
// as anyone, so a run as a normal user catches a broken rule too.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/LastLaunch.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "plan/LaunchPlanner.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "state/LocationFile.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/RecordingProgram.h"
#include "support/Unprivileged.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QProcess>
#include <QtTest>

#include <acl/libacl.h>
#include <csignal>
#include <functional>
#include <sstream>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

constexpr uid_t otherUser = 65534; // "nobody", whose own group is nogroup
constexpr gid_t otherGroup = 65534;

void own(const fs::path& path, uid_t user, gid_t group, mode_t mode) {
    QVERIFY2(::lchown(path.c_str(), user, group) == 0, path.c_str());
    if (!fs::is_symlink(path))
        QVERIFY2(::chmod(path.c_str(), mode) == 0, path.c_str());
}

// A file or link of the other user's, as they would make it.
void theirs(const fs::path& path) {
    own(path, otherUser, otherGroup, 0644);
}

// Lets another user write a file or folder through an ACL entry: no root
// needed, the player owns it. False where the file system keeps no ACLs.
bool letOthersWrite(const fs::path& path) {
    // Another user than the one the tests run as, whoever that is.
    const uid_t other = ::geteuid() == otherUser ? otherUser - 1 : otherUser;
    const std::string text = "u::rwx,u:" + std::to_string(other) + ":rwx,g::r-x,m::rwx,o::r-x";
    acl_t acl = ::acl_from_text(text.c_str());
    const bool set = acl && ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    if (acl)
        ::acl_free(acl);
    return set;
}

const std::string precious = "the player's own, not to be written over\n";

// The program with drive C in a folder of the row's making: the player's
// own (0755), or a group's that others may add to (root's and nogroup's,
// 2775, with the sticky bit or without). Doom is located in C:\DOOM as a
// DOS game (DOOM.EXE) or as a recording native engine (engine).
struct Game : RecordingProgram {
    enum class Folder { Own, Group, StickyGroup };
    fs::path drive = drives.root() / "srv games";
    fs::path folder = drive / "DOOM";
    // A file of the player's outside the game's folders, for links to aim at.
    fs::path mine = drives.root() / "mine.txt";

    Game(Folder kind, bool dos) {
        fs::create_directories(folder);
        fs::remove(drives.prefix() / "dosdevices/c:");
        fs::create_directory_symlink(drive, drives.prefix() / "dosdevices/c:");
        std::ofstream(mine) << precious;
        if (dos) {
            put("DOOM/DOOM.EXE", "MZ a DOS game");
            put("DOOM/SERSETUP.EXE", "MZ the serial driver");
            locateDoomIn("DOOM", "DOOM.EXE");
        } else {
            fs::copy_file(drives.putRecorder("../recorder"), folder / "engine");
            locateDoomIn("DOOM", "engine");
        }
        fs::rename(drives.driveC() / "BoltRig.cfg", drive / "BoltRig.cfg");
        if (kind != Folder::Own)
            for (const fs::path& shared : {drive, folder})
                own(shared, 0, otherGroup, kind == Folder::StickyGroup ? 03775 : 02775);
    }

    fs::path put(const std::string& relative, const std::string& content) const {
        const fs::path file = drive / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    LaunchDialog* openDoom() {
        start();
        return open(Qt::Key_F1, GameId::Doom);
    }
    ExtrasDialog* extras(LaunchDialog* d) {
        click(d->findChild<QPushButton*>(ui::launch::Extras));
        return window->launchForms().extras(GameId::Doom).get();
    }
    // Opens Doom, picks Normal and a demo in Extras, and launches.
    void launchWithDemo(const QString& use, const QString& name) {
        LaunchDialog* d = openDoom();
        QVERIFY(d);
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        ExtrasDialog* e = extras(d);
        QVERIFY(e);
        pick(e->findChild<QComboBox*>(ui::extras::Demo), use);
        type(e->findChild<QComboBox*>(ui::extras::DemoName), name);
        click(e->findChild<QPushButton*>(ui::extras::GoBack));
        click(d->findChild<QPushButton*>(ui::launch::Launch));
    }
    void launch(LaunchDialog* d) {
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        click(d->findChild<QPushButton*>(ui::launch::Launch));
    }
    // Remembers Doom's Files in Extras, as an earlier run left them.
    void rememberFiles(const std::vector<std::string>& files) {
        std::string text = "[doom]\r\n";
        for (const std::string& file : files)
            text += "file=" + file + "\r\n";
        std::ofstream(drives.prefix() / ExtrasFileName, std::ios::binary) << text;
    }
};

// The one message a refused launch shows: it holds every text of words,
// and nothing was started.
void refusedSaying(Game& game, const QStringList& words) {
    QTRY_VERIFY(failureMessage());
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(text));
    QCOMPARE(game.host.programsStarted(), 0);
}

QString shownPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// A save of Doom as the game writes it: description, version, skill,
// episode, map, then the game's state.
std::string save(const std::string& description) {
    std::string bytes = description;
    bytes.resize(24, '\0');
    std::string version = "version 109";
    version.resize(16, '\0');
    return bytes + version + char(2) + char(1) + char(3) + std::string(100, '\x55');
}

// The entries of Extras' Files as the list shows them.
QStringList filesShown(ExtrasDialog* e) {
    QStringList shown;
    for (int i = 0; i < e->files()->count(); ++i)
        shown << e->files()->item(i)->text();
    return shown;
}

// ---- the rows -------------------------------------------------------------

void linkAtDosDemo(bool dangling) {
    Game game(Game::Folder::StickyGroup, true);
    const fs::path aim = dangling ? game.drives.root() / "made-by-them.lmp" : game.mine;
    const fs::path link = game.folder / "demo1.lmp";
    fs::create_symlink(aim, link);
    theirs(link);
    game.launchWithDemo("Record", "DEMO1");
    refusedSaying(game, {"Cannot record the demo DEMO1", shownPath(link), "a link of user 65534",
                         "Others may add files to", "folder of your own"});
    QCOMPARE(readAll(game.mine), precious);
    QVERIFY(!pathExists(aim) || aim == game.mine);
}

void linkAtNativeDemo(bool dangling) {
    // The player's own folder, and a link there of anyone's: the engine
    // would write through it.
    Game game(Game::Folder::Own, false);
    const fs::path aim = dangling ? game.drives.root() / "elsewhere.lmp" : game.mine;
    fs::create_symlink(aim, game.folder / "DEMO1.lmp");
    game.launchWithDemo("Record", "DEMO1");
    refusedSaying(game, {"Cannot record the demo DEMO1", shownPath(game.folder / "DEMO1.lmp"),
                         "that is a link"});
    QCOMPARE(readAll(game.mine), precious);
    QVERIFY(!pathExists(game.drives.root() / "elsewhere.lmp"));
}

void anotherUsersSaveSlot() {
    // A DOS game writes and reads any slot from its own menu: another
    // user's save in one stops every launch of it, and is listed as theirs.
    Game game(Game::Folder::StickyGroup, true);
    theirs(game.put("DOOM/doomsav2.dsg", save("THEIR TRAP")));
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    ExtrasDialog* e = game.extras(d);
    QVERIFY(e);
    auto* saves = e->findChild<QComboBox*>(ui::extras::SavedGame);
    QCOMPARE(saves->itemText(1), "2: THEIR TRAP (E1M3, Hurt me plenty) (another user's)");
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    refusedSaying(game, {shownPath(game.folder / "doomsav2.dsg"), "belongs to user 65534",
                         "Others may add files to"});
}

void anotherUsersSaveSlotFolder() {
    // Hexen keeps its saves in HEXNDATA: a link there of another user's.
    Game game(Game::Folder::StickyGroup, true);
    game.put("BoltRig.cfg", " \r\n \r\n \r\nC:\\DOOM\\DOOM.EXE\r\n \r\n \r\n \r\nC:\\DOOM\r\n");
    const fs::path link = game.folder / "HEXNDATA";
    fs::create_directory_symlink(game.drives.root(), link);
    theirs(link);
    game.start();
    LaunchDialog* d = game.open(Qt::Key_F4, GameId::Hexen);
    QVERIFY(d);
    game.launch(d);
    refusedSaying(game, {shownPath(link), "a link of user 65534"});
}

void filesReplacedInAGroupFolder() {
    // A group folder without the sticky bit: the group may replace what is
    // in it, so the player's own files there are already at risk; once
    // another user has replaced them, they are theirs.
    Game game(Game::Folder::Own, false);
    const fs::path mods = game.drive / "MODS";
    const fs::path wad = game.put("MODS/my.wad", wads::pwadOf({"MAP01"}));
    const fs::path patch = game.put("MODS/fix.deh", "Patch File for DeHackEd v3.0\n");
    own(mods, 0, otherGroup, 02775);
    game.rememberFiles({"C:\\MODS\\my.wad", "C:\\MODS\\fix.deh"});
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    ExtrasDialog* e = game.extras(d);
    QVERIFY(e);
    QCOMPARE(filesShown(e),
             QStringList({"my.wad (others can change it)", "fix.deh (others can change it)"}));
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    refusedSaying(game, {"C:\\MODS\\my.wad, one of the Files in Extras",
                         "another user could change", shownPath(mods)});
    closeFailureMessages();

    // Replaced by the other user, as the group may.
    for (const fs::path& file : {wad, patch}) {
        fs::remove(file);
        std::ofstream(file) << "PWAD of theirs";
        theirs(file);
    }
    e->load();
    QCOMPARE(filesShown(e), QStringList({"my.wad (another user's)", "fix.deh (another user's)"}));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    refusedSaying(game, {"C:\\MODS\\my.wad", "belongs to user 65534"});
}

void filesOthersMayWriteByAcl() {
    // The player's own WAD, which an ACL entry lets another user rewrite.
    Game game(Game::Folder::Own, false);
    const fs::path wad = game.put("MODS/acl.wad", wads::pwadOf({"MAP01"}));
    if (!letOthersWrite(wad))
        QSKIP("this file system keeps no ACLs");
    game.rememberFiles({"C:\\MODS\\acl.wad"});
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    ExtrasDialog* e = game.extras(d);
    QCOMPARE(filesShown(e), QStringList({"acl.wad (others can change it)"}));
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    refusedSaying(game, {"C:\\MODS\\acl.wad", "(an ACL entry)"});
}

void aCaseTwinOfAGoneFile() {
    // In a sticky folder the player's vm.wad is gone and another user made
    // VM.WAD: it is not the player's file, and is not loaded.
    Game game(Game::Folder::Own, false);
    const fs::path mods = game.drive / "MODS";
    game.put("MODS/keep.wad", wads::pwadOf({"MAP01"}));
    own(mods, 0, otherGroup, 03775);
    theirs(game.put("MODS/VM.WAD", wads::pwadOf({"MAP01"})));
    game.rememberFiles({"C:\\MODS\\vm.wad", "C:\\MODS\\keep.wad"});
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("have gone: C:\\MODS\\vm.wad"),
             qPrintable(failureMessage()->text()));
    closeFailureMessages();
    ExtrasDialog* e = game.extras(d);
    QCOMPARE(filesShown(e), QStringList({"vm.wad (gone)", "keep.wad"}));
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    game.waitForStart();
    const QString arguments = game.argumentsSeen().join(' ');
    QVERIFY2(arguments.contains(shownPath(mods / "keep.wad")), qPrintable(arguments));
    QVERIFY2(!arguments.contains("VM.WAD", Qt::CaseInsensitive), qPrintable(arguments));
}

// An engine under strace, with the player's IWAD in a sticky group folder
// beside files of another user's that the engine would read beside it.
void engineReadsNothingBesideTheIwad(const char* engine, const char* script, const char* extra,
                                     const QString& playing,
                                     const std::vector<std::string>& planted) {
    if (!pathExists(engine) || !pathExists(freedoomFolder / "freedoom2.wad"))
        QSKIP("needs the engine and Freedoom");
    if (QStandardPaths::findExecutable("strace").isEmpty())
        QSKIP("needs strace");
    Game game(Game::Folder::Own, false);
    const fs::path iwads = game.drive / "IWADS";
    fs::create_directories(iwads);
    fs::copy_file(freedoomFolder / "freedoom2.wad", iwads / "doom2.wad");
    for (const std::string& name : planted)
        theirs(game.put("IWADS/" + name, wads::pwadOf({"MAP01", "THINGS"})));
    own(iwads, 0, otherGroup, 03775);
    qputenv("DOOMWADDIR", QByteArray::fromStdString(iwads.string()));
    const fs::path trace = game.drives.root() / "trace.txt";
    const EngineUnderTest running(
        game.drives, "E",
        QString("strace -f -e trace=open,openat -o '%1' %2").arg(shownPath(trace), engine), extra,
        script);
    game.locate(GameId::Doom2, "ENGINES\\E", script);
    fs::rename(game.drives.driveC() / "BoltRig.cfg", game.drive / "BoltRig.cfg");
    fs::create_directories(game.drive / "ENGINES");
    fs::rename(game.drives.driveC() / "ENGINES/E", game.drive / "ENGINES/E");
    game.start();
    LaunchDialog* d = game.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    game.launch(d);
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    const QString link = shownPath(game.host.keptIwad(iwads / "doom2.wad"));
    // It loads the IWAD through the link, and goes on to its level.
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("adding " + link) &&
                                  running.output().contains(playing),
                              qPrintable(running.output()), 60000);
    QTest::qWait(1000);
    // The engine itself is ended, not only strace, which would leave it running.
    const QString tracer = QString::fromStdString(readAll(running.pid)).trimmed();
    // strace's own child, by its process id: the kernel lists each task's children.
    std::istringstream children(
        readAll("/proc/" + tracer.toStdString() + "/task/" + tracer.toStdString() + "/children"));
    for (pid_t child = 0; children >> child;)
        ::kill(child, SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(readAll(trace).find("+++ ") != std::string::npos, 20000);
    const QString opened = QString::fromStdString(readAll(trace));
    QVERIFY2(opened.contains(link), qPrintable(running.output()));
    // Nothing of the shared folder is opened by its own name.
    QStringList inShared;
    for (const QString& line : opened.split('\n'))
        if (line.contains(shownPath(iwads) + "/"))
            inShared << line;
    QVERIFY2(inShared.isEmpty(), qPrintable(inShared.join('\n')));
    qputenv("DOOMWADDIR", QByteArray::fromStdString(game.drives.iwads().string()));
}

void modemConfigurationMadeBetweenPlanAndWrite() {
    // The player reads "start it first"; meanwhile another user makes
    // modem.cfg. Pressing OK stops the launch with the same message.
    Game game(Game::Folder::StickyGroup, true);
    AppState state;
    QCOMPARE(ReadLocationFile(state, game.host), std::string());
    state.ModemPortArg = 2;
    state.DialArg = {DialMode::Answer, {}};
    const platform::LaunchPlan plan =
        planLaunch(GameId::Doom, {"Modem", "", "", "", "", ""}, state, game.host);
    QVERIFY(plan.newFile);
    theirs(game.put("DOOM/modem.cfg", "ATDT their number\r\n"));
    const QString message = failureOf([&] { game.host.carryOut(plan); });
    for (const QString& words : {shownPath(game.folder / "modem.cfg"),
                                 QString("belongs to user 65534"), QString("MODEM.CFG")})
        QVERIFY2(message.contains(words), qPrintable(message));
    QCOMPARE(game.host.programsStarted(), 0);
    QCOMPARE(readAll(game.folder / "modem.cfg"), std::string("ATDT their number\r\n"));
}

// extras.ini of about size bytes, the player's, holding Doom II's Files.
std::string extrasOfSize(const fs::path& place, size_t size) {
    std::string text = "# What Bolt Rig's Extras dialogs hold, a section a game.\r\n[doom2]\r\n";
    for (int i = 0; text.size() < size; ++i)
        text += "file=C:\\MODS\\A LONG FOLDER NAME OF A MOD COLLECTION\\MAP PACK NUMBER " +
                std::to_string(i) + ".WAD\r\n";
    text.resize(size - 2);
    text += "\r\n";
    std::ofstream(place, std::ios::binary) << text;
    return text;
}

void extrasAtItsCap() {
    Game game(Game::Folder::Own, false);
    game.put("MODS/ONE.WAD", wads::pwadOf({"MAP01"}));
    const fs::path place = game.drives.prefix() / ExtrasFileName;
    const std::string kept = extrasOfSize(place, 1024 * 1024 - 20);
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    QVERIFY(!failureMessage());
    ExtrasDialog* e = game.extras(d);
    e->addFile("C:\\MODS\\ONE.WAD");
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("Nothing was changed"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(e->files()->count(), 0); // not added
    QCOMPARE(readAll(place), kept);
}

void extrasPastItsCap() {
    // As an earlier version wrote it: never read, never written over.
    Game game(Game::Folder::Own, false);
    game.put("MODS/ONE.WAD", wads::pwadOf({"MAP01"}));
    const fs::path place = game.drives.prefix() / ExtrasFileName;
    const std::string kept = extrasOfSize(place, 1024 * 1024 + 4096);
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("larger than"),
             qPrintable(failureMessage()->text()));
    closeFailureMessages();
    ExtrasDialog* e = game.extras(d);
    e->addFile("C:\\MODS\\ONE.WAD");
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("leaves it as it is"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(readAll(place), kept);
    // Not through the command line either.
    closeFailureMessages();
    QByteArrayList files{QByteArray::fromStdString((game.drive / "MODS/ONE.WAD").string())};
    game.window->addFiles(GameId::Doom2, files);
    QVERIFY(failureMessage());
    QCOMPARE(readAll(place), kept);
}

void lastLaunchWithAHugeTypedText() {
    Game game(Game::Folder::Own, false);
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    d->findChild<QComboBox*>(ui::launch::Skill)->lineEdit()->setText(QString(20000, 'x'));
    game.launch(d);
    if (QMessageBox* asked = messageNamed("unlistedText"))
        QTest::mouseClick(asked->button(QMessageBox::Ok), Qt::LeftButton);
    game.waitForStart();
    const std::optional<LastLaunch> last = readLastLaunch(GameId::Doom, game.host);
    QVERIFY(last);
    QCOMPARE(last->boxes[1], std::string(255, 'x'));
    QVERIFY(fs::file_size(game.drives.prefix() / LastLaunchFileName) < 4096);
}

void aLeftoverOfAKilledWrite() {
    // A write killed before its rename left its new file; the next write
    // removes it. A leftover of a process that runs, or another user's, stays.
    Game game(Game::Folder::Own, false);
    game.put("MODS/ONE.WAD", wads::pwadOf({"MAP01"}));
    const fs::path prefix = game.drives.prefix();
    QProcess gone;
    gone.start("true", QStringList());
    QVERIFY(gone.waitForStarted());
    const std::string dead = std::to_string(gone.processId());
    QVERIFY(gone.waitForFinished());
    const fs::path leftover = prefix / (".extras.ini.new-" + dead + "-5-0");
    const fs::path running = prefix / ".extras.ini.new-1-5-0";
    std::ofstream(leftover) << std::string(160000, 'x');
    std::ofstream(running) << "init's";
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    game.extras(d)->addFile("C:\\MODS\\ONE.WAD");
    QVERIFY(!failureMessage());
    QVERIFY(!pathExists(leftover));
    QVERIFY(pathExists(running));
    QVERIFY(readAll(prefix / ExtrasFileName).find("ONE.WAD") != std::string::npos);
}

// The real program, started in folder with arguments, until its Extras
// file holds needle (or ten seconds pass); what the file then holds.
std::string programKeeps(const Game& game, const fs::path& folder, QStringList arguments,
                         const std::string& needle) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BOLTRIG_PREFIX", shownPath(game.drives.prefix()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(shownPath(folder));
    // The program itself, or a shell that starts it.
    if (arguments.first() == "sh")
        program.start(arguments.takeFirst(), arguments);
    else
        program.start(QStringLiteral(BOLTRIG_PROGRAM), arguments);
    const fs::path place = game.drives.prefix() / ExtrasFileName;
    QElapsedTimer waited;
    waited.start();
    while (readAll(place).find(needle) == std::string::npos && waited.elapsed() < 10000 &&
           program.state() != QProcess::NotRunning)
        QTest::qWait(50);
    program.kill();
    program.waitForFinished();
    return readAll(place);
}

void aFileNamedAsAToolkitOption() {
    // A shell's *.wad hands these over as they are: they are files.
    Game game(Game::Folder::Own, false);
    const fs::path mods = game.drive / "MODS";
    game.put("MODS/-stylesheet=x.wad", wads::pwadOf({"MAP01"}));
    game.put("MODS/-platformpluginpath=y.wad", wads::pwadOf({"MAP02"}));
    const std::string kept = programKeeps(
        game, mods, {"--game", "doom2", "-stylesheet=x.wad", "-platformpluginpath=y.wad"}, "y.wad");
    QVERIFY2(kept.find("file=C:\\MODS\\-stylesheet=x.wad\r\n") != std::string::npos, kept.c_str());
    QVERIFY2(kept.find("file=C:\\MODS\\-platformpluginpath=y.wad\r\n") != std::string::npos,
             kept.c_str());
}

void aNameThatIsNoUtf8() {
    // Its bytes are kept from the command line to the engine.
    Game game(Game::Folder::Own, false);
    const std::string name = "caf\xe9.wad";
    game.put("MODS/" + name, wads::pwadOf({"MAP01"}));
    // Through a shell, which hands the program the name's own bytes.
    const std::string kept = programKeeps(
        game, game.drive / "MODS",
        {"sh", "-c", "exec \"$0\" --game doom \"$(printf 'caf\\351.wad')\"", BOLTRIG_PROGRAM},
        "caf");
    QVERIFY2(kept.find("file=C:\\MODS\\" + name + "\r\n") != std::string::npos,
             platform::Failure::printable(kept).c_str());
    game.start();
    LaunchDialog* d = game.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(game.state.extrasOf(GameId::Doom).Files,
             std::vector<std::string>{"C:\\MODS\\" + name});
    game.launch(d);
    game.waitForStart();
    QVERIFY(readAll(game.record).find("arg=" + (game.drive / "MODS" / name).string() + "\n") !=
            std::string::npos);
}

void aBackslashInAName() {
    Game game(Game::Folder::Own, false);
    game.put("MODS/back\\slash.wad", wads::pwadOf({"MAP01"}));
    game.start();
    QByteArrayList files{QByteArray::fromStdString((game.drive / "MODS/back\\slash.wad").string())};
    game.window->addFiles(GameId::Doom, files);
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("backslash") &&
                 failureMessage()->text().contains("Nothing was added"),
             qPrintable(failureMessage()->text()));
    QVERIFY(game.state.extrasOf(GameId::Doom).Files.empty());
}

void anotherUsersDemo() {
    // In a DOS game's folder that others may add to: not listed, and not
    // played when its name is typed.
    Game game(Game::Folder::StickyGroup, true);
    theirs(game.put("DOOM/THEIRS.LMP", "demo"));
    game.put("DOOM/MINE.LMP", "demo");
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    ExtrasDialog* e = game.extras(d);
    pick(e->findChild<QComboBox*>(ui::extras::Demo), "Play Back");
    auto* names = e->findChild<QComboBox*>(ui::extras::DemoName);
    QCOMPARE(names->count(), 1);
    QCOMPARE(names->itemText(0), "MINE");
    type(names, "THEIRS");
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    refusedSaying(game, {"plays no demo that another user could change",
                         shownPath(game.folder / "THEIRS.LMP")});
}

void aDemoOthersMayRewrite() {
    // The player's own demo, which an ACL entry lets another user rewrite.
    Game game(Game::Folder::Own, false);
    const fs::path demo = game.put("DOOM/DEMO2.lmp", "demo");
    if (!letOthersWrite(demo))
        QSKIP("this file system keeps no ACLs");
    game.launchWithDemo("Play Back", "DEMO2");
    refusedSaying(
        game, {"plays no demo that another user could change", shownPath(demo), "(an ACL entry)"});
}

void aSaveOthersMayRewrite() {
    // A native engine's save in the player's data folder, which an ACL
    // entry lets another user rewrite: listed as such, refused when picked.
    Game game(Game::Folder::Own, false);
    fs::rename(game.folder / "engine", game.folder / "chocolate-doom");
    game.locateDoomIn("DOOM", "chocolate-doom");
    fs::rename(game.drives.driveC() / "BoltRig.cfg", game.drive / "BoltRig.cfg");
    const fs::path saves = game.drives.root() / "data/chocolate-doom/savegames/doom.wad";
    fs::create_directories(saves);
    std::ofstream(saves / "doomsav0.dsg", std::ios::binary) << save("SHARED SAVE");
    if (!letOthersWrite(saves / "doomsav0.dsg"))
        QSKIP("this file system keeps no ACLs");
    LaunchDialog* d = game.openDoom();
    QVERIFY(d);
    ExtrasDialog* e = game.extras(d);
    auto* box = e->findChild<QComboBox*>(ui::extras::SavedGame);
    const QString entry = "0: SHARED SAVE (E1M3, Hurt me plenty) (others can change it)";
    pick(box, entry);
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    game.launch(d);
    refusedSaying(game, {"loads no saved game that another user could change",
                         shownPath(saves / "doomsav0.dsg")});
}

struct Row {
    const char* name;
    bool needsRoot; // makes another user's files with chown
    std::function<void()> run;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"a link at a DOS game's demo", true, [] { linkAtDosDemo(false); }},
        {"a dangling link at a DOS game's demo", true, [] { linkAtDosDemo(true); }},
        {"a link at a native engine's demo", false, [] { linkAtNativeDemo(false); }},
        {"a dangling link at a native engine's demo", false, [] { linkAtNativeDemo(true); }},
        {"another user's save slot in a DOS game's folder", true, anotherUsersSaveSlot},
        {"another user's link in the place of Hexen's save folder", true,
         anotherUsersSaveSlotFolder},
        {"a Files WAD and patch replaced in a group folder", true, filesReplacedInAGroupFolder},
        {"a Files WAD another user may write by an ACL entry", false, filesOthersMayWriteByAcl},
        {"a case twin of a gone Files entry", true, aCaseTwinOfAGoneFile},
        {"an IWAD beside another user's NERVE.WAD: Crispy Doom reads nothing else", true,
         [] {
             engineReadsNothingBesideTheIwad("/usr/games/crispy-doom", "crispy-doom", "-nogui",
                                             "P_SetupLevel: MAP01", {"NERVE.WAD", "doom2.gwa"});
         }},
        {"an IWAD beside another user's doom2.gwa: DSDA-Doom reads nothing else", true,
         [] {
             engineReadsNothingBesideTheIwad("/usr/games/dsda-doom", "dsda-doom", "", "adding",
                                             {"doom2.gwa", "NERVE.WAD"});
         }},
        {"MODEM.CFG made between the plan and its write", true,
         modemConfigurationMadeBetweenPlanAndWrite},
        {"extras.ini at its cap", false, extrasAtItsCap},
        {"extras.ini past its cap", false, extrasPastItsCap},
        {"last-launch.ini with 20,000 letters typed in a box", false, lastLaunchWithAHugeTypedText},
        {"a leftover of a killed write", false, aLeftoverOfAKilledWrite},
        {"files named as toolkit options on the command line", false, aFileNamedAsAToolkitOption},
        {"a name that is no UTF-8", false, aNameThatIsNoUtf8},
        {"a backslash in a name", false, aBackslashInAName},
        {"another user's demo in a DOS game's folder", true, anotherUsersDemo},
        {"a demo another user may write by an ACL entry", false, aDemoOthersMayRewrite},
        {"a saved game another user may write by an ACL entry", false, aSaveOthersMayRewrite},
    };
    return all;
}

} // namespace

class TrustRuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { runEnginesUnder(home_.path()); }
    void cleanup() { closeFailureMessages(); }
    void nothingOfTheirsIsUsedAndNothingOfThePlayersLost_data();
    void nothingOfTheirsIsUsedAndNothingOfThePlayersLost();

private:
    QTemporaryDir home_;
};

void TrustRuleTest::nothingOfTheirsIsUsedAndNothingOfThePlayersLost_data() {
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < rows().size(); ++i)
        QTest::newRow(rows()[i].name) << int(i);
}

void TrustRuleTest::nothingOfTheirsIsUsedAndNothingOfThePlayersLost() {
    QFETCH(int, row);
    if (rows()[size_t(row)].needsRoot && !asRoot())
        QSKIP("another user's files are made with chown, as root");
    rows()[size_t(row)].run();
}

QTEST_MAIN(TrustRuleTest)
#include "tst_trustrule.moc"
