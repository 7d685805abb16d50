// A launch dialog as a player meets it: its layout and names, the keyboard,
// what a launch writes and starts with recording stand-ins for the engines,
// empty boxes at every opening, and what a launch that cannot start says.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/ThreeGames.h"
#include "support/WidgetNames.h"

#include <QAccessible>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

class LaunchDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and data row, also after a failed one. A
    // message left open would otherwise be found by the next test's failureMessage or
    // visibleFailureMessages.
    void cleanup() { closeFailureMessages(); }
    void hasItsLayoutAndNames();
    void keyboardWalksTheRowsAndKeepsTypedText();
    void doomLaunchWritesTheResponseFileAndStartsTheGame();
    void doom2TurboComesFromCombo5();
    // Qt Test pairs this with the slot of the same name without _data: it fills the table first,
    // and the test then runs once for each row.
    void emptyGameTypeStartsANormalGame_data();
    void emptyGameTypeStartsANormalGame();
    void emptyBoxesSayWhatTheyGive();
    void everyOpeningStartsWithEmptyBoxes();
    void closingThroughTheFrameIsGoBack();
    void launchStartsInItsOwnGameFolder();
    void twoGamesInOneFolderEachReadTheirOwnSwitches();
    void gameWithoutLocationShowsTheNoticeAlone();
    void vanishedGameFolderIsReported();
    void programThatCannotStartIsReported();
    void lastLaunchFillsInWhatThePreviousLaunchUsed();
    void lastLaunchWithNoEarlierLaunchSaysSo();
    void lastLaunchIsNotReadWhereOthersCanChangeIt();
    void typedTextThatIsNoEntryIsToldBeforeStarting();
};

