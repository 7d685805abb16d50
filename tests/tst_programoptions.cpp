// The command line: what each set of arguments prints, how the program
// exits, and which dialog is open once it has started.

#include "app/ApplicationIdentity.h"
#include "app/MainWindow.h"
#include "app/ProgramOptions.h"
#include "launch/LaunchDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

namespace fs = std::filesystem;
using Action = ProgramOptions::Action;

// Checks the command line at three depths. Some tests run the built program as a child process and
// read its exit code, its streams or the files it makes; others call parseProgramOptions directly;
// the rest hand the parsed game to a MainWindow in this process and look at which dialog or notice
// appears. The _data methods supply rows to the test of the same name, which runs once per row.
// Tests that open a window put the location file and folders they need in place first.
class ProgramOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test and each data row, so a message left open by one row
    // cannot upset the next one's check that no failure was shown.
    void cleanup() { player::closeFailureMessages(); }
    void theProgramAnswersAndExits_data();
    void theProgramAnswersAndExits();
    void gameOpensItsDialog_data();
    void gameOpensItsDialog();
    void gameWithoutLocationFileShowsTheNoticeAlone();
    void theProgramOpensTheGameItWasAskedFor();
    void everyWindowCarriesTheIcon();
    void filesAreTakenWholeAndMadeAbsolute();
};

// Every row with status 0 expects text on standard output and silence on standard error; every row
// with status 2 expects the reverse.
void ProgramOptionsTest::theProgramAnswersAndExits_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a text standard output holds, or empty for nothing
    QTest::addColumn<QString>("err"); // likewise for standard error
    const QString usage = QStringLiteral("Usage: boltrig [options]");
    // The version is joined to its neighbours as adjacent string literals, so BOLTRIG_VERSION must
    // be a quoted literal.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "boltrig " BOLTRIG_VERSION "\n"
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << "boltrig " BOLTRIG_VERSION "\n"
                        << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << "--game <game>"
                        << "";
    QTest::newRow("unknown game") << QStringList{"--game", "quake"} << 2 << ""
                                  << "unknown game \"quake\"";
    QTest::newRow("game without name") << QStringList{"--game"} << 2 << ""
                                       << "--game";
    // The two spellings, a separate value and one after an equals sign, count as the same option
    // given twice.
    QTest::newRow("game twice") << QStringList{"--game", "doom", "--game=hexen"} << 2 << ""
                                << "once";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << ""
                                    << "Unknown option 'fullscreen'";
    QTest::newRow("a file without its option's value") << QStringList{"a.wad", "--game"} << 2 << ""
                                                       << "--game";
    QTest::newRow("a preset without its name") << QStringList{"--play"} << 2 << ""
                                               << "--play";
    QTest::newRow("the library with a game")
        << QStringList{"--library", "--game", "doom"} << 2 << ""
        << "--library takes FOLDERs alone";
    QTest::newRow("the library and a plan") << QStringList{"--library", "--print-plan"} << 2 << ""
                                            << "--library takes FOLDERs alone";
    QTest::newRow("a preset and a game")
        << QStringList{"--preset", "Mod", "--game", "doom"} << 2 << ""
        << "a preset names its game";
    // --preset and --play each name a preset, so one of each is already one too many.
    QTest::newRow("two presets") << QStringList{"--preset", "A", "--play", "B"} << 2 << ""
                                 << "once";
    QTest::newRow("--print-plan with --play")
        << QStringList{"--print-plan", "--play", "A"} << 2 << ""
        << "--print-plan takes --preset";
    QTest::newRow("--picture without --print-card")
        << QStringList{"--picture", "t.png", "/a.wad"} << 2 << ""
        << "--picture and --map go with --print-card";
    QTest::newRow("--print-card with --print-plan")
        << QStringList{"--print-card", "--print-plan", "/a.wad"} << 2 << ""
        << "nothing of a launch";
    QTest::newRow("--print-card with no file")
        << QStringList{"--print-card", "--game", "doom"} << 2 << ""
        << "--print-card needs a FILE";
    // The FILE is given first, so the refusal concerns --map, which has its map but no output
    // file, and not a missing FILE.
    QTest::newRow("--map without its file")
        << QStringList{"--print-card", "/a.wad", "--map", "MAP01"} << 2 << ""
        << "takes a map and a file";
    QTest::newRow("--help lists the card's options")
        << QStringList{"--help"} << 0 << "--map <MAP OUT.png>"
        << "";
    QTest::newRow("--help lists the presets' options")
        << QStringList{"--help"} << 0 << "--play <name>"
        << "";
}

