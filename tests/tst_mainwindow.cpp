#include "app/MainWindow.h"
#include "app/NotFoundNotice.h"
#include "kept/FilesToAsk.h"
#include "plan/EngineTable.h"
#include "platform/Host.h"
#include "setup/SetupDialog.h"
#include "state/LocationFile.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/ThreeGames.h"
#include "support/WidgetNames.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

struct Program : ProgramUnderTest {
    void start() {
        ProgramUnderTest::start();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void hasItsCaptionMenusAndShortcuts();
    void gameEntryChangesIntoTheGameDirectory();
    void gameEntryWithoutLocationShowsTheNotice();
    void clickOnTheNoticeUnloadsIt();
    void brokenLocationFileIsReportedAndKept();
    void quitEndsTheProgram();
    void aLaterStartKeepsTheOpenDialogsChoices();
    void theFirstMinuteByKeyboard();
    void theNoticesSetupButtonOpensSetup();
    void aLaterStartsMissingFileIsToldAtOnce();
    void filesWhoseGameWasPutOffAreAskedAboutAgain();
};

void MainWindowTest::hasItsCaptionMenusAndShortcuts() {
    Program program;
    program.start();
    MainWindow& w = *program.window;
    QCOMPARE(w.objectName(), ui::window::Form);
    QCOMPARE(w.windowTitle(), "Bolt Rig");
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), w.maximumSize());

    const QList<QAction*> top = w.menuBar()->actions();
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), "&Game");
    QCOMPARE(top[1]->text(), "&Info");
    QCOMPARE(top[2]->text(), "&Quit");
    QCOMPARE(top[2]->objectName(), ui::window::Quit);
    QVERIFY(!top[2]->menu());

    struct Item {
        const char* name;
        const char* caption;
        QKeySequence key;
    };
    const Item items[] = {{"Doom", "&Doom", Qt::Key_F1},
                          {"Doom2", "Doom&2", Qt::Key_F2},
                          {"Heretic", "&Heretic", Qt::Key_F3},
                          {"Hexen", "He&xen", Qt::Key_F4},
                          {"mnuLibrary", "&Library...", Qt::Key_F5},
                          {"mnuSetup", "&Setup", Qt::Key_F8},
                          {"Instruc", "&Instructions", Qt::Key_F9}};
    for (const Item& item : items) {
        auto* action = w.findChild<QAction*>(item.name);
        QVERIFY2(action, item.name);
        QCOMPARE(action->text(), item.caption);
        QCOMPARE(action->shortcut(), item.key);
    }
    QCOMPARE(top[0]->menu()->objectName(), ui::window::GameMenu);
    // The four games, then the Library.
    QCOMPARE(top[0]->menu()->actions().size(), 5);
    QCOMPARE(top[0]->menu()->actions().last()->objectName(), "mnuLibrary");
    QCOMPARE(top[1]->menu()->objectName(), "Info");
    // A new player hovering over the window, or hearing it, is told where
    // to begin.
    const QString hint = "Pick a game from Game (Alt+G), or press F1, F2, F3 or F4.";
    QCOMPARE(w.menuBar()->toolTip(), hint);
    QCOMPARE(w.menuBar()->accessibleDescription(), hint);
}

void MainWindowTest::gameEntryChangesIntoTheGameDirectory() {
    Program program;
    program.drives.put("GAMES/DOOM/DOOM.EXE", "MZ");
    program.locateDoomIn("GAMES\\DOOM", "DOOM.EXE");
    fs::create_directories(program.drives.driveC() / "GAMES/DOOM");
    program.start();
    program.press(Qt::Key_F1);
    QCOMPARE(program.host.currentDirectory(), std::string("C:\\GAMES\\DOOM"));
    QVERIFY(!program.window->notFoundNotice().isLoaded());
}