// Opens the three games' dialogs in turn and checks each against its row of expectations. None is
// closed in between, so the later ones open beside the earlier ones.
void LaunchDialogTest::hasItsLayoutAndNames() {
    ThreeGames program;
    // What differs between the games. The Turbo box needs a column because Doom II's has an object
    // name of its own; the other boxes share their names across the dialogs.
    struct Row {
        Qt::Key key;
        GameId game;
        const char *name, *caption, *launch, *turbo;
    };
    const Row rows[] = {
        {Qt::Key_F1, GameId::Doom, ui::launch::Doom, "Doom", "Launch !!!", ui::launch::Turbo},
        {Qt::Key_F2, GameId::Doom2, ui::launch::Doom2, "Doom2", "Launch !!!",
         ui::launch::TurboDoom2},
        {Qt::Key_F3, GameId::Heretic, ui::launch::Heretic, "Heretic", "Charge !!!",
         ui::launch::Turbo}};
    for (const Row& row : rows) {
        LaunchDialog* d = program.open(row.key, row.game);
        QVERIFY(d);
        QCOMPARE(d->objectName(), row.name);
        QCOMPARE(d->windowTitle(), row.caption);
        QCOMPARE(child<QPushButton>(d, ui::launch::Launch)->text(), row.launch);
        QCOMPARE(child<QPushButton>(d, ui::launch::GoBack)->text(), "Go Back");
        QCOMPARE(child<QPushButton>(d, ui::launch::Browse)->text(), "Browse...");
        QVERIFY(child<QLabel>(d, ui::launch::Picture));
        QVERIFY(!child<QLabel>(d, ui::launch::Picture)->pixmap().isNull());
        QVERIFY(child<QComboBox>(d, row.turbo));
        QCOMPARE(child<QPushButton>(d, ui::launch::Launch)->palette().color(QPalette::Button),
                 QColor(192, 192, 192));
        // Paired with captions by index, so the two arrays must keep the same order and the same
        // length of six.
        const char* boxes[] = {ui::launch::GameType, ui::launch::Skill, ui::launch::Warp,
                               ui::launch::Fast,     row.turbo,         ui::launch::Monsters};
        const char* captions[] = {"Game Type",     "Skill Level", "Warp to Level",
                                  "Fast Monsters", "Turbo",       "Monsters"};
        for (int i = 0; i < 6; ++i) {
            auto* box = child<QComboBox>(d, boxes[i]);
            QVERIFY(box);
            QVERIFY(box->isEditable());
            QCOMPARE(box->currentText(), "");
            // A label counts when it has both the right text and this box as its buddy. The buddy
            // link is what ties the caption to the box for keyboard mnemonics and screen readers,
            // so a label merely placed beside it would not pass.
            bool labelled = false;
            for (QLabel* label : d->findChildren<QLabel*>())
                labelled = labelled || (label->buddy() == box && label->text() == captions[i]);
            QVERIFY2(labelled, captions[i]);
        }
        // The browse button is the buddy of its row's label and keeps its caption as its name.
        auto* browse = child<QPushButton>(d, ui::launch::Browse);
        QVERIFY(browse->accessibleName().isEmpty() || browse->accessibleName() == browse->text());
        bool browseLabelled = false;
        for (QLabel* label : d->findChildren<QLabel*>())
            browseLabelled =
                browseLabelled || (label->buddy() == browse && label->text() == "Wad Browser");
        QVERIFY(browseLabelled);
        // One entry for each level: 4 episodes of 9 maps make 36 for Doom, Doom II has 32 maps in
        // one run, and 5 episodes of 9 make 45 for Heretic.
        QCOMPARE(child<QComboBox>(d, ui::launch::Warp)->count(),
                 int(row.game == GameId::Doom    ? 36
                     : row.game == GameId::Doom2 ? 32
                                                 : 45));
        // Equal minimum and maximum sizes mean that the player cannot resize the dialog, which is
        // also why it offers no maximize button.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
}

// Walks the tab order from the box focused at opening, then checks that leaving a box by Tab or
// Enter neither corrects the typed text nor adds it to the list.
void LaunchDialogTest::keyboardWalksTheRowsAndKeepsTypedText() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(d, ui::launch::GameType));
    const char* order[] = {ui::launch::Skill,  ui::launch::Warp,     ui::launch::Fast,
                           ui::launch::Turbo,  ui::launch::Monsters, ui::launch::Browse,
                           ui::launch::Launch, ui::launch::GoBack};
    // Each Tab goes to whichever widget has the focus now, so every step builds on the one before.
    // A widget added to the dialog's tab order between these has to be added to the array too.
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }

    auto* fast = child<QComboBox>(d, ui::launch::Fast);
    // Lower case on purpose: the list has "ON", and a completer that ignores case could replace
    // the typed text with the entry when the box is left.
    type(fast, "on");
    QTest::keyClick(fast->lineEdit(), Qt::Key_Tab);
    QCOMPARE(fast->currentText(), "on");
    auto* turbo = child<QComboBox>(d, ui::launch::Turbo);
    type(turbo, "10");
    QTest::keyClick(turbo->lineEdit(), Qt::Key_Return);
    QCOMPARE(turbo->currentText(), "10");
    // An editable QComboBox inserts typed text as a new entry on Enter unless its insert policy
    // forbids it. The counts of 9 and 2 show that neither "10" nor "on" was added.
    QCOMPARE(turbo->count(), 9);
    QCOMPARE(fast->count(), 2);
    QCOMPARE(d->choices().fast, std::string("on"));
}

void LaunchDialogTest::doomLaunchWritesTheResponseFileAndStartsTheGame() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(program.responseFile("Games/Doom"), std::string()); // created empty on opening
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    pick(child<QComboBox>(d, ui::launch::Warp), "E1M3");
    pick(child<QComboBox>(d, ui::launch::Skill), "Hurt me plenty");
    pick(child<QComboBox>(d, ui::launch::Fast), "ON");
    pick(child<QComboBox>(d, ui::launch::Turbo), "150");
    pick(child<QComboBox>(d, ui::launch::Monsters), "ON");
    click(child<QPushButton>(d, ui::launch::Launch));

    // The lines have a fixed order, -warp before -skill, whatever order the boxes were filled in;
    // here Warp is picked first. E1M3 becomes "-warp 1 3" and "Hurt me plenty", third in the list,
    // "-skill 3". Monsters at ON adds no line, as monsters are what the engine gives without a
    // switch.
    const std::string expected =
        responseOf({"", " -warp 1 3", " -skill 3", " -Fast", " -turbo 150"});
    QCOMPARE(program.responseFile("Games/Doom"), expected);
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[0], "cwd=" + hostPath(program.drives.driveC() / "Games/Doom"));
    QCOMPARE(seen[1], "program=" + hostPath(program.drives.driveC() / "Games/Doom/engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets("DOOM.WAD", {" -warp 1 3", " -skill 3", " -Fast", " -turbo 150"}));
    QVERIFY(!program.dialog(GameId::Doom));
}

// Doom II's Turbo box has another object name than the other games' box, so its value could be
// lost without any other test noticing. Typing 75 must end up as "-turbo 75".
void LaunchDialogTest::doom2TurboComesFromCombo5() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    type(child<QComboBox>(d, ui::launch::TurboDoom2), "75");
    click(child<QPushButton>(d, ui::launch::Launch));
    // Warp and Skill were left empty, yet both switches are written: an empty Warp box gives
    // "-warp 1" for Doom II, and an empty Skill box "-skill 2".
    QCOMPARE(program.responseFile("Games/Doom2"),
             responseOf({"", " -warp 1", " -skill 2", " -turbo 75"}));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Doom2/engine"));
}

