// One running copy: the real program started twice over one prefix, as the
// desktop entry's actions start it. The second start hands its request to
// the first and exits; a copy that was killed leaves a socket that does not
// stop the next start; launchers with prefixes of their own run side by side.

#include "app/ProgramOptions.h"
#include "kept/Library.h"
#include "kept/Presets.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/RunningCopy.h"
#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QProcess>
#include <QtTest>

#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A prefix with Doom and Doom II located in folders of their own. Opening
// a game's dialog creates its response file there, which tells from the
// outside which dialog a running copy opened.
struct Prefix {
    TestDrives drives;

    Prefix() {
        drives.put("BoltRig.cfg",
                   "C:\\A\\A.EXE\r\nC:\\B\\B.EXE\r\n \r\n \r\nC:\\A\r\nC:\\B\r\n \r\n \r\n");
        fs::create_directories(drives.driveC() / "A");
        fs::create_directories(drives.driveC() / "B");
    }
    fs::path socket() const {
        return platform::runningCopySocket(drives.root() / "runtime/boltrig", drives.prefix());
    }
    bool opened(const char* folder) const {
        return pathExists(drives.driveC() / folder / "Bolt_Rig.cfg");
    }
    std::unique_ptr<QProcess> start(const QStringList& arguments) const {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
        environment.insert("XDG_RUNTIME_DIR",
                           QString::fromStdString((drives.root() / "runtime").string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(BOLTRIG_PROGRAM), arguments);
        return program;
    }
};

void stop(QProcess& program) {
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
}

} // namespace

class RunningCopyTest : public QObject {
    Q_OBJECT
private slots:
    void aSecondStartHandsItsGameToTheFirst();
    void aStartWithMoreFilesThanARequestHoldsSaysSo();
    void aKilledCopyDoesNotStopTheNextStart();
    void prefixesOfTheirOwnRunSideBySide();
    void slowAndSilentStartsHoldUpNoOne();
    void requestsNameTheGame_data();
    void requestsNameTheGame();
    void requestsCarryFilesWhole();
    void filesNamedByLaterStartsJoinTheGamesList();
    void aSecondStartHandsItsPresetToTheFirst();
    void aSecondStartHandsItsLibraryFolderToTheFirst();
};

void RunningCopyTest::aSecondStartHandsItsGameToTheFirst() {
    Prefix prefix;
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);
    QVERIFY(!prefix.opened("A") && !prefix.opened("B"));

    for (const char* game : {"doom2", "doom"}) {
        const auto second = prefix.start({"--game", game});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
    }
    // The first copy opened the first game asked for, and runs on. The
    // other waits until the player leaves that dialog, which keeps its
    // choices (MainWindowTest tells the rest).
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("B"), 10000);
    QVERIFY(!prefix.opened("A"));
    QCOMPARE(first->state(), QProcess::Running);
    // A start with no game only brings the window forward.
    const auto plain = prefix.start({});
    QVERIFY(plain->waitForFinished(10000));
    QCOMPARE(plain->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void RunningCopyTest::aStartWithMoreFilesThanARequestHoldsSaysSo() {
    // 2,000 files of a long folder's: more than one request holds. The
    // start says so, and the copy that runs is not told it is silent.
    Prefix prefix;
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);
    QStringList files;
    for (int i = 0; i < 2000; ++i)
        files << QStringLiteral("/home/player/a folder of mods with a long name/mod%1.wad").arg(i);
    const auto second = prefix.start(QStringList{"--game", "doom"} + files);
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 1);
    const QString said = QString::fromLocal8Bit(second->readAllStandardError());
    QVERIFY2(said.contains("Bolt Rig is running already, and a start hands it 64 KiB of file "
                           "names at most: the 2000 files named are more.") &&
                 !said.contains("does not answer"),
             qPrintable(said));
    // The copy that runs took nothing and runs on; a request that fits is
    // taken as before.
    QVERIFY(!prefix.opened("A"));
    QCOMPARE(first->state(), QProcess::Running);
    const auto fitting = prefix.start({"--game", "doom"});
    QVERIFY(fitting->waitForFinished(10000));
    QCOMPARE(fitting->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("A"), 10000);
    stop(*first);
}

