/*
 * Drives the Setup window and its four locate dialogs with simulated keys and clicks, and checks
 * the eight-line BoltRig.cfg that Setup writes. A test puts files on temporary drives first, then
 * starts the program, presses F8, walks a locate dialog to a folder, clicks a file and presses the
 * write button. That button saves the locations and closes the main window, so tests of a later
 * start build a fresh window and state and read the file again. PATH and open failure messages are
 * shared by the whole process, so they are restored or closed between tests.
 */
#include "app/MainWindow.h"
#include "app/NotFoundNotice.h"
#include "launch/LaunchDialog.h"
#include "plan/EngineTable.h"
#include "platform/Host.h"
#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"
#include "state/LocationFile.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ReadOnlyPath.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QFrame>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

const std::string defaults[8] = {"C:\\doom\\doom.exe",
                                 "C:\\doom2\\doom2.exe",
                                 "C:\\heretic\\heretic.exe",
                                 "C:\\hexen\\hexen.exe",
                                 "C:\\doom",
                                 "C:\\doom2",
                                 "C:\\heretic",
                                 "C:\\hexen"};

// Builds the exact bytes expected in the location file: the defaults with some lines replaced.
// Line numbers count from 1, so {3, "X"} changes values[2]; a number outside 1 to 8 would write
// outside the array. Every line ends in CR LF, the last one too.
std::string linesOf(std::initializer_list<std::pair<int, std::string>> changes) {
    std::string values[8];
    std::copy(std::begin(defaults), std::end(defaults), values);
    for (const auto& [line, value] : changes)
        values[line - 1] = value;
    std::string out;
    for (const auto& v : values)
        out += v + "\r\n";
    return out;
}