void LaunchDialogTest::emptyGameTypeStartsANormalGame_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Launch !!! clicked") << false;
    // Launch !!! is the dialog's default button: Enter from a box whose
    // list is closed presses it.
    QTest::newRow("Enter in the Warp box") << true;
}

void LaunchDialogTest::emptyGameTypeStartsANormalGame() {
    QFETCH(bool, byEnter);
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(d);
    auto* launch = child<QPushButton>(d, ui::launch::Launch);
    QVERIFY(launch->isDefault());
    auto* warp = child<QComboBox>(d, ui::launch::Warp);
    // The label is turned into numbers: E5M9 gives "-warp 5 9", and the level's name after it
    // plays no part in the switch.
    pick(warp, "E5M9    Skein of D'sparil");
    if (byEnter) {
        // Enter is sent to the focused widget, so this makes sure the key comes from the Warp box
        // and not from the Launch button itself.
        QCOMPARE(QApplication::focusWidget(), warp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        click(launch);
    }
    // Nothing is asked: the empty box said it plays a normal game. The
    // launch is the Normal one, byte for byte.
    QVERIFY(!messageNamed("emptyGameType"));
    program.waitForStart();
    QCOMPARE(program.responseFile("Games/Heretic"), responseOf({"", " -warp 5 9", " -skill 2"}));
    QCOMPARE(program.argumentsSeen(),
             engineArguments(program.drives.iwads() / "HERETIC.WAD", {" -warp 5 9", " -skill 2"}));
    QVERIFY(!program.dialog(GameId::Heretic));
}

// Checks that the grey text of each empty box tells the truth: first the text and its accessible
// description, then a launch with every box empty, whose switches must match what the grey texts
// named.
void LaunchDialogTest::emptyBoxesSayWhatTheyGive() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(d);
    auto* warp = child<QComboBox>(d, ui::launch::Warp);
    const std::pair<const char*, QString> boxes[] = {{ui::launch::GameType, "Normal"},
                                                     {ui::launch::Skill, "Yellowbellies-r-us"},
                                                     {ui::launch::Warp, warp->itemText(0)},
                                                     {ui::launch::Fast, "OFF"},
                                                     {ui::launch::Turbo, "100"},
                                                     {ui::launch::Monsters, "ON"}};
    for (const auto& [name, given] : boxes) {
        auto* box = child<QComboBox>(d, name);
        // Its text stays empty; the grey text says what empty gives, and a
        // screen reader hears it as the box's description.
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(box->lineEdit()->placeholderText(), given);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(box);
        QVERIFY(heard);
        QCOMPARE(heard->text(QAccessible::Value), QString());
        QCOMPARE(heard->text(QAccessible::Description), given);
    }
    // Typed into, the box is heard by its text; the grey text is gone.
    type(warp, "E2M2");
    QCOMPARE(QAccessible::queryAccessibleInterface(warp)->text(QAccessible::Description), "E2M2");
    // Launched all empty, the response file is that of the entries they
    // name, as ever.
    warp->lineEdit()->selectAll();
    QTest::keyClick(warp->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(warp->lineEdit()->placeholderText(), warp->itemText(0));
    click(child<QPushButton>(d, ui::launch::Launch));
    program.waitForStart();
    // The first Warp entry gives "-warp 1 1" and Yellowbellies-r-us "-skill 2". Fast OFF, Turbo
    // 100 and Monsters ON are what the engine does anyway, so they leave no line.
    QCOMPARE(program.responseFile("Games/Heretic"), responseOf({"", " -warp 1 1", " -skill 2"}));
}

void LaunchDialogTest::everyOpeningStartsWithEmptyBoxes() {
    ThreeGames program;
    // A QPointer becomes null if the dialog is deleted, so it can still be asked about after Go
    // Back, where a plain pointer might dangle.
    QPointer<LaunchDialog> first = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(first);
    pick(child<QComboBox>(first, ui::launch::Skill), "Nightmare");
    type(child<QComboBox>(first, ui::launch::Fast), "typed");
    click(child<QPushButton>(first, ui::launch::GoBack));
    QVERIFY(!program.dialog(GameId::Doom));
    QCOMPARE(program.responseFile("Games/Doom"), std::string());

    LaunchDialog* second = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(second);
    // Either outcome is accepted: the closed dialog was deleted, or it still exists and a
    // different one was opened. What fails is getting the same living dialog back.
    QVERIFY(second != first.data() || first.isNull());
    for (const char* box : {ui::launch::GameType, ui::launch::Skill, ui::launch::Warp,
                            ui::launch::Fast, ui::launch::Turbo, ui::launch::Monsters})
        QCOMPARE(child<QComboBox>(second, box)->currentText(), "");

    // Choosing the game again while it is open keeps the dialog as it is.
    pick(child<QComboBox>(second, ui::launch::Skill), "Ultra-Violence");
    // The same pointer must come back, and the picked skill with it: pressing the game's key again
    // raises no second dialog and clears nothing.
    QCOMPARE(program.open(Qt::Key_F1, GameId::Doom), second);
    QCOMPARE(child<QComboBox>(second, ui::launch::Skill)->currentText(), "Ultra-Violence");
}

void LaunchDialogTest::closingThroughTheFrameIsGoBack() {
    ThreeGames program;
    // Put there before the dialog opens. Opening creates an empty file where there is none, so a
    // file with text in it is needed to show that an existing one is left as it is.
    program.drives.put("Games/Doom/Bolt_Rig.cfg", "old switches\r\n");
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // Opening never empties the file a game may be about to read.
    QCOMPARE(program.responseFile("Games/Doom"), std::string("old switches\r\n"));
    d->close();
    QVERIFY(!program.dialog(GameId::Doom));
    QCOMPARE(program.responseFile("Games/Doom"), std::string("old switches\r\n"));
    QVERIFY(program.open(Qt::Key_F1, GameId::Doom));
    QTest::keyClick(program.dialog(GameId::Doom), Qt::Key_Escape);
    QVERIFY(!program.dialog(GameId::Doom));
}

// Two dialogs are open, and the one opened last has moved the launcher's current folder to its own
// game. Launching from the first must go back to Doom's folder, or the engine would start in
// Heretic's and read the wrong response file.
void LaunchDialogTest::launchStartsInItsOwnGameFolder() {
    ThreeGames program;
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    QVERIFY(program.open(Qt::Key_F3, GameId::Heretic));
    QCOMPARE(program.host.currentDirectory(), std::string("C:\\GAMES\\HERETIC"));
    doom->activateWindow();
    pick(child<QComboBox>(doom, ui::launch::GameType), "Normal");
    click(child<QPushButton>(doom, ui::launch::Launch));
    const QStringList seen = program.waitForStart();
    QCOMPARE(seen[0], "cwd=" + hostPath(program.drives.driveC() / "Games/Doom"));
    QCOMPARE(program.argumentsSeen(), program.engineGets("DOOM.WAD", {" -skill 2"}));
    // Still empty from the opening of Heretic's dialog: Doom's switches were not written into the
    // folder that was current before the launch.
    QCOMPARE(program.responseFile("Games/Heretic"), std::string());
}

// Both games share one folder and therefore one response file. Each launch has to write the file
// anew for its own game, whatever the other dialog left in it.
void LaunchDialogTest::twoGamesInOneFolderEachReadTheirOwnSwitches() {
    ThreeGames program;
    program.drives.putRecorder("Games/Shared/doom-engine");
    program.drives.putRecorder("Games/Shared/doom2-engine");
    // Programs come first, then folders, four lines of each in the same order of games. A line
    // with a single space stands for a game that has no location.
    program.drives.put("BoltRig.cfg", "C:\\GAMES\\SHARED\\doom-engine\r\n"
                                      "C:\\GAMES\\SHARED\\doom2-engine\r\n \r\n \r\n"
                                      "C:\\GAMES\\SHARED\r\nC:\\GAMES\\SHARED\r\n \r\n \r\n");
    // The launcher is already running on the configuration ThreeGames gave it. It needs a fresh
    // state and a new start to take in the one just written.
    program.state = AppState{};
    program.start();
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    LaunchDialog* doom2 = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(doom && doom2);

    // The longer launch first, then the shorter one from the dialog opened last.
    doom->activateWindow();
    // Five switches here against two in the second launch. If the file were overwritten without
    // being cut to length, the tail of this one, such as "-nomonsters", would show up in Doom II's
    // arguments.
    pick(child<QComboBox>(doom, ui::launch::GameType), "Normal");
    pick(child<QComboBox>(doom, ui::launch::Warp), "E3M4");
    pick(child<QComboBox>(doom, ui::launch::Fast), "ON");
    pick(child<QComboBox>(doom, ui::launch::Turbo), "250");
    pick(child<QComboBox>(doom, ui::launch::Monsters), "OFF");
    click(child<QPushButton>(doom, ui::launch::Launch));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Shared/doom-engine"));
    QCOMPARE(program.argumentsSeen(),
             program.engineGets(
                 "DOOM.WAD", {" -warp 3 4", " -skill 2", " -Fast", " -turbo 250", " -nomonsters"}));
    // Without this, the next waitForStart could be satisfied by the record of the first engine.
    fs::remove(program.record);

    doom2->activateWindow();
    pick(child<QComboBox>(doom2, ui::launch::GameType), "Normal");
    click(child<QPushButton>(doom2, ui::launch::Launch));
    QCOMPARE(program.waitForStart()[1],
             "program=" + hostPath(program.drives.driveC() / "Games/Shared/doom2-engine"));
    QCOMPARE(program.argumentsSeen(), program.engineGets("DOOM2.WAD", {" -warp 1", " -skill 2"}));
    QCOMPARE(program.responseFile("Games/Shared"), responseOf({"", " -warp 1", " -skill 2"}));
    // Written in one step: nothing is left beside it.
    QCOMPARE(std::distance(fs::directory_iterator(program.drives.driveC() / "Games/Shared"),
                           fs::directory_iterator{}),
             3);
}

void LaunchDialogTest::gameWithoutLocationShowsTheNoticeAlone() {
    ThreeGames program;
    program.press(Qt::Key_F4); // Hexen has a single space for its folder
    QVERIFY(!program.dialog(GameId::Hexen));
    QVERIFY(program.window->notFoundNotice().isLoaded());
    QVERIFY(!failureMessage());
}

void LaunchDialogTest::vanishedGameFolderIsReported() {
    ThreeGames program;
    // The folder goes after the launcher has started, so its configuration still names it. This
    // differs from Hexen's case, where no location was ever set and the notice is shown instead.
    fs::remove_all(program.drives.driveC() / "Games/Heretic");
    program.press(Qt::Key_F3);
    QVERIFY(!program.dialog(GameId::Heretic));
    // Said once, in the player's terms: no notice, no message of files.
    QVERIFY(!program.window->notFoundNotice().isLoaded());
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.startsWith("Heretic is located in C:\\GAMES\\HERETIC, which does not exist."),
             qPrintable(text));
    QVERIFY2(text.contains("Setup") && !text.contains("Bolt_Rig.cfg"), qPrintable(text));
}