void MainWindowTest::gameEntryWithoutLocationShowsTheNotice() {
    Program program;
    program.start();
    QVERIFY(pathExists(program.drives.driveC() / "BoltRig.cfg"));
    QCOMPARE(fs::file_size(program.drives.driveC() / "BoltRig.cfg"), 0u);
    QVERIFY(!failureMessage());

    program.press(Qt::Key_F3);
    NotFoundNotice* notice = program.window->notFoundNotice().get();
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->objectName(), ui::notice::Dialog);
    QCOMPARE(notice->windowTitle(), "Executive Program Not Found");
    auto* label = notice->findChild<QLabel*>(ui::notice::Text);
    QVERIFY(label);
    QCOMPARE(label->text(), "You need to go to Setup, and tell Bolt Rig where your games are "
                            "located.  Setup is under Info on the main menu bar.");
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // Beside it: that Setup can find the engines.
    auto* find = notice->findChild<QLabel*>(ui::notice::FindIt);
    QVERIFY(find);
    // ... and which: the engine table's, each once.
    QCOMPARE(find->text(), "Setup's \"Find Engines\" button finds the engines this system has (" +
                               QString::fromStdString(enginesThat(nullptr)) + ") for each game.");
    QVERIFY(notice->accessibleDescription().contains("Find Engines"));
    QCOMPARE(program.host.currentDirectory(), std::string("C:\\"));
}

void MainWindowTest::clickOnTheNoticeUnloadsIt() {
    Program program;
    program.start();
    program.press(Qt::Key_F1);
    QPointer<NotFoundNotice> notice = program.window->notFoundNotice().get();
    QVERIFY(notice);
    QTest::mouseClick(notice->findChild<QLabel*>(ui::notice::Text), Qt::LeftButton);
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QTRY_VERIFY(notice.isNull());

    // Shown again, it is a fresh notice.
    program.press(Qt::Key_F2);
    QVERIFY(program.window->notFoundNotice().get());
    QVERIFY(program.window->notFoundNotice().get()->isVisible());
}

void MainWindowTest::brokenLocationFileIsReportedAndKept() {
    Program program;
    const std::string five = "C:\\DOOM\\DOOM.EXE\r\nb\r\nc\r\nd\r\nC:\\DOOM\r\n";
    program.drives.put("BoltRig.cfg", five);
    fs::create_directories(program.drives.driveC() / "DOOM");
    program.start();
    QMessageBox* box = failureMessage();
    QVERIFY(box);
    QVERIFY(box->text().contains("C:\\BoltRig.cfg"));
    QVERIFY(box->text().contains("5 lines"));
    QCOMPARE(readAll(program.drives.driveC() / "BoltRig.cfg"), five);
    closeFailureMessages();

    // The games behave as with no file: the notice, and no directory change.
    program.press(Qt::Key_F1);
    QVERIFY(program.window->notFoundNotice().isLoaded());
    QCOMPARE(program.host.currentDirectory(), std::string("C:\\"));
}