// Adds shortcuts to Setup's widgets to the shared test program. The pointers they return belong to
// the program's forms, so tests must not delete them or use them after the window is reset.
struct Program : ProgramUnderTest {
    void start() {
        // Key presses need an active window, so this waits for activation. By default a failed
        // QVERIFY returns from this function only: the test is marked failed, but the calling test
        // function still runs on.
        ProgramUnderTest::start();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Can be null while Setup is not loaded, which is why button() checks it before searching for
    // a child.
    SetupDialog* setup() { return window->setupForms().setup().get(); }
    LocateDialog* locate(GameId game) { return window->setupForms().locate(game).get(); }
    // Gives null both when Setup is not loaded and when it has no push button of that name, so a
    // null result alone does not tell which.
    QPushButton* button(const char* name) {
        return setup() ? setup()->findChild<QPushButton*>(name) : nullptr;
    }
    // Returns the file's content as it is on drive C, so comparisons with linesOf() cover the line
    // ends as well.
    std::string locationFile() { return readAll(drives.driveC() / "BoltRig.cfg"); }

    // Opens a game's locate dialog from Setup and walks to a folder by
    // double-clicking each level in the directory list.
    LocateDialog* locateIn(const char* button, GameId game, const QStringList& folders) {
        // Null means that the click did not bring up the dialog. Callers check the result with
        // QVERIFY before they use it.
        click(this->button(button));
        LocateDialog* dialog = locate(game);
        if (!dialog || !dialog->isVisible())
            return nullptr;
        // Going to the root first makes the walk independent of the folder the dialog stands in,
        // since a locate dialog keeps its place between openings.
        doubleClick(dialog->directories(), "C:\\");
        // Entries in the directory list are indented by two spaces for each level below the root.
        // For GAMES, HERETIC the texts clicked are "  GAMES" with two spaces and "    HERETIC"
        // with four.
        int depth = 1;
        for (const QString& folder : folders)
            doubleClick(dialog->directories(), QString(2 * depth++, ' ') + folder);
        return dialog;
    }
};

// Sets PATH for one test, and puts it back.
struct PathForTest {
    // Initialised before the constructor's body runs, so it holds the value from before qputenv.
    const QByteArray old = qgetenv("PATH");
    // The environment belongs to the whole process, so the object must stay in scope until the
    // last press of Find Engines that depends on it.
    explicit PathForTest(const std::string& path) {
        qputenv("PATH", QByteArray::fromStdString(path));
    }
    ~PathForTest() { qputenv("PATH", old); }
};

// Maps drive Z: to the whole system, as the program's first start does.
void mapDriveZ(TestDrives& drives) {
    fs::create_directory_symlink("/", drives.prefix() / "dosdevices" / "z:");
}

// Presses Setup's Find Engines and returns what its message says.
QString findEngines(Program& program) {
    // The text is copied before the box is closed, and the box is not touched afterwards. An empty
    // result means that no message appeared, which makes a caller's check for expected text fail.
    click(program.button(ui::setup::FindEngines));
    QMessageBox* box = messageNamed("foundEngines");
    if (!box)
        return {};
    const QString text = box->text();
    box->close();
    return text;
}

// The text under a game's button in Setup.
QString locationShown(Program& program, GameId game) {
    // The labels are numbered from 1 while indexOf() counts from 0, so Hexen, index 3, uses
    // lblLocation4. Setup must be open, since setup() is used here without a null check.
    auto* label =
        program.setup()->findChild<QLabel*>(QStringLiteral("lblLocation%1").arg(indexOf(game) + 1));
    return label ? label->text() : QString();
}

// Keeps the list's own order, so comparing the result checks the sorting as well as the names.
QStringList listed(QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, apart from cleanup() and the slots ending in _data. A
// _data slot supplies the rows for the test of the same name, which then runs once for each row.
class SetupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, including failed ones. A
    // message left open would otherwise be found by failureMessage() or counted by
    // visibleFailureMessages() in the next test.
    void cleanup() { closeFailureMessages(); }
    void hasItsLayout();
    void locatingOnlyHereticWritesDefaultsForTheRest();
    void openingALocateDialogWithoutPickingWritesSpaces();
    void executableAtADriveRoot();
    void nativeEnginesAreListedAsExecutables();
    void aPickSaysWhatItIsTakenFor_data();
    void aPickSaysWhatItIsTakenFor();
    void closingSetupWritesNothing();
    void setupDoesNotChangeTheRunningLaunchCommands();
    void readOnlyDriveKeepsTheOldFile();
    void writtenLocationsOpenTheGameAtTheNextStart();
    void aStartsFilesOutliveSetupFromTheNotice();
    void picksTheLocationFileCannotHoldAreRefused_data();
    void picksTheLocationFileCannotHoldAreRefused();
    void namesThatAreNotUtf8CanBePickedAndOpened();
    void aDosGameDosBoxCannotReachIsToldAtThePick_data();
    void aDosGameDosBoxCannotReachIsToldAtThePick();
    void findEnginesLocatesDebiansEngines();
    void findEnginesWithNoneInstalledChangesNothing();
    void findEnginesTakesOnlyWhatNoOtherUserCanChange();
};

void SetupTest::hasItsLayout() {
    Program program;
    program.start();
    program.press(Qt::Key_F8);
    SetupDialog* setup = program.setup();
    QVERIFY(setup);
    QVERIFY(setup->isVisible());
    QCOMPARE(setup->objectName(), ui::setup::Dialog);
    QCOMPARE(setup->windowTitle(), "Bolt Rig Setup");
    // The ampersand in "&Find Engines" is Qt's mark for a keyboard mnemonic. It is part of text(),
    // so the expected caption has to include it.
    const std::pair<const char*, const char*> buttons[] = {
        {ui::setup::Doom, "Doom"},
        {ui::setup::Doom2, "DoomII"},
        {ui::setup::Heretic, "Heretic"},
        {ui::setup::Hexen, "Hexen"},
        {ui::setup::FindEngines, "&Find Engines"},
        {ui::setup::WriteAndExit, "Write information to disk and Exit Bolt Rig."}};
    for (const auto& [name, caption] : buttons) {
        // The button's name is passed as the failure text, so a missing button can be told from
        // the others in the loop. The check also guards the dereference on the next line.
        QVERIFY2(program.button(name), name);
        QCOMPARE(program.button(name)->text(), caption);
    }
    QStringList texts;
    for (QLabel* label : setup->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains("Setup"));
    QVERIFY(texts.contains(
        "Please find the location of your game executive files in the boxes below."));
    QVERIFY(setup->findChild<QFrame*>("Line1"));

    const char* captions[] = {"Find Location - Doom", "Find Location - Doom2",
                              "Find Location - Heretic", "Find Location - Hexen"};
    const char* names[] = {"mnuFind", "mnuFind2", "mnuFind3", "mnuFind4"};
    // Opening Setup is enough to create all four locate dialogs. The caption and name arrays are
    // indexed by indexOf(game), so their order must stay that of the games.
    for (GameId game : AllGames) {
        LocateDialog* locate = program.locate(game);
        QVERIFY(locate); // loaded, hidden, by Setup
        QVERIFY(!locate->isVisible());
        QCOMPARE(locate->windowTitle(), captions[indexOf(game)]);
        QCOMPARE(locate->objectName(), names[indexOf(game)]);
        QCOMPARE(locate->files()->pattern(), "*.exe");
    }
}

void SetupTest::locatingOnlyHereticWritesDefaultsForTheRest() {
    Program program;
    program.drives.put("GAMES/HERETIC/HERETIC.EXE", "MZ");
    program.drives.put("GAMES/HERETIC/SETUP.EXE", "MZ");
    program.drives.put("BoltRig.cfg", linesOf({{3, "C:\\OLD\\HERETIC.EXE"}}));
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* heretic =
        program.locateIn(ui::setup::Heretic, GameId::Heretic, {"GAMES", "HERETIC"});
    QVERIFY(heretic);
    QCOMPARE(heretic->files()->path(), "C:\\GAMES\\HERETIC");
    singleClick(heretic->files(), "SETUP.EXE");
    singleClick(heretic->files(), "HERETIC.EXE"); // a later click replaces the first
    click(heretic->findChild<QPushButton*>(ui::browser::GoBack));
    QVERIFY(!heretic->isVisible());
    QCOMPARE(program.locate(GameId::Heretic), heretic); // only hidden

    // No other locate dialog was opened, so the other three games get their defaults.
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(),
             linesOf({{3, "C:\\GAMES\\HERETIC\\HERETIC.EXE"}, {7, "C:\\GAMES\\HERETIC"}}));
    // Writing ends the program.
    QVERIFY(!program.window->isVisible());
}

