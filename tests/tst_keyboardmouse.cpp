// Habits players bring from every other program: Return and Enter press the
// focused button, the wheel changes only the box that has the focus, a
// dialog chosen from the menu comes back even from minimized, a message
// stays until it is dismissed, and the arrow keys pick a file.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "manual/InstructionsDialog.h"
#include "platform/Host.h"
#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/WidgetNames.h"

#include <QPlainTextEdit>
#include <QWheelEvent>

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Doom located as a recording stand-in, a WAD folder, and a folder holding
// a single executable for the locate dialogs.
struct Program : RecordingProgram {

    Program() {
        drives.putRecorder("GAMES/DOOM/engine");
        drives.put("WADS/ONLY.WAD", "PWAD");
        // A WAD no response file line can hold: its folder's name has a tab.
        drives.put("My\tWads/TAB.WAD", "PWAD");
        drives.put("ONE/GAME.EXE", "MZ");
        locateDoomIn("GAMES\\DOOM", "engine");
        start();
    }

    LaunchDialog* doom() { return dialog(GameId::Doom); }
    LaunchForms& launchForms() { return window->launchForms(); }
    SetupForms& setupForms() { return window->setupForms(); }
};

// Gives a widget the keyboard focus, with its window in front.
void focus(QWidget* widget) {
    QVERIFY(widget);
    widget->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widget->window()));
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

void pressEnter(QWidget* widget, bool keypad) {
    if (keypad)
        QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(widget, Qt::Key_Return);
}

// A turn of the mouse wheel over a box. (Over its edit field the turn
// reaches the box too, but only when the window system delivers it.)
void wheel(QWidget* widget, int steps) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Opens the dialog of one kind and tells which of its buttons to press, and
// how to see that it was pressed.
struct ButtonCase {
    const char* name;
    std::function<QWidget*(Program&)> open;
    const char* button;
    std::function<bool(Program&)> pressed;
};

QWidget* openDoom(Program& p) {
    return p.open(Qt::Key_F1, GameId::Doom);
}

QWidget* openSetup(Program& p) {
    p.press(Qt::Key_F8);
    return p.setupForms().setup().get();
}

QWidget* openLocate(Program& p) {
    click(child<QPushButton>(openSetup(p), ui::setup::Doom));
    return p.setupForms().locate(GameId::Doom).get();
}

QWidget* openWad(Program& p) {
    click(child<QPushButton>(openDoom(p), ui::launch::Browse));
    return p.launchForms().wad().get();
}

const std::vector<ButtonCase>& buttonCases() {
    static const std::vector<ButtonCase> all = {
        {"launch dialog, Go Back", openDoom, ui::launch::GoBack,
         [](Program& p) { return !p.doom(); }},
        {"launch dialog, Browse", openDoom, ui::launch::Browse,
         [](Program& p) { return p.launchForms().wad().isLoaded(); }},
        {"launch dialog, Launch",
         [](Program& p) -> QWidget* {
             QWidget* d = openDoom(p);
             pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
             return d;
         },
         ui::launch::Launch,
         [](Program& p) {
             return !p.doom() && pathExists(p.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg");
         }},
        {"modem dialog, Go Back",
         [](Program& p) -> QWidget* {
             pick(child<QComboBox>(openDoom(p), ui::launch::GameType), "Modem");
             return p.launchForms().modem().get();
         },
         ui::modem::GoBack,
         [](Program& p) {
             return !p.launchForms().modem().isLoaded() && p.state.UartArg == Uart::Chip16550;
         }},
        {"serial dialog, Go Back",
         [](Program& p) -> QWidget* {
             pick(child<QComboBox>(openDoom(p), ui::launch::GameType), "Serial Link");
             answerNextPrompt("192.0.2.7");
             return p.launchForms().serial().get();
         },
         ui::serial::GoBack,
         [](Program& p) {
             return p.state.SerialPortArg == 4 && p.state.PeerAddress == "192.0.2.7";
         }},
        {"WAD browser, Go Back", openWad, ui::browser::GoBack,
         [](Program& p) { return !p.launchForms().wad().get()->isVisible(); }},
        {"Setup, Doom", openSetup, ui::setup::Doom,
         [](Program& p) {
             return p.setupForms().locate(GameId::Doom).get()->isVisible() &&
                    p.setupForms().locations()[0].Located;
         }},
        {"locate dialog, Go Back", openLocate, ui::browser::GoBack,
         [](Program& p) { return !p.setupForms().locate(GameId::Doom).get()->isVisible(); }},
        {"manual, Fine Tuning",
         [](Program& p) -> QWidget* {
             p.press(Qt::Key_F9);
             return p.window->instructions().get();
         },
         ui::manual::FineTuning,
         [](Program& p) {
             return child<QPlainTextEdit>(p.window->instructions().get(), ui::manual::Text)
                 ->toPlainText()
                 .startsWith("Now for the tough part");
         }},
    };
    return all;
}

} // namespace

class KeyboardMouseTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void enterInABoxLaunches();
    void steppingThroughGameTypesOpensOnlyWhereItStops();
    void wheelChangesOnlyTheFocusedBox();
    void minimizedDialogComesBackFromTheMenu();
    void theMenuKeysWorkFromEveryWindow();
    void refusedWadMessageStaysAfterItsEnter();
    void arrowKeysPickAFile();
    void typingAFolderNameGoesToIt();
    void focusedListsShowIt();
};

void KeyboardMouseTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("keypad");
    for (size_t i = 0; i < buttonCases().size(); ++i) {
        const QByteArray name(buttonCases()[i].name);
        QTest::newRow(name + ", Return") << int(i) << false;
        QTest::newRow(name + ", keypad Enter") << int(i) << true;
    }
}

void KeyboardMouseTest::enterPressesTheFocusedButton() {
    QFETCH(int, index);
    QFETCH(bool, keypad);
    const ButtonCase& c = buttonCases()[size_t(index)];
    Program program;
    QWidget* dialog = c.open(program);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto* button = child<QPushButton>(dialog, c.button);
    focus(button);
    QVERIFY(!c.pressed(program));
    pressEnter(button, keypad);
    QVERIFY(c.pressed(program));
    QVERIFY(!failureMessage());
}

void KeyboardMouseTest::enterInABoxLaunches() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // Return or Enter in a box launches, as a default button does. A Game
    // Type typed that is none is refused, and the text stays.
    auto* gameType = child<QComboBox>(d, ui::launch::GameType);
    focus(gameType);
    type(gameType, "Normal ");
    pressEnter(gameType->lineEdit(), false);
    QTRY_VERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("pick a Game Type"),
             qPrintable(failureMessage()->text()));
    QTest::keyClick(failureMessage(), Qt::Key_Escape);
    QTRY_VERIFY(!failureMessage());
    QCOMPARE(gameType->currentText(), "Normal ");
    pick(gameType, "Normal");
    // Text typed in any other box that matches no entry is told first:
    // Cancel keeps the boxes as they were and starts nothing.
    const std::pair<const char*, const char*> boxes[] = {{ui::launch::Skill, "Hurt"},
                                                         {ui::launch::Warp, "e1m2"},
                                                         {ui::launch::Fast, "on"},
                                                         {ui::launch::Turbo, "10"},
                                                         {ui::launch::Monsters, "off"}};
    bool keypad = false;
    for (const auto& [name, text] : boxes) {
        auto* box = child<QComboBox>(d, name);
        focus(box);
        type(box, text);
        pressEnter(box->lineEdit(), keypad = !keypad);
        QTRY_VERIFY(messageNamed("unlistedText"));
        QVERIFY2(messageNamed("unlistedText")->text().contains(text),
                 qPrintable(messageNamed("unlistedText")->text()));
        QTest::keyClick(messageNamed("unlistedText"), Qt::Key_Escape);
        QTRY_VERIFY(!messageNamed("unlistedText"));
        QCOMPARE(box->currentText(), text);
        QCOMPARE(program.host.programsStarted(), 0);
    }
    QCOMPARE(program.doom(), d);
    QVERIFY(d->isVisible());
    // Enter while a box's list is open picks the entry, and launches nothing.
    focus(gameType);
    gameType->showPopup();
    QTRY_VERIFY(gameType->view()->isVisible());
    gameType->view()->setCurrentIndex(gameType->view()->model()->index(0, 0));
    QTest::keyClick(gameType->view(), Qt::Key_Return);
    QTRY_VERIFY(!gameType->view()->isVisible());
    QCOMPARE(gameType->currentText(), "Normal");
    QVERIFY(!messageNamed("unlistedText"));
    QCOMPARE(program.host.programsStarted(), 0);
}