void MainWindowTest::quitEndsTheProgram() {
    Program program;
    program.start();
    program.press(Qt::Key_F1); // a notice is open too
    QVERIFY(program.window->notFoundNotice().isLoaded());
    QTimer::singleShot(0,
                       [&] { program.window->findChild<QAction*>(ui::window::Quit)->trigger(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(42); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!program.window->isVisible());
    QVERIFY(!program.window->notFoundNotice().isLoaded());
}

void MainWindowTest::aLaterStartKeepsTheOpenDialogsChoices() {
    // "--game doom" while Heretic's launch dialog holds the player's picks:
    // Heretic's stays, says what was asked, and Doom's opens after it.
    ThreeGames program;
    LaunchDialog* heretic = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(heretic);
    pick(heretic->findChild<QComboBox*>(ui::launch::Skill), "Yellowbellies-r-us");
    pick(heretic->findChild<QComboBox*>(ui::launch::Warp), "E2M5");

    program.window->answer(GameId::Doom, QByteArray(), {});
    QCOMPARE(program.dialog(GameId::Heretic), heretic);
    QVERIFY(heretic->isVisible());
    QCOMPARE(heretic->findChild<QComboBox*>(ui::launch::Skill)->currentText(),
             "Yellowbellies-r-us");
    QCOMPARE(heretic->findChild<QComboBox*>(ui::launch::Warp)->currentText(), "E2M5");
    QVERIFY(!program.dialog(GameId::Doom));
    QMessageBox* told = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "otherGameMessage" && w->isVisible())
            told = qobject_cast<QMessageBox*>(w);
    QVERIFY(told);
    QVERIFY2(told->text().contains("Heretic's launch dialog is open, with your choices") &&
                 told->text().contains("Doom was asked for"),
             qPrintable(told->text()));
    click(qobject_cast<QPushButton*>(told->button(QMessageBox::Ok)));

    // Left with Go Back, it makes way for the game asked for.
    click(heretic->findChild<QPushButton*>(ui::launch::GoBack));
    QTRY_VERIFY(program.dialog(GameId::Doom) && program.dialog(GameId::Doom)->isVisible());
    QVERIFY(!program.dialog(GameId::Heretic));

    // With no other dialog open, a later start opens its game at once.
    click(program.dialog(GameId::Doom)->findChild<QPushButton*>(ui::launch::GoBack));
    QTRY_VERIFY(!program.dialog(GameId::Doom));
    program.window->answer(GameId::Doom2, QByteArray(), {});
    QVERIFY(program.dialog(GameId::Doom2));
}

void MainWindowTest::theFirstMinuteByKeyboard() {
    // A new player: no location file, Crispy Doom on the system. F2, Enter
    // on the notice, Enter in the launch dialog: the game.
    // Heretic, located by hand before, keeps its lines.
    RecordingProgram program;
    const fs::path games = program.drives.driveC() / "usr/games";
    fs::create_directories(games);
    fs::copy_file(program.drives.putRecorder("../rec"), games / "crispy-doom");
    program.host.setSystemEngineFolders({games});
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    fs::create_directories(program.drives.driveC() / "HERETIC");
    const std::string heretic = "C:\\HERETIC\\HERETIC.EXE";
    program.drives.put("BoltRig.cfg",
                       " \r\n \r\n" + heretic + "\r\n \r\n \r\n \r\nC:\\HERETIC\r\n \r\n");
    program.start();
    program.press(Qt::Key_F2);
    NotFoundNotice* notice = program.window->notFoundNotice().get();
    qputenv("PATH", path);
    QVERIFY(notice);
    QVERIFY(QTest::qWaitForWindowActive(notice));
    // Its text as it was, then what this system has.
    QCOMPARE(notice->findChild<QLabel*>(ui::notice::Text)->text(),
             QString::fromUtf8(NotFoundNotice::Text));
    const QString found = notice->findChild<QLabel*>(ui::setup::EngineFound)->text();
    QVERIFY2(found.contains("Crispy Doom is on this system") &&
                 found.contains("for Doom and Doom II"),
             qPrintable(found));
    // The quicker way first: Enter presses "Use Crispy Doom", Tab goes to
    // Setup....
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::setup::UseEngine);
    QCOMPARE(qobject_cast<QPushButton*>(QApplication::focusWidget())->text(), "&Use Crispy Doom");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::setup::Setup);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The launch dialog at once, and the program goes on.
    QTRY_VERIFY(program.dialog(GameId::Doom2) && program.dialog(GameId::Doom2)->isVisible());
    QVERIFY(program.window->isVisible());
    LaunchDialog* d = program.dialog(GameId::Doom2);
    QTRY_COMPARE(QGuiApplication::focusWindow(), d->windowHandle());
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::launch::GameType);
    // Enter in Game Type launches: the empty boxes give a normal game, and
    // nothing is asked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!messageNamed("emptyGameType"));
    program.waitForStart();
    QCOMPARE(program.argumentsSeen(),
             QStringList({"-iwad",
                          QString::fromStdString((program.drives.iwads() / "DOOM2.WAD").string()),
                          "-warp", "1", "-skill", "2", "-levelstat"}));
    // The location file: the engine for the games it plays, Heretic's lines
    // as they were, Hexen still not located.
    const std::string engine = *program.host.driveMap().toDos(games / "crispy-doom");
    const std::string folder = *program.host.driveMap().toDos(games);
    QCOMPARE(readAll(program.drives.driveC() / "BoltRig.cfg"),
             engine + "\r\n" + engine + "\r\n" + heretic + "\r\n \r\n" + folder + "\r\n" + folder +
                 "\r\nC:\\HERETIC\r\n \r\n");
}