// Merely opening a locate dialog changes what is written for its game. Without a pick, both of its
// lines become a single space instead of the default, while games whose dialogs stayed closed keep
// their defaults.
void SetupTest::openingALocateDialogWithoutPickingWritesSpaces() {
    Program program;
    program.start();
    program.press(Qt::Key_F8);
    click(program.button(ui::setup::Doom));
    QVERIFY(program.locate(GameId::Doom)->isVisible());
    click(program.locate(GameId::Doom)->findChild<QPushButton*>(ui::browser::GoBack));
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(), linesOf({{1, " "}, {5, " "}}));
}

void SetupTest::executableAtADriveRoot() {
    Program program;
    const fs::path d = program.drives.addDrive('d', "drive d");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the program starts.
    std::ofstream(d / "GAME.EXE") << "MZ";
    program.start();
    program.press(Qt::Key_F8);
    click(program.button(ui::setup::Doom2));
    LocateDialog* doom2 = program.locate(GameId::Doom2);
    // Changing the drive has to move both lists. The file list follows the directory list, so the
    // two checks below would catch one of them staying on C:.
    doom2->drives()->setDrive("D:");
    QCOMPARE(doom2->directories()->path(), "D:\\");
    QCOMPARE(doom2->files()->path(), "D:\\");
    singleClick(doom2->files(), "GAME.EXE");
    // Go Back is not pressed here: clicking the file already records the pick, and Write uses it.
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(), linesOf({{2, "D:\\GAME.EXE"}, {6, "D:\\"}}));
}

void SetupTest::nativeEnginesAreListedAsExecutables() {
    Program program;
    // The string is split because a hex escape takes as many hex digits as follow it. Written in
    // one piece, \x7fELF would read the E as a part of the escape.
    program.drives.put("ENGINES/chocolate-doom",
                       "\x7f"
                       "ELF",
                       true);
    program.drives.put("ENGINES/doom.exe", "MZ");
    program.drives.put("ENGINES/README.TXT", "text");
    program.drives.put("ENGINES/doom1.wad", "IWAD");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom = program.locateIn(ui::setup::Doom, GameId::Doom, {"ENGINES"});
    QVERIFY(doom);
    // The dialog's pattern is *.exe, yet the native program is listed beside doom.exe. The text
    // file and the WAD are left out.
    QCOMPARE(listed(doom->files()), (QStringList{"chocolate-doom", "doom.exe"}));
    singleClick(doom->files(), "chocolate-doom");
    QCOMPARE(program.window->setupForms().locations()[0].ExePath,
             std::string("C:\\ENGINES\\chocolate-doom"));
}

void SetupTest::aPickSaysWhatItIsTakenFor_data() {
    // A native program is played as its name tells (the engine table's
    // programs); any other name as a vanilla engine, which Setup says.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("said");
    // The file's name alone decides between the native rows: this one and the next have the same
    // bytes but are taken for different engines.
    QTest::newRow("Crispy Doom") << "crispy-doom"
                                 << "\x7f"
                                    "ELF"
                                 << " (taken for Crispy Doom)";
    QTest::newRow("DSDA-Doom's Heretic") << "dsda-heretic"
                                         << "\x7f"
                                            "ELF"
                                         << " (taken for DSDA-Doom)";
    // A shell script counts as a native program too. That it runs crispy-doom does not matter,
    // since its own name is not that of a known engine.
    QTest::newRow("a wrapper of another name") << "myport"
                                               << "#!/bin/sh\nexec crispy-doom \"$@\"\n"
                                               << " (taken for a native engine)";
    // The dsda- prefix is not enough for a match, so this falls back to the general wording.
    QTest::newRow("a launcher named like an engine") << "dsda-launcher"
                                                     << "\x7f"
                                                        "ELF"
                                                     << " (taken for a native engine)";
    // A DOS program gets no addition at all, so the label ends with the path.
    QTest::newRow("a DOS game") << "DOOM.EXE"
                                << "MZ"
                                << "";
}

void SetupTest::aPickSaysWhatItIsTakenFor() {
    QFETCH(QString, program);
    QFETCH(QString, bytes);
    QFETCH(QString, said);
    // Named setup because the fetched column already uses the name program.
    Program setup;
    setup.drives.put("ENGINES/" + program.toStdString(), bytes.toStdString(), true);
    setup.start();
    setup.press(Qt::Key_F8);
    LocateDialog* doom = setup.locateIn(ui::setup::Doom, GameId::Doom, {"ENGINES"});
    QVERIFY(doom);
    singleClick(doom->files(), program);
    click(doom->findChild<QPushButton*>(ui::browser::GoBack));
    // For the first row the whole label reads "Picked: C:\ENGINES\crispy-doom (taken for Crispy
    // Doom)".
    QCOMPARE(locationShown(setup, GameId::Doom), "Picked: C:\\ENGINES\\" + program + said);
}

