// Folders that others may write: what another user (or an accident) leaves
// at the places the launcher writes (a game's response file, the location
// file), against what the launcher does there: writes, replaces, or refuses
// with a message. Nothing elsewhere changes and nothing blocks. Then the
// private folder for per-launch files, used only when it is the player's own.

#include "app/MainWindow.h"
#include "launch/LaunchDialog.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ReadOnlyPath.h"
#include "support/RecordingProgram.h"
#include "support/Unprivileged.h"
#include "support/WidgetNames.h"

#include <QCryptographicHash>
#include <QtTest>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

constexpr uid_t otherUser = 65534; // "nobody"
constexpr gid_t otherGroup = 65534;

struct stat lstatOf(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Every entry below a folder: its kind, mode, owner and a checksum of its content.
std::map<std::string, std::string> checksums(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const struct stat st = lstatOf(entry.path());
        std::string line = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
                           std::to_string(st.st_gid);
        if (S_ISREG(st.st_mode))
            line += " " + QCryptographicHash::hash(QByteArray::fromStdString(readAll(entry.path())),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .toStdString();
        else if (S_ISLNK(st.st_mode))
            line += " -> " + fs::read_symlink(entry.path()).string();
        out[entry.path().string()] = line;
    }
    return out;
}

// Doom located as a recording engine; a folder "elsewhere", outside every
// drive, holds the player's precious file and a file of another user.
struct Program : RecordingProgram {
    fs::path elsewhere = drives.root() / "elsewhere";
    fs::path precious = elsewhere / "precious.txt";
    fs::path foreign = elsewhere / "theirs.txt";

    Program() {
        drives.putRecorder("GAMES/DOOM/engine");
        fs::create_directories(elsewhere);
        std::ofstream(precious) << "the player's precious file\r\n";
        fs::permissions(precious, fs::perms(0640));
        std::ofstream(foreign) << "another user's file\r\n";
        if (asRoot())
            QVERIFY(::chown(foreign.c_str(), otherUser, otherGroup) == 0);
    }
};

enum class Where { ResponseFile, LocationFile };

fs::path placeOf(Program& p, Where where) {
    return where == Where::ResponseFile ? p.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg"
                                        : p.drives.driveC() / "BoltRig.cfg";
}

// What the launcher must have written at the place.
std::string expectedContent(Where where) {
    if (where == Where::ResponseFile)
        return responseOf({"", " -warp 1 3", " -skill 3"});
    return "C:\\doom\\doom.exe\r\nC:\\doom2\\doom2.exe\r\nC:\\heretic\\heretic.exe\r\n"
           "C:\\hexen\\hexen.exe\r\nC:\\doom\r\nC:\\doom2\r\nC:\\heretic\r\nC:\\hexen\r\n";
}

// Launches Doom from its dialog, or writes the location file from Setup,
// as a player does.
void act(Program& p, Where where) {
    if (where == Where::ResponseFile) {
        p.locateDoomIn("GAMES\\DOOM", "engine");
        p.start();
        p.press(Qt::Key_F1);
        LaunchDialog* d = p.dialog(GameId::Doom);
        if (!d)
            return; // refused on opening
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        pick(d->findChild<QComboBox*>(ui::launch::Warp), "E1M3");
        pick(d->findChild<QComboBox*>(ui::launch::Skill), "Hurt me plenty");
        click(d->findChild<QPushButton*>(ui::launch::Launch));
    } else {
        p.start();
        // What the place holds may not be a location file: that is said at start.
        closeFailureMessages();
        p.press(Qt::Key_F8);
        SetupDialog* setup = p.window->setupForms().setup().get();
        QVERIFY(setup);
        click(setup->findChild<QPushButton*>(ui::setup::WriteAndExit));
    }
}

enum class Outcome {
    Written,       // the place is a regular file holding what was written
    WrittenAfresh, // the same, as a new file of the player's: 0666 less the umask
    WrittenThere   // the place is still the player's link; the file it leads to was written
};

struct PlaceCase {
    const char* name;
    bool needsRoot; // another user's file or link is made with chown
    std::function<void(Program&, const fs::path& place)> arrange;
    Outcome outcome;
    const char* refusal; // words of the message when the launcher refuses, else null
    // Another user's file or link is at the place: an engine, which never
    // reads the response file, is given its switches from a file kept in
    // the launcher's own folder, and theirs stays as it is.
    bool theirs;
};

const std::vector<PlaceCase>& placeCases() {
    static const std::vector<PlaceCase> all = {
        {"nothing there", false, [](Program&, const fs::path&) {}, Outcome::Written, nullptr,
         false},
        {"a regular file of mode 0664 in another group", false,
         [](Program&, const fs::path& place) {
             fs::create_directories(place.parent_path());
             std::ofstream(place) << "old\r\n";
             ::chmod(place.c_str(), 0664);
             if (asRoot())
                 QVERIFY(::chown(place.c_str(), uid_t(-1), otherGroup) == 0);
         },
         Outcome::Written, nullptr, false},
        {"a file of another user's, mode 0666", true,
         [](Program&, const fs::path& place) {
             fs::create_directories(place.parent_path());
             std::ofstream(place) << "theirs\r\n";
             QVERIFY(::chown(place.c_str(), otherUser, otherGroup) == 0);
             ::chmod(place.c_str(), 0666);
         },
         Outcome::WrittenAfresh, nullptr, true},
        {"the player's link to the player's file", false,
         [](Program& p, const fs::path& place) {
             fs::create_directories(place.parent_path());
             fs::create_symlink(p.precious, place);
         },
         Outcome::WrittenThere, nullptr, false},
        {"another user's link to the player's file", true,
         [](Program& p, const fs::path& place) {
             fs::create_directories(place.parent_path());
             fs::create_symlink(p.precious, place);
             QVERIFY(::lchown(place.c_str(), otherUser, otherGroup) == 0);
         },
         Outcome::Written, nullptr, true},
        {"the player's link to another user's file", true,
         [](Program& p, const fs::path& place) {
             fs::create_directories(place.parent_path());
             fs::create_symlink(p.foreign, place);
         },
         Outcome::Written, nullptr, false},
        {"a dangling link", false,
         [](Program& p, const fs::path& place) {
             fs::create_directories(place.parent_path());
             fs::create_symlink(p.elsewhere / "not-yet.txt", place);
         },
         Outcome::Written, nullptr, false},
        {"a named pipe", false,
         [](Program&, const fs::path& place) {
             fs::create_directories(place.parent_path());
             QVERIFY(::mkfifo(place.c_str(), 0666) == 0);
         },
         Outcome::Written, "named pipe (FIFO)", false},
        {"a folder", false, [](Program&, const fs::path& place) { fs::create_directories(place); },
         Outcome::Written, "a folder", false},
    };
    return all;
}

} // namespace

class FilePlacesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void placesAreWrittenReplacedOrRefused_data();
    void placesAreWrittenReplacedOrRefused();
    void privateFolderIsThePlayersOwn_data();
    void privateFolderIsThePlayersOwn();
    void aLaunchWithoutAPrivateFolderStartsNothing();
    void privateFilesAreThePlayersAlone();
};

void FilePlacesTest::placesAreWrittenReplacedOrRefused_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("where");
    for (size_t i = 0; i < placeCases().size(); ++i) {
        const QByteArray name(placeCases()[i].name);
        QTest::newRow("response file, " + name) << int(i) << int(Where::ResponseFile);
        QTest::newRow("location file, " + name) << int(i) << int(Where::LocationFile);
    }
}

void FilePlacesTest::placesAreWrittenReplacedOrRefused() {
    QFETCH(int, index);
    QFETCH(int, where);
    const PlaceCase& c = placeCases()[size_t(index)];
    if (c.needsRoot && !asRoot())
        QSKIP("another user's link can only be made as root");
    const Where at = Where(where);
    Program program;
    const fs::path place = placeOf(program, at);
    c.arrange(program, place);
    if (QTest::currentTestFailed())
        return;
    const struct stat before = lstatOf(place);
    const auto elsewhere = checksums(program.elsewhere);

    // Nothing may block: a test that blocked would never get past here.
    act(program, at);
    if (QTest::currentTestFailed())
        return;

    // Nothing elsewhere changed, but the file the player's own link leads to.
    auto changed = checksums(program.elsewhere);
    auto unchanged = elsewhere;
    if (c.outcome == Outcome::WrittenThere) {
        changed.erase(program.precious.string());
        unchanged.erase(program.precious.string());
    }
    QCOMPARE(changed, unchanged);
    QVERIFY(program.window->isVisible() || at == Where::LocationFile);
    if (c.refusal) {
        QVERIFY(failureMessage());
        bool named = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                named = named || (box->text().contains(c.refusal) &&
                                  box->text().contains(at == Where::ResponseFile
                                                           ? "C:\\GAMES\\DOOM\\Bolt_Rig.cfg"
                                                           : "C:\\BoltRig.cfg"));
        QVERIFY2(named, qPrintable(failureMessage()->text()));
        // Left as it was; for a game, without the notice that sends the player to Setup.
        QCOMPARE(lstatOf(place).st_mode, before.st_mode);
        if (at == Where::ResponseFile) {
            QVERIFY(!program.window->notFoundNotice().isLoaded());
            QVERIFY(!program.dialog(GameId::Doom));
        }
        QCOMPARE(program.host.programsStarted(), 0); // nothing was started
        return;
    }

    const struct stat after = lstatOf(place);
    if (c.theirs && at == Where::ResponseFile) {
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readAll(program.host.keptResponseFile(place)), expectedContent(at));
    } else if (c.outcome == Outcome::WrittenThere) {
        QVERIFY(S_ISLNK(after.st_mode));
        QCOMPARE(fs::read_symlink(place), program.precious);
        QCOMPARE(readAll(program.precious), expectedContent(at));
        QCOMPARE(lstatOf(program.precious).st_mode & 07777, mode_t(0640));
    } else {
        QVERIFY2(S_ISREG(after.st_mode), "the place is not a regular file");
        QCOMPARE(readAll(place), expectedContent(at));
        QCOMPARE(after.st_uid, ::geteuid());
        if (c.outcome == Outcome::WrittenAfresh) {
            // Nothing of another user's file is kept: not its mode, not its group.
            const mode_t mask = ::umask(022);
            ::umask(mask);
            QCOMPARE(after.st_mode & 07777, mode_t(0644 & ~mask));
            QVERIFY(after.st_gid != otherGroup);
        } else if (S_ISREG(before.st_mode)) {
            // A replaced file keeps its permission bits, less any write bit
            // for others, and its group.
            QCOMPARE(after.st_mode & 07777, before.st_mode & 07755);
            QCOMPARE(after.st_gid, before.st_gid);
        }
    }
    QVERIFY(!pathExists(program.elsewhere / "not-yet.txt"));
    if (at == Where::ResponseFile) {
        QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
        QCOMPARE(recordedArguments(program.record),
                 engineArguments(program.drives.iwads() / "DOOM.WAD", {" -warp 1 3", " -skill 3"}));
    }
    // Nothing is left beside the place.
    for (const auto& entry : fs::directory_iterator(place.parent_path()))
        QVERIFY2(entry.path().filename().string().find(".new-") == std::string::npos &&
                     entry.path().filename().string().find(".probe-") == std::string::npos,
                 entry.path().c_str());
}