void LaunchDialogTest::programThatCannotStartIsReported() {
    ThreeGames program;
    // Only the engine is removed. The folder stays, so the dialog opens normally and the failure
    // comes at Launch.
    fs::remove(program.drives.driveC() / "Games/Doom/engine");
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    // Refused before anything is written: the dialog stays, with its choices.
    QCOMPARE(program.dialog(GameId::Doom), d);
    QCOMPARE(child<QComboBox>(d, ui::launch::GameType)->currentText(), "Normal");
    QVERIFY(failureMessage());
    // The message quotes the whole command as it would have run, with the response file passed as
    // an @ argument.
    QVERIFY2(failureMessage()->text().contains("\"C:\\GAMES\\DOOM\\ENGINE @Bolt_Rig.cfg\""),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.responseFile("Games/Doom"), std::string());
    QVERIFY(program.window->isVisible());
}

void LaunchDialogTest::lastLaunchFillsInWhatThePreviousLaunchUsed() {
    ThreeGames program;
    program.drives.put("WADS/MAPS.WAD", "PWAD");
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    program.pickWad(d, "C:\\WADS", "MAPS.WAD");
    // Apart from Normal, each value differs from what an empty box gives, so a box that was not
    // filled in again cannot pass for one that was.
    const std::pair<const char*, const char*> picks[] = {
        {ui::launch::GameType, "Normal"}, {ui::launch::Skill, "Ultra-Violence"},
        {ui::launch::Warp, "E2M7"},       {ui::launch::Fast, "ON"},
        {ui::launch::Turbo, "175"},       {ui::launch::Monsters, "OFF"}};
    for (const auto& [box, entry] : picks)
        pick(child<QComboBox>(d, box), entry);
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY(!program.dialog(GameId::Doom));
    // Kept to compare with the relaunch below, which must write the same file again, the added WAD
    // included.
    const std::string first = program.responseFile("Games/Doom");
    QVERIFY(first.find("MAPS.WAD") != std::string::npos);
    program.waitForStart();
    // Kept in the launcher's own folder, not the game's.
    QVERIFY(fs::exists(program.drives.prefix() / "last-launch.ini"));
    QVERIFY(!fs::exists(program.drives.driveC() / "Games/Doom/last-launch.ini"));

    // Another game's launch keeps its own.
    LaunchDialog* heretic = program.open(Qt::Key_F3, GameId::Heretic);
    QVERIFY(heretic);
    pick(child<QComboBox>(heretic, ui::launch::GameType), "Normal");
    click(child<QPushButton>(heretic, ui::launch::Launch));
    QVERIFY(!program.dialog(GameId::Heretic));

    fs::remove(program.record);
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(child<QComboBox>(d, ui::launch::Skill)->currentText(),
             ""); // opens empty, as always
    auto* lastLaunch = child<QPushButton>(d, ui::launch::LastLaunch);
    QVERIFY(lastLaunch);
    QCOMPARE(lastLaunch->accessibleName(), "Last Launch");
    click(lastLaunch);
    QVERIFY(!failureMessage());
    for (const auto& [box, entry] : picks) {
        auto* combo = child<QComboBox>(d, box);
        QCOMPARE(combo->currentText(), entry);
        // Setting the text of an editable combo box leaves its current index alone, so the text
        // could match while another entry, or none, is selected.
        QCOMPARE(combo->currentIndex(), combo->findText(entry)); // picked, not only typed
    }
    QVERIFY(child<QLabel>(d, ui::launch::ExtrasInForce)->text().contains("MAPS.WAD"));
    // Filling in the Game Type by program must not bring up a connection dialog. Both pointers may
    // be null, hence the test before isVisible.
    QVERIFY(!program.modem() || !program.modem()->isVisible());
    QVERIFY(!program.serial() || !program.serial()->isVisible());
    click(child<QPushButton>(d, ui::launch::Launch));
    QCOMPARE(program.responseFile("Games/Doom"), first);
    program.waitForStart();

    // A WAD that has gone since is said, and left out.
    fs::remove(program.drives.driveC() / "WADS/MAPS.WAD");
    d = program.open(Qt::Key_F1, GameId::Doom);
    click(child<QPushButton>(d, ui::launch::LastLaunch));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("C:\\WADS\\MAPS.WAD"),
             qPrintable(failureMessage()->text()));
    // A missing WAD does not stop the rest: the boxes are filled in as before, and the WAD alone
    // is dropped from the extras.
    QCOMPARE(child<QComboBox>(d, ui::launch::Warp)->currentText(), "E2M7");
    QVERIFY(!child<QLabel>(d, ui::launch::ExtrasInForce)->text().contains("MAPS.WAD"));
}