void SetupTest::closingSetupWritesNothing() {
    Program program;
    // Starting from an empty file makes a write easy to see: Setup would put eight lines in it.
    program.drives.put("BoltRig.cfg", "");
    program.drives.put("GAMES/DOOM.EXE", "MZ");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom = program.locateIn(ui::setup::Doom, GameId::Doom, {"GAMES"});
    QVERIFY(doom);
    singleClick(doom->files(), "DOOM.EXE");
    // Closing Setup by its window drops the pick, unloads Setup and hides the locate dialog.
    // Unlike the write button, it leaves the main window open.
    program.setup()->close();
    QVERIFY(!program.window->setupForms().setup().isLoaded());
    QVERIFY(!doom->isVisible());
    QCOMPARE(program.locationFile(), std::string());
    QVERIFY(program.window->isVisible());

    // Opening Setup again starts every game afresh; the locate dialogs keep their place.
    program.press(Qt::Key_F8);
    QCOMPARE(program.window->setupForms().locations()[0].ExePath, std::string(" "));
    QCOMPARE(program.locate(GameId::Doom), doom);
    QCOMPARE(doom->files()->path(), "C:\\GAMES");

    // It shows no pick, since Setup has none: Go Back then writes what was on screen.
    click(program.button(ui::setup::Doom));
    QVERIFY(doom->isVisible());
    QVERIFY(doom->files()->selectedItems().isEmpty());
    QCOMPARE(doom->files()->fileName(), QString());
    click(doom->findChild<QPushButton*>(ui::browser::GoBack));
    click(program.button(ui::setup::WriteAndExit));
    // The dialog was opened again without a new pick, so Doom's two lines are blanks. The earlier
    // DOOM.EXE must not come back.
    QCOMPARE(program.locationFile(), linesOf({{1, " "}, {5, " "}}));
}

void SetupTest::setupDoesNotChangeTheRunningLaunchCommands() {
    Program program;
    program.drives.putRecorder("GAMES/DOOM/engine");
    program.drives.put("OTHER/other.exe", "MZ");
    // Written out by hand because linesOf() would fill the other games with default paths. Here
    // they hold a single space, so Doom is the one game with a location.
    program.drives.put(
        "BoltRig.cfg",
        "C:\\GAMES\\DOOM\\engine\r\n \r\n \r\n \r\nC:\\GAMES\\DOOM\r\n \r\n \r\n \r\n");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom = program.locateIn(ui::setup::Doom, GameId::Doom, {"OTHER"});
    QVERIFY(doom);
    singleClick(doom->files(), "other.exe");
    // The running state still has the command derived at the start: the old location with "
    // @Bolt_Rig.cfg" added. The new pick is held in Setup's own locations until it is written.
    QCOMPARE(program.state[GameId::Doom].ExePath,
             std::string("C:\\GAMES\\DOOM\\engine @Bolt_Rig.cfg"));
    QCOMPARE(program.state[GameId::Doom].GameDir, std::string("C:\\GAMES\\DOOM"));
    program.press(Qt::Key_F1);
    QVERIFY(program.window->launchForms().launch(GameId::Doom).isLoaded());
}

void SetupTest::readOnlyDriveKeepsTheOldFile() {
    Program program;
    const std::string old = linesOf({{1, "C:\\MINE\\DOOM.EXE"}});
    program.drives.put("BoltRig.cfg", old);
    program.start();
    program.press(Qt::Key_F8);
    {
        // Everything that needs the drive to refuse writing stays in this block. The checks on the
        // file's content and the folder's entries come after it.
        READ_ONLY_OR_SKIP(program.drives.driveC());
        click(program.button(ui::setup::WriteAndExit));
        QVERIFY(failureMessage());
        QVERIFY2(failureMessage()->text().contains("C:\\BoltRig.cfg"),
                 qPrintable(failureMessage()->text()));
        // A failed write must not end the program, or the user's picks would be lost with it.
        QVERIFY(program.setup()->isVisible());
        QVERIFY(program.window->isVisible());
    }
    QCOMPARE(program.locationFile(), old);
    // Counts the entries at the root of drive C. One means that BoltRig.cfg is alone there and the
    // failed write left no temporary file behind.
    QCOMPARE(
        std::distance(fs::directory_iterator(program.drives.driveC()), fs::directory_iterator()),
        1);
}