namespace {

// One arrangement of $XDG_RUNTIME_DIR and the prefix, and where the private
// folder must then be: "runtime", "prefix" or "refused".
struct FolderCase {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& runtime, const fs::path& prefix)> arrange;
    const char* expected;
};

const std::vector<FolderCase>& folderCases() {
    static const std::vector<FolderCase> all = {
        {"the player's own, 0700", false,
         [](const fs::path& runtime, const fs::path&) { ::chmod(runtime.c_str(), 0700); },
         "runtime"},
        {"boltrig in it already, 0700", false,
         [](const fs::path& runtime, const fs::path&) {
             ::mkdir((runtime / "boltrig").c_str(), 0700);
         },
         "runtime"},
        {"open to everyone (0777), as /tmp", false,
         [](const fs::path& runtime, const fs::path&) { ::chmod(runtime.c_str(), 0777); },
         "prefix"},
        {"boltrig in it made first by someone, 0777", false,
         [](const fs::path& runtime, const fs::path&) {
             ::mkdir((runtime / "boltrig").c_str(), 0700);
             ::chmod((runtime / "boltrig").c_str(), 0777);
         },
         "prefix"},
        {"another user's, as after su", true,
         [](const fs::path& runtime, const fs::path&) {
             QVERIFY(::chown(runtime.c_str(), otherUser, otherGroup) == 0);
         },
         "prefix"},
        {"boltrig in it another user's", true,
         [](const fs::path& runtime, const fs::path&) {
             ::mkdir((runtime / "boltrig").c_str(), 0700);
             QVERIFY(::chown((runtime / "boltrig").c_str(), otherUser, otherGroup) == 0);
         },
         "prefix"},
        {"boltrig in it a link to a folder of the player's", false,
         [](const fs::path& runtime, const fs::path& prefix) {
             fs::create_directories(prefix / "elsewhere");
             fs::create_directory_symlink(prefix / "elsewhere", runtime / "boltrig");
         },
         "prefix"},
        {"one the player cannot create in", false,
         [](const fs::path&, const fs::path&) {}, // made read-only below
         "prefix"},
        {"not set", false, [](const fs::path&, const fs::path&) { qunsetenv("XDG_RUNTIME_DIR"); },
         "prefix"},
        {"the player's own, in a folder others may replace it in, as the prefix", false,
         [](const fs::path& runtime, const fs::path&) {
             ::chmod(runtime.parent_path().c_str(), 0777);
         },
         "refused"},
        {"open to everyone, and the prefix too", false,
         [](const fs::path& runtime, const fs::path& prefix) {
             ::chmod(runtime.c_str(), 0777);
             ::chmod(prefix.c_str(), 0777);
         },
         "refused"},
    };
    return all;
}

} // namespace