void MainWindowTest::theNoticesSetupButtonOpensSetup() {
    Program program;
    program.start();
    program.press(Qt::Key_F1);
    NotFoundNotice* notice = program.window->notFoundNotice().get();
    QVERIFY(notice);
    QVERIFY(QTest::qWaitForWindowActive(notice));
    QVERIFY(!notice->findChild<QPushButton*>(ui::setup::UseEngine)->isVisible() ||
            notice->findChild<QLabel*>(ui::setup::EngineFound)->isVisible());
    QTRY_VERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::setup::Setup);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(program.window->setupForms().setup().get() &&
                program.window->setupForms().setup().get()->isVisible());
    QVERIFY(!program.window->notFoundNotice().isLoaded());
}

void MainWindowTest::aLaterStartsMissingFileIsToldAtOnce() {
    // Heretic's dialog is open; a later start names a file that is not
    // there: one message, in front of that dialog, no question of which
    // game, and nothing waits to open after it.
    ThreeGames program;
    LaunchDialog* heretic = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(heretic);
    const QByteArray missing =
        QByteArray::fromStdString((program.drives.driveC() / "notes.txt").string());
    QString prompt;
    const QPointer<QTimer> answering = answerNextPrompt("Doom", false, &prompt);
    program.window->answer(std::nullopt, QByteArray(), {missing});
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("notes.txt"), qPrintable(failureMessage()->text()));
    QCOMPARE(failureMessage()->parentWidget(), heretic);
    QTest::qWait(200);
    QCOMPARE(prompt, QString()); // never asked
    delete answering.data();
    closeFailureMessages();
    click(heretic->findChild<QPushButton*>(ui::launch::GoBack));
    QTest::qWait(200);
    for (GameId game : AllGames)
        QVERIFY(!program.dialog(game));
}

void MainWindowTest::filesWhoseGameWasPutOffAreAskedAboutAgain() {
    // A start given a patch, which tells no game: the player puts the
    // question off (Cancel). The next start asks again, and the answer
    // puts the patch in that game's Files; the start after asks nothing.
    ThreeGames program;
    // A name with a blank, a '%' and a byte that is no UTF-8 comes back as it was.
    const std::string name = "FIX 100%\xe9.DEH";
    const fs::path patch = program.drives.put("MODS/" + name, "Patch File for DeHackEd v3.0\n");
    const QByteArray given = QByteArray::fromStdString(patch.string());
    QString prompt;
    answerNextPrompt("", true, &prompt);
    program.window->start(std::nullopt, {given});
    QTRY_VERIFY(prompt.startsWith("Which game are these files for?"));
    QVERIFY(pathExists(program.drives.prefix() / FilesToAskFileName));
    QVERIFY(program.state.extrasOf(GameId::Heretic).Files.empty());

    program.window.reset();
    program.state = AppState{};
    ReadLocationFile(program.state, program.host);
    prompt.clear();
    answerNextPrompt("Heretic", false, &prompt);
    program.window = std::make_unique<MainWindow>(program.state, program.host);
    program.window->show();
    program.window->start(std::nullopt, {});
    QTRY_VERIFY(prompt.contains(QString::fromLocal8Bit(QByteArray::fromStdString(name)).left(8)));
    QTRY_VERIFY(program.dialog(GameId::Heretic) && program.dialog(GameId::Heretic)->isVisible());
    QCOMPARE(program.state.extrasOf(GameId::Heretic).Files,
             std::vector<std::string>({*program.host.driveMap().toDos(patch)}));
    QVERIFY(!pathExists(program.drives.prefix() / FilesToAskFileName));

    // Asked once again only: put off a second time, it is not kept.
    program.window.reset();
    program.state = AppState{};
    ReadLocationFile(program.state, program.host);
    const QPointer<QTimer> unasked = answerNextPrompt("", true, &prompt);
    prompt.clear();
    program.window = std::make_unique<MainWindow>(program.state, program.host);
    program.window->show();
    program.window->start(std::nullopt, {});
    QTest::qWait(200);
    QCOMPARE(prompt, QString());
    delete unasked.data();
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