void SetupTest::writtenLocationsOpenTheGameAtTheNextStart() {
    Program program;
    program.drives.putRecorder("GAMES/DOOM/engine");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom = program.locateIn(ui::setup::Doom, GameId::Doom, {"GAMES", "DOOM"});
    QVERIFY(doom);
    singleClick(doom->files(), "engine");
    click(program.button(ui::setup::WriteAndExit));
    QVERIFY(!program.window->isVisible());

    // The next start reads the same location back and derives its commands.
    program.window.reset();
    // A new, empty state shows that the locations come from the file and not from what the first
    // window left in memory.
    AppState next;
    QVERIFY(ReadLocationFile(next, program.host).empty());
    // The file holds plain paths and the commands are derived when it is read. From C:\GAMES\DOOM
    // come the engine and sersetup.exe, each followed by " @Bolt_Rig.cfg", while GameDir is the
    // bare folder.
    QCOMPARE(next[GameId::Doom].ExePath, std::string("C:\\GAMES\\DOOM\\engine @Bolt_Rig.cfg"));
    QCOMPARE(next[GameId::Doom].DirPath,
             std::string("C:\\GAMES\\DOOM\\sersetup.exe @Bolt_Rig.cfg"));
    QCOMPARE(next[GameId::Doom].GameDir, std::string("C:\\GAMES\\DOOM"));
    // The second window borrows the first program's host, so program has to outlive it. Keys are
    // sent to this window directly because program.press belongs to the first one.
    MainWindow window(next, program.host);
    window.show();
    window.load();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(window.launchForms().launch(GameId::Doom).isLoaded());
    QVERIFY(!window.notFoundNotice().isLoaded());
}

void SetupTest::aStartsFilesOutliveSetupFromTheNotice() {
    // Started with a WAD for a game not located yet: the notice's Setup...,
    // the game located, Write; the next start has the WAD in the game's Files.
    Program program;
    program.drives.putRecorder("GAMES/DOOM2/engine");
    // MAP07 is a level name of the form Doom II uses, where Doom has names such as E1M1. The file
    // is expected among Doom II's Files at the end.
    const fs::path wad = program.drives.put("MODS/MAPS.WAD", wads::pwadOf({"MAP07", "THINGS"}));
    ProgramUnderTest& started = program;
    started.start();
    program.window->start(std::nullopt, {QByteArray::fromStdString(wad.string())});
    NotFoundNotice* notice = program.window->notFoundNotice().get();
    QVERIFY(notice);
    // QTRY_VERIFY keeps processing events until the condition holds or the time runs out, so the
    // notice may appear after start() has returned.
    QTRY_VERIFY(notice->isVisible());
    click(notice->findChild<QPushButton*>(ui::setup::Setup));
    QTRY_VERIFY(program.setup() && program.setup()->isVisible());
    LocateDialog* doom2 = program.locateIn(ui::setup::Doom2, GameId::Doom2, {"GAMES", "DOOM2"});
    QVERIFY(doom2);
    singleClick(doom2->files(), "engine");
    click(program.button(ui::setup::WriteAndExit));
    QVERIFY(!program.window->isVisible());

    program.window.reset();
    // Wiping the state means that the WAD found below must have been read back from disk. It was
    // passed as a native path and comes back as the DOS path C:\MODS\MAPS.WAD.
    program.state = AppState{};
    ReadLocationFile(program.state, program.host);
    started.start();
    program.window->load();
    QVERIFY(started.open(Qt::Key_F2, GameId::Doom2));
    QCOMPARE(program.state.extrasOf(GameId::Doom2).Files,
             std::vector<std::string>({"C:\\MODS\\MAPS.WAD"}));
}

// Linux allows these characters in names, but the location file has one path on each line, and a
// DOS path uses the backslash as its separator. A line break would shift the lines after it, and
// GA\ME.EXE would read as ME.EXE in a folder GA.
void SetupTest::picksTheLocationFileCannotHoldAreRefused_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("why");
    QTest::newRow("a line break in the folder") << "BAD\nNAME"
                                                << "GAME.EXE"
                                                << "line break";
    QTest::newRow("a carriage return in the folder") << "BAD\rNAME"
                                                     << "GAME.EXE"
                                                     << "line break";
    QTest::newRow("a line break in the file") << "GAMES"
                                              << "GA\nME.EXE"
                                              << "line break";
    QTest::newRow("a backslash in the file") << "GAMES"
                                             << "GA\\ME.EXE"
                                             << "backslash";
}

void SetupTest::picksTheLocationFileCannotHoldAreRefused() {
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QString, why);
    Program program;
    const std::string old = linesOf({{3, "C:\\MINE\\HERETIC.EXE"}, {7, "C:\\MINE"}});
    program.drives.put("BoltRig.cfg", old);
    program.drives.put(folder.toStdString() + "/" + file.toStdString(), "MZ");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom = program.locateIn(ui::setup::Doom, GameId::Doom, {folder});
    QVERIFY(doom);
    singleClick(doom->files(), file);

    // A refusal has four visible effects: a message with the reason, no location in Setup, an
    // untouched file on disk and no selected file in the list.
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains(why), qPrintable(failureMessage()->text()));
    QCOMPARE(program.window->setupForms().locations()[0].ExePath, std::string(" "));
    QCOMPARE(program.locationFile(), old);
    QCOMPARE(doom->files()->fileName(), QString());
    closeFailureMessages();
    // Written now, the file holds eight lines, Doom's as never picked.
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(), linesOf({{1, " "}, {5, " "}}));
}