void RunningCopyTest::aSecondStartHandsItsPresetToTheFirst() {
    // --preset names Doom II's preset: the running copy opens Doom II's
    // dialog (whose response file tells it), filled from the preset, which
    // is in force there now (extras.ini says so). The later start ends at once.
    Prefix prefix;
    platform::Host host{prefix.drives.map()};
    Preset preset;
    preset.name = "Mod \"two\" $HOME";
    preset.game = GameId::Doom2;
    preset.boxes = {"Normal", "Nightmare", "", "", "", ""};
    savePreset(preset, host);
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);
    const auto second = prefix.start({"--preset", QString::fromStdString(preset.name)});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("B"), 10000);
    QVERIFY(!prefix.opened("A"));
    QTRY_VERIFY(readAll(prefix.drives.prefix() / "extras.ini").find("preset=" + preset.name) !=
                std::string::npos);
    // A name it has not: told, status 2, nothing handed over.
    const auto unknown = prefix.start({"--print-plan", "--preset", "Nothing"});
    QVERIFY(unknown->waitForFinished(10000));
    QCOMPARE(unknown->exitCode(), 2);
    QVERIFY(unknown->readAllStandardError().contains("no preset named \"Nothing\""));
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void RunningCopyTest::aKilledCopyDoesNotStopTheNextStart() {
    Prefix prefix;
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);
    first->kill();
    first->waitForFinished();
    QVERIFY(pathExists(prefix.socket())); // left behind

    const auto next = prefix.start({"--game", "doom"});
    QVERIFY(next->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("A"), 10000);
    QCOMPARE(next->state(), QProcess::Running);
    // And it takes the requests of later starts: a later start hands its
    // game over and ends (Doom II's dialog then waits for Doom's to close).
    const auto later = prefix.start({"--game", "doom2"});
    QVERIFY(later->waitForFinished(10000));
    QCOMPARE(later->exitCode(), 0);
    QCOMPARE(next->state(), QProcess::Running);
    stop(*next);
}

void RunningCopyTest::prefixesOfTheirOwnRunSideBySide() {
    Prefix one, two;
    const auto first = one.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(one.socket()), 10000);
    const auto second = two.start({"--game", "doom"});
    QVERIFY(second->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(two.opened("A"), 10000);
    QCOMPARE(second->state(), QProcess::Running);
    QVERIFY(!one.opened("A"));
    stop(*first);
    stop(*second);
}

namespace {

// A client of the running copy's socket that the test drives byte by byte.
struct RawClient {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    explicit RawClient(const fs::path& socket) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        QVERIFY(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    }
    ~RawClient() { close(); }
    void send(const char* bytes) const { ::send(fd, bytes, std::strlen(bytes), MSG_NOSIGNAL); }
    void close() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Whether the copy has hung up on this client.
    bool hungUp() const {
        char c = 0;
        return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
    }
};

} // namespace

void RunningCopyTest::slowAndSilentStartsHoldUpNoOne() {
    Prefix prefix;
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);

    // Five starts that never say a word, one that sends a byte at a time,
    // and one that gives up before its request is whole.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 5; ++i)
        silent.push_back(std::make_unique<RawClient>(prefix.socket()));
    RawClient trickling(prefix.socket());
    trickling.send("o");
    {
        RawClient givingUp(prefix.socket());
        givingUp.send("open doom");
    }

    // A real second start is handed over all the same, well within the
    // time it waits for an answer.
    const auto second = prefix.start({"--game", "doom2"});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("B"), 5000);
    trickling.send("p");

    // The slow ones are dropped when their time is up; the one that gave up
    // is never carried out.
    QTRY_VERIFY_WITH_TIMEOUT(trickling.hungUp(), 5000);
    for (const auto& client : silent)
        QVERIFY(client->hungUp());
    QVERIFY(!prefix.opened("A"));
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void RunningCopyTest::requestsNameTheGame_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("game"); // -1: none
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("no game") << QByteArray("open") << -1 << QByteArray();
    QTest::newRow("doom") << QByteArray("open doom") << int(GameId::Doom) << QByteArray();
    QTest::newRow("hexen") << QByteArray("open hexen") << int(GameId::Hexen) << QByteArray();
    QTest::newRow("unknown") << QByteArray("open quake") << -1 << QByteArray();
    QTest::newRow("anything else") << QByteArray("rm -rf") << -1 << QByteArray();
    QTest::newRow("a game and the desktop's token")
        << QByteArray("open doom2 token kwin-1234_TIME99") << int(GameId::Doom2)
        << QByteArray("kwin-1234_TIME99");
    QTest::newRow("no game, a token") << QByteArray("open token abc") << -1 << QByteArray("abc");
    QTest::newRow("a token without its word") << QByteArray("open doom abc") << -1 << QByteArray();
}