void KeyboardMouseTest::wheelChangesOnlyTheFocusedBox() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    auto* goBack = child<QPushButton>(d, ui::launch::GoBack);
    focus(goBack);
    for (const char* name : {ui::launch::GameType, ui::launch::Skill, ui::launch::Warp,
                             ui::launch::Fast, ui::launch::Turbo, ui::launch::Monsters}) {
        auto* box = child<QComboBox>(d, name);
        for (int steps : {1, 2, -1})
            wheel(box, steps);
        QCOMPARE(box->currentText(), "");
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY2(goBack->hasFocus(), name);
    }
    QVERIFY(!program.launchForms().modem().isLoaded());
    QVERIFY(!program.launchForms().serial().isLoaded());

    // The box with the focus still takes the wheel.
    auto* skill = child<QComboBox>(d, ui::launch::Skill);
    focus(skill);
    wheel(skill, 1);
    QCOMPARE(skill->currentText(), "I'm too young to die");

    // So does the drive list of the WAD browser, only with the focus.
    click(child<QPushButton>(d, ui::launch::Browse));
    WadBrowser* wad = program.launchForms().wad().get();
    program.drives.addDrive('d', "drive d");
    QVERIFY(wad);
    focus(wad->files());
    const QString drive = wad->drives()->drive();
    wheel(wad->drives(), 1);
    wheel(wad->drives(), -1);
    QCOMPARE(wad->drives()->drive(), drive);
}

void KeyboardMouseTest::theMenuKeysWorkFromEveryWindow() {
    // The menu's keys pressed in the program's other windows do what they
    // do in the main window: F9 the manual from a launch dialog and from
    // Extras, F1 Doom's launch dialog from Setup and from the manual.
    Program program;
    auto manualShown = [&] {
        InstructionsDialog* manual = program.window->instructions().get();
        return manual && manual->isVisible();
    };
    auto doomShown = [&] {
        LaunchDialog* d = program.launchForms().launch(GameId::Doom).get();
        return d && d->isVisible();
    };
    struct Row {
        const char* name;
        std::function<QWidget*()> open;
        Qt::Key key;
        std::function<bool()> opened;
    };
    const Row rows[] = {
        {"launch dialog", [&] { return openDoom(program); }, Qt::Key_F9, manualShown},
        {"Extras",
         [&]() -> QWidget* {
             click(child<QPushButton>(openDoom(program), ui::launch::Extras));
             return program.launchForms().extras(GameId::Doom).get();
         },
         Qt::Key_F9, manualShown},
        {"Setup", [&] { return openSetup(program); }, Qt::Key_F1, doomShown},
        {"manual",
         [&]() -> QWidget* {
             program.press(Qt::Key_F9);
             return program.window->instructions().get();
         },
         Qt::Key_F1, doomShown},
    };
    for (const Row& row : rows) {
        QWidget* window = row.open();
        QVERIFY2(window, row.name);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (row.key == Qt::Key_F9) // the manual opens anew
            program.window->instructions().unload();
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), row.key);
        QTRY_VERIFY2(row.opened(), row.name);
        // Each window goes, for the next row to start as the program does.
        program.window->instructions().unload();
        program.setupForms().setup().hide();
        program.launchForms().launch(GameId::Doom).unload();
        QTRY_VERIFY(!program.launchForms().launch(GameId::Doom).get());
    }
}