void SetupTest::namesThatAreNotUtf8CanBePickedAndOpened() {
    Program program;
    const std::string latin1 = "JE\xc9U"; // "JEÉU" in Latin-1: not UTF-8
    program.drives.putRecorder(latin1 + "/engine");
    program.start();
    program.press(Qt::Key_F8);
    LocateDialog* doom =
        program.locateIn(ui::setup::Doom, GameId::Doom, {QString::fromUtf8("JE\uFFFDU")});
    QVERIFY(doom);
    // dosPath() keeps the folder's real bytes while path() is text for display. Locations must be
    // built from the former, since the replacement character cannot be turned back into the byte
    // it stands for.
    QCOMPARE(doom->files()->dosPath(), "C:\\" + latin1);
    QCOMPARE(doom->files()->path(), QString::fromUtf8("C:\\JE\uFFFDU"));
    singleClick(doom->files(), "engine");
    QCOMPARE(program.window->setupForms().locations()[0].ExePath, "C:\\" + latin1 + "\\engine");
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(),
             linesOf({{1, "C:\\" + latin1 + "\\engine"}, {5, "C:\\" + latin1}}));

    // The next start opens the game there.
    program.window.reset();
    program.state = AppState{};
    program.start();
    program.press(Qt::Key_F1);
    QVERIFY(program.window->launchForms().launch(GameId::Doom).isLoaded());
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    // Checked with the raw bytes: the configuration file has to land in the real folder, not in
    // one named after the displayed text.
    QVERIFY(pathExists(program.drives.driveC() / latin1 / "Bolt_Rig.cfg"));
}

void SetupTest::aDosGameDosBoxCannotReachIsToldAtThePick_data() {
    QTest::addColumn<QString>("folder"); // below C:\, its names '/' apart
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message"); // empty: no message
    QTest::newRow("a space in the folder")
        << "My Games/DOOM"
        << "DOOM.EXE"
        << "DOSBox cannot reach C:\\My Games\\DOOM: the name \"My Games\" in C:\\My Games is not a "
           "DOS name: it holds a space";
    // DOOMGAMES1 has ten characters, two more than a DOS name allows before the dot.
    QTest::newRow("a folder name longer than eight letters")
        << "DOOMGAMES1"
        << "DOOM.EXE"
        << "the name \"DOOMGAMES1\" in C:\\DOOMGAMES1 is not a DOS name: its name is longer "
           "than DOS's eight characters";
    QTest::newRow("a DOS game DOSBox reaches") << "GAMES/DOOM"
                                               << "DOOM.EXE"
                                               << "";
    // Both names break the DOS rules, one with a space and the other with 14 characters. No
    // message is expected, because a native engine does not run in DOSBox.
    QTest::newRow("a native engine with a long name in a long folder") << "Doom Engines"
                                                                       << "chocolate-doom"
                                                                       << "";
}

void SetupTest::aDosGameDosBoxCannotReachIsToldAtThePick() {
    QFETCH(QString, folder);
    QFETCH(QString, program);
    QFETCH(QString, message);
    Program p;
    // The file's extension decides both the bytes written and the last argument of put(), which is
    // set for the native program only.
    const bool dos = program.endsWith(".EXE");
    p.drives.put(folder.toStdString() + "/" + program.toStdString(),
                 dos ? std::string("MZ")
                     : std::string("\x7f"
                                   "ELF"),
                 !dos);
    p.start();
    p.press(Qt::Key_F8);
    // Each part becomes one level to double-click: "My Games/DOOM" gives My Games and then DOOM.
    // This has to come before the replace() below, which removes the slashes.
    LocateDialog* doom = p.locateIn(ui::setup::Doom, GameId::Doom, folder.split('/'));
    QVERIFY(doom);
    singleClick(doom->files(), program);
    // QString::replace changes the string in place, so from here on folder holds backslashes. For
    // the first row path is C:\My Games\DOOM\DOOM.EXE.
    const std::string path =
        "C:\\" + folder.replace('/', '\\').toStdString() + "\\" + program.toStdString();
    // The pick counts either way.
    QCOMPARE(p.window->setupForms().locations()[0].ExePath, path);
    if (message.isEmpty()) {
        QVERIFY(!failureMessage());
        return;
    }
    QCOMPARE(visibleFailureMessages(), 1);
    const QString told = failureMessage()->text();
    QVERIFY2(told.contains(message), qPrintable(told));
    QVERIFY2(told.startsWith(QString::fromStdString(path) + " is taken"), qPrintable(told));

    // A launch of it says the same.
    closeFailureMessages();
    click(p.button(ui::setup::WriteAndExit));
    // The second program has its own drives, so the game and the written location file are copied
    // to them before it starts.
    ProgramUnderTest next;
    // Turns the separators back into slashes for the native path. Rows without a message have
    // returned by now, so the program is a DOS one and MZ fits.
    next.drives.put(folder.replace('\\', '/').toStdString() + "/" + program.toStdString(), "MZ");
    next.drives.put("BoltRig.cfg", readAll(p.drives.driveC() / "BoltRig.cfg"));
    next.start();
    LaunchDialog* d = next.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(failureMessage());
    const QString launched = failureMessage()->text();
    // The opening words differ between a pick and a launch, so only the part from "DOSBox cannot
    // reach" to the end is compared.
    QVERIFY2(launched.contains(told.mid(told.indexOf("DOSBox cannot reach"))),
             qPrintable(launched));
}