void RunningCopyTest::requestsNameTheGame() {
    QFETCH(QByteArray, request);
    QFETCH(int, game);
    QFETCH(QByteArray, token);
    const auto asked = requestedGame(request);
    QCOMPARE(asked ? int(*asked) : -1, game);
    QCOMPARE(requestedToken(request), token);
    if (asked)
        QCOMPARE(runningCopyRequest(asked, token), request);
    // A start sends only what a token may be, and none other is taken.
    QCOMPARE(requestedToken("open doom token \x01"), QByteArray());
    QCOMPARE(runningCopyRequest(GameId::Doom, "a b"), QByteArray("open doom"));
    QCOMPARE(runningCopyRequest(std::nullopt, QByteArray(300, 'x')), QByteArray("open"));
}

void RunningCopyTest::requestsCarryFilesWhole() {
    // Paths with spaces, percent signs and what a shell would make of them
    // come back as they were, each one word of the request.
    // A name that is no UTF-8 keeps its bytes.
    const QByteArrayList files{"/home/player/My Wads/a b.wad", "/tmp/100%/x;y\n.deh",
                               QString::fromUtf8("/jeux/\u00e9t\u00e9.wad").toUtf8(),
                               "/wads/caf\xe9.wad"};
    const QByteArray request = runningCopyRequest(GameId::Doom2, "kwin-1_TIME2", files);
    QVERIFY(!request.contains('\n'));
    QCOMPARE(requestedGame(request), std::optional<GameId>(GameId::Doom2));
    QCOMPARE(requestedFiles(request), files);
    QCOMPARE(requestedToken(request), QByteArray("kwin-1_TIME2"));
    QCOMPARE(requestedFiles(runningCopyRequest(std::nullopt, {}, files)), files);
    QCOMPARE(requestedGame(runningCopyRequest(std::nullopt, {}, files)), std::nullopt);
    // The library, with folders to add, is neither a game nor a preset.
    const QByteArray library =
        runningCopyRequest(std::nullopt, "kwin-1_TIME2", files, {}, false, true);
    QVERIFY(requestedLibrary(library));
    QCOMPARE(requestedFiles(library), files);
    QCOMPARE(requestedGame(library), std::nullopt);
    QVERIFY(!requestedPreset(library));
    QVERIFY(!requestedLibrary(request));
    // A preset's name, whatever it holds, comes back whole, with the files.
    for (const std::string& name :
         {std::string("Eviternity"), std::string("file"), std::string("a \"b\" $c token %d é")}) {
        for (const bool play : {false, true}) {
            const QByteArray asked =
                runningCopyRequest(std::nullopt, "kwin-1_TIME2", files, name, play);
            QVERIFY(!asked.contains('\n'));
            const auto preset = requestedPreset(asked);
            QVERIFY(preset);
            QCOMPARE(preset->name, name);
            QCOMPARE(preset->play, play);
            QCOMPARE(requestedGame(asked), std::nullopt);
            QCOMPARE(requestedFiles(asked), files);
            QCOMPARE(requestedToken(asked), QByteArray("kwin-1_TIME2"));
        }
    }
    QVERIFY(!requestedPreset(request));
    QVERIFY(!requestedPreset("open preset"));
    // A request whose words after its files are not files names none.
    QCOMPARE(requestedFiles("open doom file a other b"), QByteArrayList());
    QCOMPARE(requestedFiles("rm file a"), QByteArrayList());
}