void KeyboardMouseTest::minimizedDialogComesBackFromTheMenu() {
    Program program;
    struct Row {
        const char* name;
        std::function<QWidget*()> show;
    };
    const Row rows[] = {
        {"launch dialog", [&] { return openDoom(program); }},
        {"WAD browser",
         [&]() -> QWidget* {
             click(child<QPushButton>(program.doom(), ui::launch::Browse));
             return program.launchForms().wad().get();
         }},
        {"Setup", [&] { return openSetup(program); }},
        {"locate dialog",
         [&]() -> QWidget* {
             click(child<QPushButton>(program.setupForms().setup().get(), ui::setup::Doom));
             return program.setupForms().locate(GameId::Doom).get();
         }},
        {"manual",
         [&]() -> QWidget* {
             program.press(Qt::Key_F9);
             return program.window->instructions().get();
         }},
    };
    for (const Row& row : rows) {
        QWidget* dialog = row.show();
        QVERIFY2(dialog, row.name);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->showMinimized();
        QTRY_VERIFY(dialog->isMinimized());
        program.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.window.get()));

        QCOMPARE(row.show(), dialog); // the same dialog, shown again
        QVERIFY2(!dialog->isMinimized(), row.name);
        QVERIFY2(dialog->isVisible(), row.name);
        QVERIFY2(QTest::qWaitForWindowActive(dialog), row.name);
    }
}

void KeyboardMouseTest::refusedWadMessageStaysAfterItsEnter() {
    Program program;
    QWidget* wadDialog = openWad(program);
    auto* wad = qobject_cast<WadBrowser*>(wadDialog);
    QVERIFY(wad);
    wad->directories()->setPath("C:\\My\tWads");
    singleClick(wad->files(), "TAB.WAD");
    focus(wad->files());
    QTest::keyClick(wad->files(), Qt::Key_Return);
    QVERIFY(failureMessage());
    QTest::qWait(100);
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("C:\\My\\x09Wads\\TAB.WAD"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.state.WadArg, std::string());
    // The player dismisses it; the browser is still there.
    QTest::keyClick(failureMessage(), Qt::Key_Return);
    QTRY_VERIFY(!failureMessage());
    QVERIFY(wad->isVisible());
}

void KeyboardMouseTest::arrowKeysPickAFile() {
    Program program;
    // A WAD folder with one file: Down picks it, Return takes it.
    auto* wad = qobject_cast<WadBrowser*>(openWad(program));
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS");
    focus(wad->files());
    QTest::keyClick(wad->files(), Qt::Key_Down);
    QCOMPARE(wad->files()->fileName(), "ONLY.WAD");
    QTest::keyClick(wad->files(), Qt::Key_Return);
    QCOMPARE(program.state.WadArg, std::string("C:\\WADS\\ONLY.WAD"));
    QVERIFY(!wad->isVisible());

    // A locate dialog: Up picks the file too, and the pick is the game's location.
    auto* locate = qobject_cast<LocateDialog*>(openLocate(program));
    QVERIFY(locate);
    locate->directories()->setPath("C:\\ONE");
    focus(locate->files());
    QTest::keyClick(locate->files(), Qt::Key_Up);
    QCOMPARE(locate->files()->fileName(), "GAME.EXE");
    QCOMPARE(program.setupForms().locations()[0].ExePath, std::string("C:\\ONE\\GAME.EXE"));
    QCOMPARE(program.setupForms().locations()[0].DirPath, std::string("C:\\ONE"));

    // In a longer list the arrows move the pick from file to file.
    program.drives.put("ONE/OTHER.EXE", "MZ");
    locate->directories()->setPath("C:\\ONE");
    focus(locate->files());
    QTest::keyClick(locate->files(), Qt::Key_Down);
    QCOMPARE(locate->files()->fileName(), "GAME.EXE");
    QTest::keyClick(locate->files(), Qt::Key_Down);
    QCOMPARE(locate->files()->fileName(), "OTHER.EXE");
    QCOMPARE(program.setupForms().locations()[0].ExePath, std::string("C:\\ONE\\OTHER.EXE"));
}