void LaunchDialogTest::lastLaunchWithNoEarlierLaunchSaysSo() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    // Something for Last Launch to overwrite: with nothing to fill in, it must leave the player's
    // own text standing.
    type(child<QComboBox>(d, ui::launch::Skill), "Hurt me plenty");
    // Last in the tab order, after Extras.
    auto* lastLaunch = child<QPushButton>(d, ui::launch::LastLaunch);
    QCOMPARE(child<QPushButton>(d, ui::launch::Extras)->nextInFocusChain(), lastLaunch);
    click(lastLaunch);
    QMessageBox* told = messageNamed("noLastLaunch");
    QVERIFY(told);
    QVERIFY2(told->text().contains("no earlier launch of Doom II"), qPrintable(told->text()));
    told->close();
    QCOMPARE(child<QComboBox>(d, ui::launch::Skill)->currentText(), "Hurt me plenty");
    QCOMPARE(program.host.programsStarted(), 0);
    // Asking for a last launch does not create the file; a launch does.
    QVERIFY(!fs::exists(program.drives.prefix() / "last-launch.ini"));
}

void LaunchDialogTest::lastLaunchIsNotReadWhereOthersCanChangeIt() {
    ThreeGames program;
    const fs::path kept = program.drives.prefix() / "last-launch.ini";
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // permissions change.
    std::ofstream(kept) << "[doom]\nskill=Nightmare\nwad=C:\\THEIRS.WAD\n";
    // Set explicitly because the umask normally keeps a new file from being writable by others,
    // and that permission is what makes the launcher refuse it.
    fs::permissions(kept, fs::perms::all);
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    click(child<QPushButton>(d, ui::launch::LastLaunch));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains(QString::fromStdString(kept.string())),
             qPrintable(failureMessage()->text()));
    // The file asks for Nightmare, so an empty Skill box shows that none of it was used.
    QCOMPARE(child<QComboBox>(d, ui::launch::Skill)->currentText(), "");
    closeFailureMessages();

    // A launch replaces it with a file of the player's own, not written
    // through it.
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    program.waitForStart();
    QVERIFY(!failureMessage());
    const std::string now = readAll(kept);
    QVERIFY2(now.find("THEIRS") == std::string::npos, now.c_str());
    QVERIFY2(now.find("gametype=Normal") != std::string::npos, now.c_str());
    // Masks out the one bit that matters here: the file began with every permission set, and after
    // the launch others may no longer write to it.
    QCOMPARE(fs::status(kept).permissions() & fs::perms::others_write, fs::perms::none);
}