void FilePlacesTest::privateFolderIsThePlayersOwn_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < folderCases().size(); ++i)
        QTest::newRow(folderCases()[i].name) << int(i);
}

void FilePlacesTest::privateFolderIsThePlayersOwn() {
    QFETCH(int, index);
    const FolderCase& c = folderCases()[size_t(index)];
    if (c.needsRoot && !asRoot())
        QSKIP("another user's folder can only be made as root");
    TestDrives drives;
    const fs::path runtime = drives.root() / "runtime";
    const fs::path prefix = drives.prefix();
    ::chmod(runtime.c_str(), 0700);
    ::chmod(prefix.c_str(), 0755);
    c.arrange(runtime, prefix);
    std::optional<ReadOnlyPath> readOnly;
    if (QByteArray(c.name) == "one the player cannot create in") {
        readOnly.emplace(runtime);
        if (!readOnly->active())
            QSKIP("this machine cannot make a folder read-only");
    }
    const auto before = checksums(drives.root());
    platform::Host host(drives.map());

    const QString expected = c.expected;
    if (expected == "refused") {
        const QString message = failureOf([&] { host.privateFolder(); });
        QVERIFY2(message.contains(QString::fromStdString(runtime.string())) &&
                     message.contains(QString::fromStdString(prefix.string())),
                 qPrintable(message));
        QVERIFY2(message.contains("other users"), qPrintable(message));
        QCOMPARE(checksums(drives.root()), before);
        return;
    }
    const fs::path folder = host.privateFolder();
    QCOMPARE(folder, expected == "runtime" ? runtime / "boltrig" : prefix / "run");
    const struct stat st = lstatOf(folder);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(st.st_mode & 0077, mode_t(0));
    // Whatever was refused was left as it was.
    for (const auto& [path, line] : before)
        QCOMPARE(checksums(drives.root())[path], line);
}

namespace {

// Doom located as a DOS game, and a "dosbox" on the PATH that records how
// it was started, as the engine stand-in does.
struct DosProgram : ProgramUnderTest {
    fs::path record = drives.root() / "dosbox.txt";
    QByteArray oldPath = qgetenv("PATH");

    DosProgram() {
        qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string()));
        drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
        locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
        const fs::path bin = drives.root() / "bin";
        fs::create_directories(bin);
        fs::rename(drives.putRecorder("../bin-source/dosbox"), bin / "dosbox");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    }
    ~DosProgram() { qputenv("PATH", oldPath); }

    void startAndLaunchDoom() {
        start();
        launchDoom();
    }
};

} // namespace

void FilePlacesTest::aLaunchWithoutAPrivateFolderStartsNothing() {
    DosProgram program;
    // Both candidates are open to others: the runtime folder, and the
    // prefix's own "run" folder (a prefix open to others would not be used
    // at all, drive map and all).
    ::chmod((program.drives.root() / "runtime").c_str(), 0777);
    fs::create_directories(program.drives.prefix() / "run");
    ::chmod((program.drives.prefix() / "run").c_str(), 0777);
    program.startAndLaunchDoom();
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("private folder"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.host.programsStarted(), 0); // nothing was started
    QVERIFY(program.window->isVisible());
}

void FilePlacesTest::privateFilesAreThePlayersAlone() {
    DosProgram program;
    program.startAndLaunchDoom();
    QVERIFY(!failureMessage());
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const QStringList arguments = recordedArguments(program.record);
    QCOMPARE(arguments.mid(0, 2), (QStringList{"-userconf", "-conf"}));
    const fs::path configuration = arguments.value(2).toStdString();
    QCOMPARE(configuration.parent_path(), program.drives.root() / "runtime/boltrig");
    const struct stat st = lstatOf(configuration);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_uid, ::geteuid());
    QVERIFY(readAll(configuration).find("C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg") !=
            std::string::npos);
}

QTEST_MAIN(FilePlacesTest)
#include "tst_fileplaces.moc"