void RunningCopyTest::filesNamedByLaterStartsJoinTheGamesList() {
    Prefix prefix;
    const fs::path mods = prefix.drives.driveC() / "MY MODS";
    prefix.drives.put("MY MODS/a.wad", wads::pwadOf({"MAP01"}));
    prefix.drives.put("MY MODS/b.wad", wads::pwadOf({"MAP02"}));
    prefix.drives.put("MY MODS/notes.txt", "not a WAD");
    const fs::path extras = prefix.drives.prefix() / "extras.ini";
    const std::string doom2List = "[doom2]\r\nfile=C:\\MY MODS\\a.wad\r\n"
                                  "file=C:\\MY MODS\\b.wad\r\n";

    const auto first =
        prefix.start({"--game", "doom2", QString::fromStdString((mods / "a.wad").string()),
                      QString::fromStdString((mods / "b.wad").string())});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(prefix.opened("B"), 10000);
    QVERIFY2(readAll(extras).find(doom2List) != std::string::npos, readAll(extras).c_str());

    // A later start from the file manager: no game, a file already in the
    // list (its MAPxx maps make it Doom II's), named relative to where that
    // start runs. The list stays one, without a duplicate.
    {
        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BOLTRIG_PREFIX",
                           QString::fromStdString(prefix.drives.prefix().string()));
        environment.insert("XDG_RUNTIME_DIR",
                           QString::fromStdString((prefix.drives.root() / "runtime").string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        later.setProcessEnvironment(environment);
        later.setWorkingDirectory(QString::fromStdString(mods.string()));
        later.start(QStringLiteral(BOLTRIG_PROGRAM), {"b.wad"});
        QVERIFY(later.waitForFinished(10000));
        QCOMPARE(later.exitCode(), 0);
    }
    // The copy that runs answered: it took the request and kept one list.
    QTest::qWait(500);
    const QString kept = QString::fromStdString(readAll(extras));
    QVERIFY2(kept.contains(QString::fromStdString(doom2List)), qPrintable(kept));
    QCOMPARE(kept.count("b.wad"), 1);

    // A file that is none: nothing is added, to any game.
    const auto third =
        prefix.start({"--game", "doom", QString::fromStdString((mods / "notes.txt").string())});
    QVERIFY(third->waitForFinished(10000));
    QCOMPARE(third->exitCode(), 0);
    QTest::qWait(500);
    QVERIFY2(readAll(extras).find("[doom]") == std::string::npos, readAll(extras).c_str());
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

void RunningCopyTest::aSecondStartHandsItsLibraryFolderToTheFirst() {
    // boltrig --library FOLDER while a copy runs: that copy opens its
    // Library and reads the folder into it.
    Prefix prefix;
    prefix.drives.put("MODS/ROOM.WAD", wads::pwadOf({"MAP01", "THINGS"}));
    const auto first = prefix.start({});
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(prefix.socket()), 10000);
    const auto second = prefix.start(
        {"--library", QString::fromStdString((prefix.drives.driveC() / "MODS").string())});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    // Read while the other copy may be writing: a moment busy is asked again.
    auto rows = [&] {
        try {
            return libraryRows(prefix.drives.prefix()).size();
        } catch (const platform::Failure&) {
            return size_t(0);
        }
    };
    QTRY_VERIFY_WITH_TIMEOUT(rows() == 1, 10000);
    QCOMPARE(libraryRows(prefix.drives.prefix()).front().path.filename().string(),
             std::string("ROOM.WAD"));
    QCOMPARE(first->state(), QProcess::Running);
    stop(*first);
}

QTEST_GUILESS_MAIN(RunningCopyTest)
#include "tst_runningcopy.moc"