void ProgramOptionsTest::theProgramAnswersAndExits() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // The real program, with no display at all: it must answer before it needs one.
    QProcess program;
    // A copy of this process's environment: the removals below reach the child alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // A test run often sets this to offscreen. Left in, it would let the child create its windows
    // without a display and hide a program that answers too late.
    environment.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BOLTRIG_PROGRAM), arguments);
    // A child that opened a window instead of answering would still be running after ten seconds
    // and fail here.
    QVERIFY(program.waitForFinished(10000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Every refusal carries the usage line as well as its own reason.
        QVERIFY2(stdErr.contains("Usage: boltrig [options]"), qPrintable(stdErr));
    }
}

void ProgramOptionsTest::gameOpensItsDialog_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("game"); // -1: none
    QTest::newRow("nothing") << QStringList{} << -1;
    QTest::newRow("doom") << QStringList{"--game", "doom"} << int(GameId::Doom);
    QTest::newRow("DOOM2") << QStringList{"--game=DOOM2"} << int(GameId::Doom2);
    // A long option is also taken with a single dash, and game names in any mix of cases.
    QTest::newRow("Heretic") << QStringList{"-game", "Heretic"} << int(GameId::Heretic);
    QTest::newRow("hExEn") << QStringList{"--game", "hExEn"} << int(GameId::Hexen);
    // The parser gets the raw list, before Qt could take its own options out, so it must let these
    // pass and not take "offscreen" for a file.
    QTest::newRow("with Qt's own options")
        << QStringList{"-platform", "offscreen", "--game", "doom2", "-reverse"}
        << int(GameId::Doom2);
}

void ProgramOptionsTest::gameOpensItsDialog() {
    QFETCH(QStringList, arguments);
    QFETCH(int, game);
    const ProgramOptions options = parseProgramOptions(QStringList{"boltrig"} + arguments);
    QCOMPARE(options.action, Action::Run);
    QCOMPARE(options.exitCode, 0);
    // -1 stands for no game, so the comparison needs every GameId to be zero or more.
    QCOMPARE(options.game.has_value(), game >= 0);

    // Every game located in a folder of its own, so each can open.
    ProgramUnderTest program;
    program.drives.put("BoltRig.cfg",
                       "C:\\A\\A.EXE\r\nC:\\B\\B.EXE\r\nC:\\C\\C.EXE\r\nC:\\D\\D.EXE\r\n"
                       "C:\\A\r\nC:\\B\r\nC:\\C\r\nC:\\D\r\n");
    for (const char* folder : {"A", "B", "C", "D"})
        fs::create_directories(program.drives.driveC() / folder);
    program.window = std::make_unique<MainWindow>(program.state, program.host);
    program.window->show();
    program.window->start(options.game);
    // Exactly the requested dialog may be visible. For the Heretic row the Heretic comparison
    // expects true and the others false; with -1 no id matches, so all must be closed.
    for (GameId id : AllGames) {
        const bool open = program.dialog(id) && program.dialog(id)->isVisible();
        QCOMPARE(open, int(id) == game);
    }
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QVERIFY(!player::failureMessage());
}