void KeyboardMouseTest::typingAFolderNameGoesToIt() {
    Program program;
    program.drives.put("WAR/x.txt", "x");
    auto* locate = qobject_cast<LocateDialog*>(openLocate(program));
    QVERIFY(locate);
    locate->directories()->setPath("C:\\");
    focus(locate->directories());
    // The folders are indented under the drive; their names are what a player types.
    QTest::keyClicks(locate->directories(), "wa");
    QCOMPARE(locate->directories()->currentItem()->text(), "  WADS");
    QTest::keyClick(locate->directories(), Qt::Key_Return);
    QCOMPARE(locate->files()->path(), "C:\\WADS");
}

void KeyboardMouseTest::focusedListsShowIt() {
    // A player moving with the keyboard sees which list has the focus: its
    // frame is drawn as the focused drop-down lists' is.
    Program program;
    QWidget* wad = openWad(program);
    QVERIFY(wad);
    for (const char* name : {ui::browser::Folders, ui::browser::Files}) {
        auto* list = child<QListWidget>(wad, name);
        focus(child<QWidget>(wad, ui::browser::Drive));
        QVERIFY(!list->hasFocus());
        const QImage without = list->grab().toImage();
        focus(list);
        const QImage with = list->grab().toImage();
        // The frame, along all four edges, is drawn otherwise.
        int changedEdges = 0;
        auto changed = [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); };
        bool top = false, bottom = false, left = false, right = false;
        for (int x = 2; x < with.width() - 2; ++x) {
            top = top || changed(x, 0) || changed(x, 1);
            bottom = bottom || changed(x, with.height() - 1) || changed(x, with.height() - 2);
        }
        for (int y = 2; y < with.height() - 2; ++y) {
            left = left || changed(0, y) || changed(1, y);
            right = right || changed(with.width() - 1, y) || changed(with.width() - 2, y);
        }
        changedEdges = top + bottom + left + right;
        QVERIFY2(changedEdges == 4, name);
    }
}

void KeyboardMouseTest::steppingThroughGameTypesOpensOnlyWhereItStops() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    auto* gameType = child<QComboBox>(d, ui::launch::GameType);
    focus(gameType);
    auto step = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    // Down from empty to "Serial Link", past Modem: no dialog on the way.
    for (int i = 0; i < 3; ++i)
        step(Qt::Key_Down);
    QCOMPARE(gameType->currentText(), "Serial Link");
    QVERIFY(!program.launchForms().modem().isLoaded());
    QVERIFY(!program.launchForms().serial().isLoaded());
    // Return opens the one it stopped on.
    step(Qt::Key_Return);
    QTRY_VERIFY(program.launchForms().serial().get() &&
                program.launchForms().serial().get()->isVisible());
    QVERIFY(!program.launchForms().modem().isLoaded());
    answerNextPrompt("");
    click(child<QPushButton>(program.launchForms().serial().get(), ui::serial::GoBack));

    // Up to Modem, then Tab out of the box: Modem Settings opens.
    focus(gameType);
    step(Qt::Key_Up);
    QCOMPARE(gameType->currentText(), "Modem");
    QVERIFY(!program.launchForms().modem().isLoaded());
    step(Qt::Key_Tab);
    QTRY_VERIFY(program.launchForms().modem().get() &&
                program.launchForms().modem().get()->isVisible());
    click(child<QPushButton>(program.launchForms().modem().get(), ui::modem::GoBack));

    // Up to Normal and away: nothing to open.
    focus(gameType);
    step(Qt::Key_Up);
    step(Qt::Key_Tab);
    QCOMPARE(gameType->currentText(), "Normal");
    QVERIFY(!program.launchForms().modem().isLoaded());
    QVERIFY(!program.launchForms().serial().isLoaded());

    // Picked from the open list, it opens at once.
    pick(gameType, "Modem");
    QVERIFY(program.launchForms().modem().get());
}

QTEST_MAIN(KeyboardMouseTest)
#include "tst_keyboardmouse.moc"