void SetupTest::findEnginesLocatesDebiansEngines() {
    // Three programs cover four games, since crispy-doom serves both Doom and Doom II. The test
    // uses the engines installed on the machine and is skipped if one is missing.
    for (const char* engine : {"crispy-doom", "crispy-heretic", "crispy-hexen"})
        if (!fs::exists(fs::path("/usr/games") / engine))
            QSKIP("Debian's crispy-doom package is not installed");
    // An empty PATH leaves the system's engine folders as the source of what is found. The object
    // lasts to the end of the function and so covers both programs below.
    const PathForTest path("");
    {
        // Nothing picked by hand: all four games on Debian's engines.
        Program program;
        mapDriveZ(program.drives);
        program.start();
        program.press(Qt::Key_F8);
        QVERIFY(findEngines(program).contains("Hexen: Z:\\usr\\games\\crispy-hexen."));
        click(program.button(ui::setup::WriteAndExit));
        QCOMPARE(program.locationFile(), std::string("Z:\\usr\\games\\crispy-doom\r\n"
                                                     "Z:\\usr\\games\\crispy-doom\r\n"
                                                     "Z:\\usr\\games\\crispy-heretic\r\n"
                                                     "Z:\\usr\\games\\crispy-hexen\r\n"
                                                     "Z:\\usr\\games\r\n"
                                                     "Z:\\usr\\games\r\n"
                                                     "Z:\\usr\\games\r\n"
                                                     "Z:\\usr\\games\r\n"));
    }
    Program program;
    mapDriveZ(program.drives);
    program.drives.put("GAMES/HERETIC/HERETIC.EXE", "MZ");
    program.start();
    program.press(Qt::Key_F8);
    // There is no location file yet, so the label names the default that Write would use.
    QCOMPARE(locationShown(program, GameId::Doom),
             "Not located; written as C:\\doom\\doom.exe unless picked");
    // Heretic is picked by hand first: Find Engines keeps that pick.
    LocateDialog* heretic =
        program.locateIn(ui::setup::Heretic, GameId::Heretic, {"GAMES", "HERETIC"});
    QVERIFY(heretic);
    singleClick(heretic->files(), "HERETIC.EXE");
    click(heretic->findChild<QPushButton*>(ui::browser::GoBack));
    QCOMPARE(locationShown(program, GameId::Heretic), "Picked: C:\\GAMES\\HERETIC\\HERETIC.EXE");

    const QString told = findEngines(program);
    QVERIFY2(told.contains("Doom: Z:\\usr\\games\\crispy-doom."), qPrintable(told));
    QVERIFY2(told.contains("Doom II: Z:\\usr\\games\\crispy-doom."), qPrintable(told));
    QVERIFY2(told.contains("Heretic: your own pick is kept, C:\\GAMES\\HERETIC\\HERETIC.EXE."),
             qPrintable(told));
    QVERIFY2(told.contains("Hexen: Z:\\usr\\games\\crispy-hexen."), qPrintable(told));
    // "Found:" marks an engine from the search and "Picked:" one chosen by hand. The addition
    // names the engine family, so crispy-hexen is also taken for Crispy Doom.
    QCOMPARE(locationShown(program, GameId::Hexen),
             "Found: Z:\\usr\\games\\crispy-hexen (taken for Crispy Doom)");

    // Pressed again, what it found is found again, and the hand pick stays.
    QVERIFY(findEngines(program).contains("your own pick is kept"));
    click(program.button(ui::setup::WriteAndExit));
    QCOMPARE(program.locationFile(), std::string("Z:\\usr\\games\\crispy-doom\r\n"
                                                 "Z:\\usr\\games\\crispy-doom\r\n"
                                                 "C:\\GAMES\\HERETIC\\HERETIC.EXE\r\n"
                                                 "Z:\\usr\\games\\crispy-hexen\r\n"
                                                 "Z:\\usr\\games\r\n"
                                                 "Z:\\usr\\games\r\n"
                                                 "C:\\GAMES\\HERETIC\r\n"
                                                 "Z:\\usr\\games\r\n"));

    // The next start opens Doom on that engine.
    ProgramUnderTest next;
    // The new drives need their own z: link, or the Z: paths in the copied file would lead
    // nowhere.
    mapDriveZ(next.drives);
    next.drives.put("BoltRig.cfg", program.locationFile());
    next.start();
    QVERIFY(next.open(Qt::Key_F1, GameId::Doom));
    QVERIFY(!failureMessage());
}