// Typed text that matches no entry is replaced by what the empty box would give, but the player is
// told first and can go back. The test answers Cancel once and then OK.
void LaunchDialogTest::typedTextThatIsNoEntryIsToldBeforeStarting() {
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    // A bare number is no entry either: 7 does not become "-skill 7" but falls back to the default
    // skill, 2.
    type(child<QComboBox>(d, ui::launch::Skill), "7");
    type(child<QComboBox>(d, ui::launch::Turbo), "999");
    type(child<QComboBox>(d, ui::launch::Fast), "ON"); // an entry, typed: not told
    click(child<QPushButton>(d, ui::launch::Launch));
    QMessageBox* told = messageNamed("unlistedText");
    QVERIFY(told);
    const QString text = told->text();
    QVERIFY2(text.contains("Skill '7' is no entry of the list: Hey, not too rough (-skill 2) is "
                           "used."),
             qPrintable(text));
    QVERIFY2(text.contains("Turbo '999' is no entry of the list: 100 (no switch) is used."),
             qPrintable(text));
    QVERIFY2(!text.contains("Fast"), qPrintable(text));
    // Cancel stays, with nothing started, for the player to change the boxes.
    QTest::mouseClick(told->button(QMessageBox::Cancel), Qt::LeftButton);
    QCOMPARE(program.host.programsStarted(), 0);
    QVERIFY(program.dialog(GameId::Doom));
    QCOMPARE(child<QComboBox>(d, ui::launch::Skill)->currentText(), "7");

    click(child<QPushButton>(d, ui::launch::Launch));
    // Looked up again, since the launch was asked for a second time and the first message has
    // already been answered.
    told = messageNamed("unlistedText");
    QVERIFY(told);
    QTest::mouseClick(told->button(QMessageBox::Ok), Qt::LeftButton);
    // The second empty item is where "-warp" would stand: Doom's empty Warp box writes no switch,
    // unlike Doom II's and Heretic's. Skill 7 has become "-skill 2", and Turbo 999 leaves no line,
    // as 100 needs none.
    QCOMPARE(program.responseFile("Games/Doom"), responseOf({"", "", " -skill 2", " -Fast"}));
    // One start over both clicks, so the cancelled launch did not run late.
    QCOMPARE(program.host.programsStarted(), 1);
}

// Makes the QApplication and runs the private slots as tests. The moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(LaunchDialogTest)
#include "tst_launchdialog.moc"