// No location file is put on the drives here, so the request for Doom must end in the notice,
// without a dialog or a failure message.
void ProgramOptionsTest::gameWithoutLocationFileShowsTheNoticeAlone() {
    ProgramUnderTest program;
    const ProgramOptions options = parseProgramOptions(QStringList{"boltrig", "--game", "doom"});
    program.window = std::make_unique<MainWindow>(program.state, program.host);
    program.window->show();
    program.window->start(options.game);
    QVERIFY(program.window->notFoundNotice().isLoaded());
    QVERIFY(!program.dialog(GameId::Doom));
    QVERIFY(!player::failureMessage());
}

void ProgramOptionsTest::theProgramOpensTheGameItWasAskedFor() {
    // The real program: opening Doom II's dialog creates its empty response file.
    TestDrives drives;
    drives.put("BoltRig.cfg",
               "C:\\A\\A.EXE\r\nC:\\B\\B.EXE\r\n \r\n \r\nC:\\A\r\nC:\\B\r\n \r\n \r\n");
    fs::create_directories(drives.driveC() / "A");
    fs::create_directories(drives.driveC() / "B");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child at this test's temporary drives instead of the user's own.
    environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BOLTRIG_PROGRAM), {"--game", "Doom2"});
    QVERIFY(program.waitForStarted());
    // The dialog lives in another process, so its file is the sign that it opened, and it is
    // polled for.
    QTRY_VERIFY_WITH_TIMEOUT(pathExists(drives.driveC() / "B" / "Bolt_Rig.cfg"), 10000);
    // Looked for only after B's file has appeared; earlier, its absence would prove nothing.
    // Folder A exists, so a wrongly opened first game could have written there.
    QVERIFY(!pathExists(drives.driveC() / "A" / "Bolt_Rig.cfg"));
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    // Waits for the killed child to be gone before its QProcess and the drives are destroyed.
    program.waitForFinished();
}

void ProgramOptionsTest::everyWindowCarriesTheIcon() {
    setApplicationIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(ApplicationId));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(BOLTRIG_VERSION));
    const QIcon icon = QApplication::windowIcon();
    // QIcon may return a smaller pixmap than asked for but does not enlarge one, so an exact match
    // shows the icon serves each size.
    for (int size : {16, 32, 48, 64, 128})
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    ProgramUnderTest program;
    program.locateDoomIn("DOOM", "DOOM.EXE");
    fs::create_directories(program.drives.driveC() / "DOOM");
    program.start();
    QVERIFY(!program.window->windowIcon().isNull());
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    // Compared as images, since the pixels matter and not whether both icons share one object.
    QCOMPARE(doom->windowIcon().pixmap(32).toImage(), icon.pixmap(32).toImage());
}

void ProgramOptionsTest::filesAreTakenWholeAndMadeAbsolute() {
    // A copy that runs elsewhere is handed them: each is one absolute path.
    const ProgramOptions options = parseProgramOptions(
        QStringList{"boltrig", "My Wads/a b.wad", "--game", "doom2", "/srv/x.deh"});
    QCOMPARE(options.action, Action::Run);
    QCOMPARE(options.game, std::optional<GameId>(GameId::Doom2));
    QCOMPARE(options.files,
             QByteArrayList(
                 {QDir::current().absoluteFilePath("My Wads/a b.wad").toUtf8(), "/srv/x.deh"}));
    // The parser returns the help text in its result, so it can be read here without starting a
    // process.
    const QString help = parseProgramOptions(QStringList{"boltrig", "--help"}).output;
    for (const char* words : {"[FILE...]", "--print-plan", "-stylesheet", "before the first FILE"})
        QVERIFY2(help.contains(words), qPrintable(help));
    const ProgramOptions plan =
        parseProgramOptions(QStringList{"boltrig", "--print-plan", "--game", "doom2", "/a.wad"});
    // Printing a plan is a flag beside the Run action, not an action of its own, so code that
    // switches on the action must also look at printPlan.
    QCOMPARE(plan.action, Action::Run);
    QVERIFY(plan.printPlan);
    QCOMPARE(plan.files, QByteArrayList({"/a.wad"}));
}

// Supplies main() and the application object that the windows and the icon need.
QTEST_MAIN(ProgramOptionsTest)
#include "tst_programoptions.moc"