void SetupTest::findEnginesWithNoneInstalledChangesNothing() {
    Program program;
    mapDriveZ(program.drives);
    program.drives.put("BoltRig.cfg", linesOf({{1, "C:\\MINE\\DOOM.EXE"}, {5, "C:\\MINE"}}));
    const fs::path empty = program.drives.root() / "no engines";
    fs::create_directories(empty);
    // The search is pointed at an empty folder, and PATH below at one that is not created, so
    // engines installed on the machine cannot affect the result.
    program.host.setSystemEngineFolders({empty});
    const PathForTest path((program.drives.root() / "elsewhere").string());
    program.start();
    program.press(Qt::Key_F8);
    const QString shownBefore = locationShown(program, GameId::Doom);
    // "Now:" shows the location read from the file, yet Write would still put the default there,
    // because Setup starts without a pick for Doom.
    QCOMPARE(shownBefore, "Now: C:\\MINE\\DOOM.EXE; written as C:\\doom\\doom.exe unless picked");

    const QString told = findEngines(program);
    QVERIFY2(told.contains("Doom: none found (Bolt Rig looked for crispy-doom, woof, "
                           "chocolate-doom or dsda-doom)."),
             qPrintable(told));
    QVERIFY2(told.contains("Hexen: none found (Bolt Rig looked for crispy-hexen or "
                           "chocolate-hexen)."),
             qPrintable(told));
    QVERIFY2(told.contains("Nothing was changed. Debian's packages " +
                           QString::fromStdString(enginePackages()) + " hold engines"),
             qPrintable(told));
    QVERIFY2(told.contains(QString::fromStdString(empty.string())), qPrintable(told));
    QCOMPARE(locationShown(program, GameId::Doom), shownBefore);
    // Located stays false even for Doom, which has a location in the file: a path read at the
    // start does not count as found or picked in Setup.
    for (const GameLocation& location : program.window->setupForms().locations())
        QVERIFY(!location.Located);
}

void SetupTest::findEnginesTakesOnlyWhatNoOtherUserCanChange() {
    // An engine on PATH is found where the system's folder has none; one in a
    // folder every user may write is passed over, and the next one is taken.
    Program program;
    mapDriveZ(program.drives);
    const fs::path root = program.drives.root();
    const fs::path shared = root / "shared bin";
    const fs::path own = root / "own bin";
    for (const fs::path& folder : {shared, own}) {
        fs::create_directories(folder);
        for (const char* engine : {"crispy-doom", "chocolate-doom"}) {
            // The temporary stream is closed before the permissions are set. They amount to 0755:
            // all may read and run the engine, but only its owner may change it.
            std::ofstream(folder / engine) << "\x7f"
                                              "ELF";
            fs::permissions(folder / engine, fs::perms::owner_all | fs::perms::group_exec |
                                                 fs::perms::group_read | fs::perms::others_exec |
                                                 fs::perms::others_read);
        }
    }
    // Leaves chocolate-doom as the one engine in the second folder, so the result shows that the
    // search went past the first folder and took the next candidate.
    fs::remove(own / "crispy-doom");
    // The engines in this folder are still 0755, but with the folder at 0777 any user could
    // replace them. The folder's permissions have to count as well as the file's.
    fs::permissions(shared, fs::perms::all);
    const fs::path none = root / "no engines";
    fs::create_directories(none);
    program.host.setSystemEngineFolders({none});
    // PATH is searched in order: a relative entry, the folder open to all, then the private one.
    // The relative entry must not appear in the message at all.
    const PathForTest path("relative/bin:" + shared.string() + ":" + own.string());
    program.start();
    program.press(Qt::Key_F8);
    const QString told = findEngines(program);
    const QString sharedDos = QString::fromStdString(*program.host.driveMap().toDos(shared));
    const QString ownDos = QString::fromStdString(*program.host.driveMap().toDos(own));
    QVERIFY2(told.contains("Passed over"), qPrintable(told));
    QVERIFY2(told.contains(sharedDos + "\\crispy-doom: "), qPrintable(told));
    QVERIFY2(told.contains("Doom: " + ownDos + "\\chocolate-doom."), qPrintable(told));
    QVERIFY2(!told.contains("relative"), qPrintable(told));
    const GameLocation& doom = program.window->setupForms().locations()[0];
    QCOMPARE(doom.ExePath, (ownDos + "\\chocolate-doom").toStdString());
    QCOMPARE(doom.DirPath, ownDos.toStdString());
}

// QTEST_MAIN supplies main() and the application object. The class with Q_OBJECT is declared in
// this .cpp, so moc's output has to be included after it for the slots to be known to Qt.
QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
