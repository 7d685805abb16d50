// The Extras dialog as a player meets it: opened from a launch dialog by
// Alt+X, walked by keyboard, its Files row filled from its browser and put
// in order by buttons and keys; what it holds reaches the launch, is shown
// under its button, and is remembered across starts, with a file that has
// gone named once and left out.

#include "kept/ExtrasFile.h"
#include "launch/ConnectionDialogs.h"
#include "launch/ExtraFilesBrowser.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "launch/ModTextView.h"
#include "launch/WadBrowser.h"
#include "plan/EngineTable.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Doom located as a recording engine, with a folder of mod files on C.
struct Program : RecordingProgram {

    // Doom is located and every mod file put on disk before start(), so the launcher finds them
    // from its first moment. NOTAWAD.WAD has the right extension but begins with ZIP instead of
    // PWAD, which is what the refusal tests depend on. MYLEVEL.WAD sits in WADS, apart from MODS,
    // because it is picked through the Wad Browser and not through Extras.
    Program() {
        locateRecordingDoom();
        drives.put("MODS/MAPS.WAD", "PWAD maps");
        drives.put("MODS/SPRITES.WAD", "PWAD sprites");
        drives.put("MODS/FIX.DEH", "Patch File for DeHackEd v3.0");
        drives.put("MODS/NOTAWAD.WAD", "ZIP, not a WAD");
        drives.put("WADS/MYLEVEL.WAD", "PWAD level");
        start();
    }

    // Opens the game's Extras from its launch dialog with Alt+X.
    ExtrasDialog* openExtras(LaunchDialog* d) {
        d->activateWindow();
        [&] { QTRY_COMPARE(QGuiApplication::focusWindow(), d->windowHandle()); }();
        QTest::keyClick(d, Qt::Key_X, Qt::AltModifier);
        // A mnemonic presses its button as a click does, a moment later.
        auto& slot = window->launchForms().extras(GameId::Doom);
        [&] { QTRY_VERIFY(slot.get() && slot.get()->isVisible()); }();
        ExtrasDialog* extras = slot.get();
        if (extras) {
            [&] { QVERIFY(QTest::qWaitForWindowActive(extras)); }();
            // The keyboard moves to the dialog a moment after its window.
            [&] { QTRY_VERIFY(extras->isAncestorOf(QApplication::focusWidget())); }();
        }
        return extras;
    }

    // Adds a file from C:\MODS with "Add..." and a double-click.
    void add(ExtrasDialog* extras, const QString& name) {
        click(extras->findChild<QPushButton*>(ui::extras::Add));
        ExtraFilesBrowser* browser = window->launchForms().extraFiles().get();
        QVERIFY(browser);
        browser->directories()->setPath("C:\\MODS");
        doubleClick(browser->files(), name);
    }
};

// Reads the rows as the player sees them, which is not always what is stored: a missing file's row
// carries the suffix " (gone)". Tests that care about the stored paths look at extrasOf() or
// choices() instead.
QStringList listed(ExtrasDialog* extras) {
    QStringList texts;
    for (int i = 0; i < extras->files()->count(); ++i)
        texts << extras->files()->item(i)->text();
    return texts;
}

// The start of a saved game as each engine writes it: the description and
// version text, then the level.
std::string saveStart(const std::string& description, const std::string& version) {
    // The description is padded with zeros to 24 bytes and the version to 16, so whatever follows
    // starts at offset 40. resize() would also cut a longer text; the longest used here, "E1M4
    // (FREEDOOM1)HELLO", has 21 characters and fits.
    std::string bytes = description;
    bytes.resize(24, '\0');
    std::string text = version;
    text.resize(16, '\0');
    return bytes + text;
}
std::string doomSave(const std::string& description, int skill, int episode, int map,
                     const std::string& version = "version 109") {
    // Skill, episode and map land at offsets 40, 41 and 42, one byte each. Skill counts from 0, so
    // doomSave("HELLO", 2, 1, 8) is expected to be listed as MAP08, Hurt me plenty. The casts
    // matter: a char is appended as one raw byte, not as a digit.
    return saveStart(description, version) + char(skill) + char(episode) + char(map) +
           std::string(100, '\x55');
}
// Hexen: a marker (101), then the map and the skill.
std::string hexenSave(const std::string& description, int map, int skill) {
    // The length 4 is given because the marker contains zero bytes; built from the literal alone,
    // the string would end after its first byte. The marker fills offsets 40 to 43, which puts the
    // map at 44 and the skill at 45, the reverse of Doom's order.
    return saveStart(description, "HXS Ver 2.37") + std::string("\x65\0\0\0", 4) + char(map) +
           char(skill) + std::string(100, '\0');
}
// Woof!: two bytes, the level, a checksum, then the WADs it was saved with.
std::string woofSave(const std::string& description, int skill, int map, const std::string& iwad) {
    // Two extra bytes move the level along: skill at 42, episode at 43 (always 1 here), map at 44.
    // Eight checksum bytes follow, so the IWAD's path starts at 53 and runs to the newline. The
    // explicit length 2 keeps the zero byte in the prefix.
    return saveStart(description, "Woof 6.0.0") + std::string("\xdd\0", 2) + char(skill) + char(1) +
           char(map) + std::string(8, '\x9a') + iwad + "\n" + std::string(40, '\0');
}

} // namespace

class ExtrasTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void opensByKeyboardWithLabelledRows();
    void filesAreAddedAndPutInOrder();
    void aFileThatIsNoWadIsRefused();
    void whatIsInForceIsShownAndLaunched();
    void aProgramOfAnUnknownNameIsPlayedAsThePickedFamily();
    void aProgramOfAKnownNameIsPlayedAsItsOwn();
    void theDemosListedAreThePlayersNewestThousand();
    void theLaunchDialogShowsTheModsTitlePicture();
    void whatAModNeedsIsToldBeforeItStarts();
    void theListIsRememberedAndAGoneFileNamedOnce();
    void filesFromTheFileManagerFindTheirGame();
    void theRulesOfPlayByKeyboard();
    void hexenHasClasses();
    void anotherEngineKeepsTheLevelItHas();
    void copySaysItCopied();
    void aModsLevelIsWhereTheEngineStarts();
    void pistolStartFollowsTheEngine();
    void aModIsNamedByItsTextFile();
    void theMapWarpNamesIsPicturedBesideIt();
    void aDemoIsRecordedPlayedAndForgotten();
    void aDemosRecordIsDescribedInALine();
    void savedGamesAreFoundWhereEachEngineKeepsThem_data();
    void savedGamesAreFoundWhereEachEngineKeepsThem();
    void lastLaunchKeepsWhatWasPickedSinceTheDialogOpened();
    void addStartsInThePlayersHome();
};

void ExtrasTest::opensByKeyboardWithLabelledRows() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    // "Extras..." comes last, after "Go Back".
    QWidget* goBack = d->findChild<QPushButton*>(ui::launch::GoBack);
    goBack->setFocus();
    QTest::keyClick(goBack, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::launch::Extras);

    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    QCOMPARE(extras->windowTitle(), "Doom Extras");
    QCOMPARE(extras->objectName(), ui::extras::Dialog);
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::extras::Files);
    // Every row's label is the buddy of its control.
    const std::pair<const char*, const char*> rows[] = {{"Files", ui::extras::Files},
                                                        {"Saved Game", ui::extras::SavedGame},
                                                        {"Demo", ui::extras::Demo},
                                                        {"Demo Name", ui::extras::DemoName},
                                                        {"Network Game", ui::extras::NetGame},
                                                        {"Time Limit", ui::extras::TimeLimit},
                                                        {"Players", ui::extras::Players},
                                                        {"Preset", ui::extras::Preset},
                                                        {"Engine", ui::extras::Engine},
                                                        {"Played As", ui::extras::PlayedAs}};
    for (const auto& [caption, name] : rows) {
        bool labelled = false;
        for (QLabel* label : extras->findChildren<QLabel*>())
            labelled = labelled || (label->text() == caption && label->buddy() &&
                                    label->buddy()->objectName() == name);
        QVERIFY2(labelled, caption);
    }
    QVERIFY(!extras->findChild<QComboBox*>(ui::extras::Class)); // Hexen's alone
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::NetGame)->count(), 3);

    // Tab reaches every control that can be used, in order.
    program.add(extras, "MAPS.WAD");
    extras->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(extras));
    extras->files()->setFocus();
    // Page by page, each picked by its key: Time Limit waits for a
    // deathmatch, Demo Name for a demo; the vanilla engine has no
    // compatibility levels; a program of a name Bolt Rig does not know may
    // be played as another; a preset is saved once it is named. Go Back
    // ends every page.
    const struct {
        Qt::Key key;
        std::vector<const char*> rows;
    } pages[] = {
        {Qt::Key_P,
         {ui::extras::Add, ui::extras::Up, ui::extras::Down, ui::extras::Remove, ui::extras::Demo,
          ui::extras::GoBack}},
        {Qt::Key_N, {ui::extras::NetGame, ui::extras::Players, ui::extras::GoBack}},
        {Qt::Key_E,
         {ui::extras::Engine, ui::extras::PlayedAs, ui::extras::MoreSwitches, ui::extras::Command,
          ui::extras::CopyCommand, ui::extras::GoBack}},
        {Qt::Key_R, {ui::extras::Preset, ui::extras::GoBack}},
    };
    for (const auto& page : pages) {
        if (page.key != Qt::Key_P) {
            QTest::keyClick(QApplication::focusWidget(), page.key, Qt::AltModifier);
            // The keyboard is on the page's first row.
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), page.rows.front());
        }
        for (size_t i = page.key == Qt::Key_P ? 0 : 1; i < page.rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), page.rows[i]);
        }
    }
    // Go Back keeps the list; so does Escape.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!extras->isVisible());
    extras = program.openExtras(d);
    QVERIFY(extras);
    QCOMPARE(listed(extras), QStringList{"MAPS.WAD"});
    QCOMPARE(extras->files()->item(0)->toolTip(), "C:\\MODS\\MAPS.WAD");
    QCOMPARE(extras->files()->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
             "C:\\MODS\\MAPS.WAD");
    QTest::keyClick(extras, Qt::Key_Escape);
    QVERIFY(!extras->isVisible());
    QCOMPARE(program.state.extrasOf(GameId::Doom).Files,
             std::vector<std::string>{"C:\\MODS\\MAPS.WAD"});
}

void ExtrasTest::filesAreAddedAndPutInOrder() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    for (const char* name : {"MAPS.WAD", "SPRITES.WAD", "FIX.DEH", "MAPS.WAD"})
        program.add(extras, name);
    // Added at the end, once each.
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD", "SPRITES.WAD", "FIX.DEH"}));
    extras->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(extras));

    QListWidget* list = extras->files();
    list->setFocus();
    list->setCurrentRow(2);
    click(extras->findChild<QPushButton*>(ui::extras::Up));
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD", "FIX.DEH", "SPRITES.WAD"}));
    QCOMPARE(list->currentRow(), 1);
    // The list's shortcuts need its keyboard focus, which a move gives it
    // back once its window is the active one (the click may come first).
    QTRY_VERIFY(extras->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(listed(extras), QStringList({"FIX.DEH", "MAPS.WAD", "SPRITES.WAD"}));
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier); // at the top already
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD", "SPRITES.WAD", "FIX.DEH"}));
    click(extras->findChild<QPushButton*>(ui::extras::Down)); // at the bottom already
    QCOMPARE(list->currentRow(), 2);
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD", "FIX.DEH"}));
    click(extras->findChild<QPushButton*>(ui::extras::Remove));
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD"}));
    QVERIFY(!failureMessage());
}

void ExtrasTest::aFileThatIsNoWadIsRefused() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    program.add(extras, "NOTAWAD.WAD");
    // The count is checked before the text is read, as failureMessage() can be null, and it also
    // shows that one refused file gives one message.
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("Cannot add C:\\MODS\\NOTAWAD.WAD") && text.contains("IWAD or PWAD"),
             qPrintable(text));
    QCOMPARE(listed(extras), QStringList());
}

void ExtrasTest::whatIsInForceIsShownAndLaunched() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    auto* inForce = d->findChild<QLabel*>(ui::launch::ExtrasInForce);
    QVERIFY(inForce);
    QCOMPARE(inForce->text(), QString());

    // A WAD from the Wad Browser is named as soon as it is chosen.
    click(d->findChild<QPushButton*>(ui::launch::Browse));
    WadBrowser* wad = program.window->launchForms().wad().get();
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(inForce->text(), "MYLEVEL.WAD");

    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    program.add(extras, "MAPS.WAD");
    program.add(extras, "FIX.DEH");
    QCOMPARE(inForce->text(), "MYLEVEL.WAD + 2 files");
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));

    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const fs::path c = program.drives.driveC();
    QCOMPARE(recordedArguments(program.record),
             engineArguments(program.drives.iwads() / "DOOM.WAD", {})
                 << "-file" << QString::fromStdString((c / "WADS/MYLEVEL.WAD").string())
                 << QString::fromStdString((c / "MODS/MAPS.WAD").string()) << "-skill"
                 << "2"
                 << "-deh" << QString::fromStdString((c / "MODS/FIX.DEH").string()));
    QCOMPARE(readAll(c / "GAMES/DOOM/Bolt_Rig.cfg"),
             responseOf({" -file C:\\WADS\\MYLEVEL.WAD", " C:\\MODS\\MAPS.WAD", "", " -skill 2",
                         " -deh C:\\MODS\\FIX.DEH"}));
    // The Extras close with their launch dialog.
    QVERIFY(!extras->isVisible());
}

namespace {

QStringList entriesOf(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

} // namespace

void ExtrasTest::aProgramOfAnUnknownNameIsPlayedAsThePickedFamily() {
    // The stand-in is C:\GAMES\DOOM\engine: no row has its name.
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    auto* engine = extras->findChild<QComboBox*>(ui::extras::Engine);
    auto* playedAs = extras->findChild<QComboBox*>(ui::extras::PlayedAs);
    auto* level = extras->findChild<QComboBox*>(ui::extras::Compatibility);
    auto* command = extras->findChild<QPlainTextEdit*>(ui::extras::Command);
    openPageOf(command);
    QCOMPARE(engine->itemText(0), "As located in Setup (taken for a native engine)");
    QVERIFY(playedAs->isEnabled());
    QCOMPARE(playedAs->currentText(), "A vanilla engine");
    // Every family of the table may be picked, the vanilla one first.
    QStringList families{"A vanilla engine"};
    for (const EngineFamily& family : nativeEngineFamilies())
        if (!familyWord(family).empty())
            families << QString::fromLatin1(family.name);
    QCOMPARE(entriesOf(playedAs), families);
    QVERIFY(!level->isEnabled()); // a vanilla engine has no levels

    // Played as Crispy Doom: its levels, said beside the located program,
    // remembered, and given to the program as Crispy Doom takes them.
    pick(playedAs, "Crispy Doom");
    QCOMPARE(engine->itemText(0), "As located in Setup (taken for Crispy Doom)");
    QVERIFY(level->isEnabled());
    pick(level, "Final Doom (final)");
    QVERIFY2(command->toPlainText().contains("Argument: -gameversion\nArgument: final"),
             qPrintable(command->toPlainText()));
    QVERIFY2(command->toPlainText().contains("Argument: -iwad"),
             qPrintable(command->toPlainText()));
    const std::string kept = readAll(program.drives.prefix() / ExtrasFileName);
    QVERIFY2(kept.find("playedas=crispy-doom\r\n") != std::string::npos, kept.c_str());
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    program.waitForStart();
    QVERIFY2(program.argumentsSeen().join(' ').endsWith("-gameversion final"),
             qPrintable(program.argumentsSeen().join(' ')));

    // Played as a script that picks its own IWAD, it is given none; and a
    // new start shows the pick as it was left.
    program.window.reset();
    program.state = AppState{};
    program.start();
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    extras = program.openExtras(d);
    QVERIFY(extras);
    playedAs = extras->findChild<QComboBox*>(ui::extras::PlayedAs);
    command = extras->findChild<QPlainTextEdit*>(ui::extras::Command);
    openPageOf(command);
    QCOMPARE(playedAs->currentText(), "Crispy Doom");
    pick(playedAs, "a script that picks its IWAD itself");
    QVERIFY2(!command->toPlainText().contains("Argument: -iwad"),
             qPrintable(command->toPlainText()));
    // Its levels were Crispy Doom's: none now, and none is given.
    QVERIFY(!command->toPlainText().contains("-gameversion"));
}

void ExtrasTest::aProgramOfAKnownNameIsPlayedAsItsOwn() {
    // A pick kept for another program changes nothing for one named
    // like Woof!: its name decides, and the row says so.
    RecordingProgram program;
    program.drives.putRecorder("GAMES/DOOM/woof");
    program.locateDoomIn("GAMES\\DOOM", "woof");
    std::ofstream(program.drives.prefix() / ExtrasFileName, std::ios::binary)
        << "[doom]\r\nplayedas=crispy-doom\r\n";
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(program.state.extrasOf(GameId::Doom).PlayedAs, "crispy-doom");
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(extras);
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::Engine)->itemText(0),
             "As located in Setup (taken for Woof!)");
    auto* playedAs = extras->findChild<QComboBox*>(ui::extras::PlayedAs);
    QVERIFY(!playedAs->isEnabled());
    QCOMPARE(entriesOf(playedAs), QStringList{"Woof! (by its name)"});
    QVERIFY(entriesOf(extras->findChild<QComboBox*>(ui::extras::Compatibility))
                .contains("MBF21 (mbf21)"));
}

void ExtrasTest::theDemosListedAreThePlayersNewestThousand() {
    // 1,005 demos, each a second newer than the one before, and entries
    // that are no demo of the player's: a link, a folder, a name too long
    // or not plain. The oldest five are passed over; the rest are sorted
    // without regard to case.
    Program program;
    const fs::path folder = program.drives.driveC() / "GAMES/DOOM";
    const auto now = fs::file_time_type::clock::now();
    QStringList expected;
    for (int i = 0; i < 1005; ++i) {
        const std::string name = (i % 2 ? "d" : "D") + std::to_string(10000 + i);
        const fs::path file = folder / (name + (i % 3 ? ".lmp" : ".LMP"));
        std::ofstream(file) << "demo";
        fs::last_write_time(file, now - std::chrono::seconds(2000 - i));
        if (i >= 5)
            expected << QString::fromStdString(name);
    }
    fs::create_symlink(folder / "D10500.lmp", folder / "LINKED.LMP");
    fs::create_directory(folder / "FOLDER.LMP");
    std::ofstream(folder / "TOOLONGNAME.LMP") << "demo";
    std::ofstream(folder / "BAD-NAME.LMP") << "demo";
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList listed;
    for (const std::string& name : program.host.demoNames(folder))
        listed << QString::fromStdString(name);
    QCOMPARE(listed.size(), 1000);
    QCOMPARE(listed, expected);

    // Extras lists them once each: more than it lists are looked at while
    // it shows, and the list comes by itself, the demo picked kept.
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    program.state.extrasOf(GameId::Doom).Demo = DemoUse::PlayBack;
    program.state.extrasOf(GameId::Doom).DemoName = "D10008";
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::DemoName)->currentText(), "D10008");
    QTRY_COMPARE(entriesOf(extras->findChild<QComboBox*>(ui::extras::DemoName)), expected);
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::DemoName)->currentText(), "D10008");
    program.state.extrasOf(GameId::Doom).Demo = DemoUse::None;
    // Opened again and gone to at once, the box has them when the player
    // is there, and keeps what the player types.
    QTest::keyClick(extras, Qt::Key_Escape);
    extras = program.openExtras(d);
    auto* demo = extras->findChild<QComboBox*>(ui::extras::Demo);
    auto* names = extras->findChild<QComboBox*>(ui::extras::DemoName);
    demo->setFocus();
    QTest::keyClick(demo, Qt::Key_Down);
    type(names, "D10500");
    QCOMPARE(entriesOf(names), expected);
    QCOMPARE(names->currentText(), "D10500");
    QCOMPARE(program.state.extrasOf(GameId::Doom).DemoName, "D10500");
    QTest::qWait(50); // whatever was still coming changes nothing
    QCOMPARE(names->currentText(), "D10500");
}

void ExtrasTest::theLaunchDialogShowsTheModsTitlePicture() {
    // A mod with a title picture of one colour (index 5 of its palette):
    // added in Extras, the launch dialog shows it, heard as the mod's; taken
    // out, the game's own picture is back.
    Program program;
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette += std::string{char(i), char(255 - i), char(40)};
    // Two columns of two rows, each one post of index 5.
    std::string title("\x02\0\x02\0\0\0\0\0", 8);
    wads::put32(title, 16);
    wads::put32(title, 23);
    const std::string column("\0\x02\0\x05\x05\0\xff", 7);
    title += column + column;
    program.drives.put("MODS/TITLED.WAD", wads::pwad({{"PLAYPAL", palette}, {"TITLEPIC", title}}));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    auto* picture = d->findChild<QLabel*>(QStringLiteral("Picture1"));
    QCOMPARE(picture->accessibleName(), "Doom picture");
    const QImage own = picture->pixmap().toImage();
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    program.add(extras, "TITLED.WAD");
    QTRY_COMPARE(picture->accessibleName(), "Title picture of TITLED.WAD");
    const QImage shown = picture->pixmap().toImage();
    QCOMPARE(shown.size(), own.size());
    for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2),
                            QPoint(shown.width() - 1, shown.height() - 1)})
        QCOMPARE(QColor(shown.pixel(at)), QColor(5, 250, 40));
    extras->files()->setCurrentRow(0);
    click(extras->findChild<QPushButton*>(ui::extras::Remove));
    QTRY_COMPARE(picture->accessibleName(), "Doom picture");
    QCOMPARE(picture->pixmap().toImage(), own);
}

void ExtrasTest::whatAModNeedsIsToldBeforeItStarts() {
    // A mod with UMAPINFO, played by a vanilla engine: the player is told
    // before anything starts; Cancel (the default) starts nothing, OK the
    // game all the same.
    Program program;
    program.drives.put("MODS/UMAP.WAD",
                       wads::pwad({{"E1M1", ""},
                                   {"THINGS", std::string(10, '\0')},
                                   {"UMAPINFO", "map E1M1 { levelname = \"Mine\" }"}}));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    program.add(extras, "UMAP.WAD");
    QTest::keyClick(extras, Qt::Key_Escape);
    const int started = program.host.programsStarted();
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    QMessageBox* asked = messageNamed("modNeeds");
    QVERIFY(asked);
    QVERIFY2(asked->text().contains("UMAP.WAD has a UMAPINFO lump, which a native engine does "
                                    "not read") &&
                 asked->text().contains("Woof! and DSDA-Doom read it"),
             qPrintable(asked->text()));
    QCOMPARE(asked->defaultButton(), asked->button(QMessageBox::Cancel));
    QTest::keyClick(asked, Qt::Key_Return);
    QTRY_VERIFY(!messageNamed("modNeeds"));
    QCOMPARE(program.host.programsStarted(), started);
    click(child<QPushButton>(d, ui::launch::Launch));
    asked = messageNamed("modNeeds");
    QVERIFY(asked);
    QTest::mouseClick(asked->button(QMessageBox::Ok), Qt::LeftButton);
    QCOMPARE(program.host.programsStarted(), started + 1);
}

void ExtrasTest::theListIsRememberedAndAGoneFileNamedOnce() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    program.add(extras, "MAPS.WAD");
    program.add(extras, "SPRITES.WAD");
    program.add(extras, "FIX.DEH");
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    // Kept in the prefix, a section a game, in a file a person can read.
    const std::string kept = readAll(program.drives.prefix() / ExtrasFileName);
    QVERIFY2(kept.find("[doom]\r\nfile=C:\\MODS\\MAPS.WAD\r\nfile=C:\\MODS\\SPRITES.WAD\r\n"
                       "file=C:\\MODS\\FIX.DEH\r\n") != std::string::npos,
             kept.c_str());

    // A new start, with one of them gone.
    fs::remove(program.drives.driveC() / "MODS/SPRITES.WAD");
    program.window.reset();
    program.state = AppState{};
    program.start();
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    QCOMPARE(visibleFailureMessages(), 1);
    const QString text = failureMessage()->text();
    QVERIFY2(text.contains("C:\\MODS\\SPRITES.WAD") &&
                 text.contains("leaves them out of the launch"),
             qPrintable(text));
    closeFailureMessages();
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), "2 files");
    extras = program.openExtras(d);
    QVERIFY(extras);
    QCOMPARE(listed(extras), QStringList({"MAPS.WAD", "SPRITES.WAD (gone)", "FIX.DEH"}));
    std::vector<std::string> expected{"C:\\MODS\\MAPS.WAD", "C:\\MODS\\FIX.DEH"};
    QCOMPARE(d->choices().extras.Files, expected);
}

void ExtrasTest::filesFromTheFileManagerFindTheirGame() {
    // Named on the command line or by the file manager, without a game: a
    // BEHAVIOR lump makes a WAD Hexen's, MAPxx maps Doom II's; for anything
    // else the player is asked.
    Program program;
    const fs::path hexen = program.drives.put("MODS/HX.WAD", wads::pwadOf({"MAP01", "BEHAVIOR"}));
    const fs::path doom2 = program.drives.put("MODS/D2.WAD", wads::pwadOf({"MAP07", "THINGS"}));
    const fs::path other = program.drives.put("MODS/TEX.WAD", wads::pwadOf({"TEXTURE1"}));
    const fs::path patch = program.drives.put("MODS/FIX.DEH", "Patch File for DeHackEd v3.0\n");
    auto add = [&](std::initializer_list<fs::path> files) {
        QByteArrayList list;
        for (const fs::path& file : files)
            list << QByteArray::fromStdString(file.string());
        return program.window->addFiles(std::nullopt, list);
    };
    QCOMPARE(add({patch, hexen}), std::optional<GameId>(GameId::Hexen));
    QCOMPARE(add({doom2}), std::optional<GameId>(GameId::Doom2));
    QString prompt;
    answerNextPrompt("Heretic", false, &prompt);
    QCOMPARE(add({other}), std::optional<GameId>(GameId::Heretic));
    QVERIFY2(prompt.contains("Which game") && prompt.contains("TEX.WAD"), qPrintable(prompt));
    QCOMPARE(program.state.extrasOf(GameId::Heretic).Files,
             std::vector<std::string>{"C:\\MODS\\TEX.WAD"});
    const std::string kept = readAll(program.drives.prefix() / ExtrasFileName);
    for (const char* section :
         {"[hexen]\r\nfile=C:\\MODS\\FIX.DEH\r\nfile=C:\\MODS\\HX.WAD\r\n",
          "[doom2]\r\nfile=C:\\MODS\\D2.WAD\r\n", "[heretic]\r\nfile=C:\\MODS\\TEX.WAD\r\n"})
        QVERIFY2(kept.find(section) != std::string::npos, kept.c_str());

    // Cancelled: nothing is added. A file that is none: one message, nothing added.
    answerNextPrompt("", true);
    QCOMPARE(add({other}), std::nullopt);
    QCOMPARE(add({doom2, program.drives.driveC() / "MODS/NOTAWAD.WAD"}), std::nullopt);
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("NOTAWAD.WAD") &&
                 failureMessage()->text().contains("Nothing was added"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(readAll(program.drives.prefix() / ExtrasFileName), kept);
}

namespace {

// Picks Serial Link in a launch dialog and goes back from its dialog with
// the address typed at the prompt (empty: this machine waits).
void chooseSerialLink(ProgramUnderTest& program, LaunchDialog* d, const QString& address) {
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Serial Link");
    QWidget* serial = program.window->launchForms().serial().get();
    QVERIFY(serial);
    answerNextPrompt(address);
    click(serial->findChild<QPushButton*>(ui::serial::GoBack));
}

// Presses Tab, then checks where the focus went.
void tabTo(const char* name) {
    // The key goes to whatever has the focus now, so a row of calls must follow the tab order,
    // each starting where the one before ended. A mismatch leaves only this helper, and the
    // calling test goes on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), name);
}

} // namespace

void ExtrasTest::theRulesOfPlayByKeyboard() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    chooseSerialLink(program, d, "");
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    auto* note = extras->findChild<QLabel*>(ui::extras::NetworkNote);
    QVERIFY2(note->text().contains("This machine hosts"), qPrintable(note->text()));
    auto* netGame = extras->findChild<QComboBox*>(ui::extras::NetGame);
    auto* timeLimit = extras->findChild<QComboBox*>(ui::extras::TimeLimit);
    auto* players = extras->findChild<QComboBox*>(ui::extras::Players);
    QVERIFY(!timeLimit->isEnabled()); // a cooperative game has no time limit
    // Screen readers name each row by its label.
    for (auto [box, caption] :
         {std::pair{netGame, "Network Game"}, {timeLimit, "Time Limit"}, {players, "Players"}})
        QCOMPARE(box->accessibleName(), caption);

    // By keyboard: arrows pick, Tab moves on.
    extras->files()->setFocus();
    tabTo(ui::extras::Add);
    tabTo(ui::extras::Demo); // Demo Name waits for a demo
    // The network rows are a page of their own, Alt+N.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), ui::extras::NetGame);
    QTest::keyClick(netGame, Qt::Key_Down);
    QCOMPARE(netGame->currentText(), "Deathmatch");
    QVERIFY(timeLimit->isEnabled());
    tabTo(ui::extras::TimeLimit);
    QTest::keyClick(timeLimit, Qt::Key_Down);
    QCOMPARE(timeLimit->currentText(), "5 Minutes");
    tabTo(ui::extras::Players);
    QTest::keyClick(players, Qt::Key_Down);
    QCOMPARE(players->currentText(), "3");
    tabTo(ui::extras::GoBack);
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(),
             "deathmatch, 5 minutes, 3 players");
    QTest::keyClick(extras, Qt::Key_Escape);
    const std::string kept = readAll(program.drives.prefix() / ExtrasFileName);
    QVERIFY2(kept.find("[doom]\r\nnetgame=deathmatch\r\ntimelimit=5\r\nplayers=3\r\n") !=
                 std::string::npos,
             kept.c_str());

    // The host's launch: the rules in the response file, a game of three.
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Hurt me plenty");
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    const QString told = startFromWaitingMessage();
    QVERIFY2(told.contains("waits for 2 other players, a game of 3"), qPrintable(told));
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const QStringList arguments = recordedArguments(program.record);
    QVERIFY2(arguments.join(' ').contains("-deathmatch -timer 5 -privateserver -nodes 3"),
             qPrintable(arguments.join(' ')));
    const std::string bytes = readAll(program.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg");
    const std::string tail = responseOf({"", "", " -skill 3", " -deathmatch", " -timer 5"});
    QVERIFY2(bytes.size() > tail.size() && bytes.substr(bytes.size() - tail.size()) == tail,
             bytes.c_str());

    // A new start remembers the rows. Joining, this side's rules do not apply.
    fs::remove(program.record);
    program.window.reset();
    program.state = AppState{};
    program.start();
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    chooseSerialLink(program, d, "127.0.0.1");
    QCOMPARE(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text(), QString());
    extras = program.openExtras(d);
    QVERIFY(extras);
    netGame = extras->findChild<QComboBox*>(ui::extras::NetGame);
    QCOMPARE(netGame->currentText(), "Deathmatch");
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::TimeLimit)->currentText(), "5 Minutes");
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::Players)->currentText(), "3");
    for (const char* name : {ui::extras::NetGame, ui::extras::TimeLimit, ui::extras::Players})
        QVERIFY2(!extras->findChild<QComboBox*>(name)->isEnabled(), name);
    note = extras->findChild<QLabel*>(ui::extras::NetworkNote);
    QVERIFY2(note->text().contains("joins the player who waits"), qPrintable(note->text()));
    click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY(!waitingMessage());
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const QString joined = recordedArguments(program.record).join(' ');
    QVERIFY2(joined.contains("-connect 127.0.0.1:") && !joined.contains("-deathmatch") &&
                 !joined.contains("-nodes"),
             qPrintable(joined));
}

void ExtrasTest::hexenHasClasses() {
    // Hexen's Extras have a Class row, last of its page before Go Back; a class other
    // than the first is a line of the launch, alone too.
    Program program;
    ExtrasDialog& extras = program.window->launchForms().extras(GameId::Hexen).show();
    QVERIFY(QTest::qWaitForWindowActive(&extras));
    auto* classes = extras.findChild<QComboBox*>(ui::extras::Class);
    QVERIFY(classes);
    QCOMPARE(classes->accessibleName(), "Class");
    QStringList entries;
    for (int i = 0; i < classes->count(); ++i)
        entries << classes->itemText(i);
    QCOMPARE(entries, QStringList({"Fighter", "Cleric", "Mage"}));
    QCOMPARE(extras.findChild<QComboBox*>(ui::extras::NetGame)->count(), 2); // no Deathmatch 2.0
    pick(classes, "Mage");
    QCOMPARE(program.state.extrasOf(GameId::Hexen).PlayerClass, 2);
    QVERIFY(readAll(program.drives.prefix() / ExtrasFileName).find("[hexen]\r\nclass=2\r\n") !=
            std::string::npos);
    classes->setFocus();
    QTest::keyClick(classes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::extras::GoBack);
}

namespace {

// The entry of a box that starts with text.
int entryStarting(QComboBox* box, const QString& text) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(text))
            return i;
    return -1;
}

} // namespace

void ExtrasTest::anotherEngineKeepsTheLevelItHas() {
    // Doom II located as Woof!, with DSDA-Doom and Chocolate Doom on the
    // system: Woof!'s "boom" is DSDA-Doom's 9, and Chocolate Doom has no
    // Boom, which is said.
    RecordingProgram program;
    program.drives.putRecorder("GAMES/DOOM2/woof");
    program.locate(GameId::Doom2, "GAMES\\DOOM2", "woof");
    program.drives.putRecorder("ENGINES/dsda-doom");
    program.drives.putRecorder("ENGINES/chocolate-doom");
    program.host.setSystemEngineFolders({program.drives.driveC() / "ENGINES"});
    program.start();
    ExtrasDialog& extras = program.window->launchForms().extras(GameId::Doom2).show();
    QVERIFY(QTest::qWaitForWindowActive(&extras));
    auto* engine = extras.findChild<QComboBox*>(ui::extras::Engine);
    auto* level = extras.findChild<QComboBox*>(ui::extras::Compatibility);
    auto* note = extras.findChild<QLabel*>(QStringLiteral("lblLevelNote"));
    QVERIFY(note);
    pick(level, "Boom (boom)");
    const struct {
        const char* engine;
        const char* level;
        const char* kept;
        const char* said;
    } steps[] = {
        {"DSDA-Doom (", "Boom (9)", "9", ""},
        {"As located in Setup (taken for Woof!)", "Boom (boom)", "boom", ""},
        {"Chocolate Doom (", "Engine's default", "",
         "Chocolate Doom has no level Boom: the engine's default is used."},
    };
    for (const auto& step : steps) {
        const int entry = entryStarting(engine, step.engine);
        QVERIFY2(entry >= 0, step.engine);
        pick(engine, engine->itemText(entry));
        QCOMPARE(level->currentText(), step.level);
        QCOMPARE(program.state.extrasOf(GameId::Doom2).Compatibility, std::string(step.kept));
        QCOMPARE(note->text(), step.said);
    }
    // A level picked after that is the player's: nothing more is said.
    pick(engine, engine->itemText(entryStarting(engine, "DSDA-Doom (")));
    QCOMPARE(note->text(), QString());
}

void ExtrasTest::aModsLevelIsWhereTheEngineStarts() {
    // Doom II located as Woof!, DSDA-Doom on the system, and a mod whose
    // COMPLVL lump asks for Boom: at the engine's default, the row says the
    // mod's level, and the command starts the engine at it.
    RecordingProgram program;
    program.drives.putRecorder("GAMES/DOOM2/woof");
    program.locate(GameId::Doom2, "GAMES\\DOOM2", "woof");
    program.drives.putRecorder("ENGINES/dsda-doom");
    program.host.setSystemEngineFolders({program.drives.driveC() / "ENGINES"});
    program.drives.put("MODS/BOOMY.WAD",
                       wads::pwad({{"MAP01", ""}, {"THINGS", ""}, {"COMPLVL", "boom\n"}}));
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    click(child<QPushButton>(d, ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    auto* level = extras->findChild<QComboBox*>(ui::extras::Compatibility);
    auto* command = extras->findChild<QPlainTextEdit*>(ui::extras::Command);
    openPageOf(level);
    QCOMPARE(level->currentText(), "Engine's default");
    extras->addFile("C:\\MODS\\BOOMY.WAD");
    QCOMPARE(level->currentText(), "The mod's: Boom (boom)");
    QVERIFY2(command->toPlainText().contains("Argument: -complevel\nArgument: boom\n"),
             qPrintable(command->toPlainText()));
    // Another engine names the level its own way; a level picked stands.
    auto* engine = extras->findChild<QComboBox*>(ui::extras::Engine);
    pick(engine, engine->itemText(entryStarting(engine, "DSDA-Doom (")));
    QCOMPARE(level->currentText(), "The mod's: Boom (9)");
    pick(level, "MBF21 (21)");
    QVERIFY(command->toPlainText().contains("Argument: -complevel\nArgument: 21\n"));
    QCOMPARE(level->itemText(0), "The mod's: Boom (9)");
    QCOMPARE(program.state.extrasOf(GameId::Doom2).Compatibility, std::string("21"));
    // Without the mod, the default is the engine's own again.
    openPageOf(extras->findChild<QListWidget*>(ui::extras::Files));
    click(extras->findChild<QPushButton*>(ui::extras::Remove));
    openPageOf(level);
    QCOMPARE(level->itemText(0), "Engine's default");
}

void ExtrasTest::pistolStartFollowsTheEngine() {
    // Doom II located as Woof!, Chocolate Doom on the system too.
    RecordingProgram program;
    program.drives.putRecorder("GAMES/DOOM2/woof");
    program.locate(GameId::Doom2, "GAMES\\DOOM2", "woof");
    program.drives.putRecorder("ENGINES/chocolate-doom");
    program.host.setSystemEngineFolders({program.drives.driveC() / "ENGINES"});
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    click(child<QPushButton>(d, ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    auto* pistol = extras->findChild<QCheckBox*>(QStringLiteral("chkPistolStart"));
    QVERIFY(pistol);
    QVERIFY(pistol->isEnabled() && !pistol->isChecked());
    QVERIFY2(pistol->toolTip().contains("-pistolstart"), qPrintable(pistol->toolTip()));
    // Ticked by keyboard: remembered, said in the launch dialog, given.
    openPageOf(pistol);
    pistol->setFocus();
    QTest::keyClick(pistol, Qt::Key_Space);
    QVERIFY(pistol->isChecked());
    AppState read;
    QCOMPARE(readExtras(GameId::Doom2, read, program.host), std::string());
    QVERIFY(read.extrasOf(GameId::Doom2).PistolStart);
    QVERIFY2(child<QLabel>(d, ui::launch::ExtrasInForce)->text().contains("pistol start"),
             qPrintable(child<QLabel>(d, ui::launch::ExtrasInForce)->text()));
    auto* command = extras->findChild<QPlainTextEdit*>(ui::extras::Command);
    openPageOf(command);
    QVERIFY(command->toPlainText().contains("Argument: -pistolstart\n"));
    // An engine without it: still ticked and enabled, so that it can be
    // unticked, and its tooltip says who has one; unticked, it is disabled.
    auto* engine = extras->findChild<QComboBox*>(ui::extras::Engine);
    pick(engine, engine->itemText(entryStarting(engine, "Chocolate Doom (")));
    QVERIFY(pistol->isChecked() && pistol->isEnabled());
    QVERIFY2(pistol->toolTip().startsWith("Chocolate Doom has no pistol start for this game; "),
             qPrintable(pistol->toolTip()));
    QVERIFY(command->toPlainText().contains("Chocolate Doom has no pistol start"));
    openPageOf(pistol);
    QTest::mouseClick(pistol, Qt::LeftButton, {}, QPoint(8, pistol->height() / 2));
    QVERIFY(!pistol->isChecked());
    QVERIFY(!pistol->isEnabled());
}

void ExtrasTest::copySaysItCopied() {
    Program program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    auto* sign = extras->findChild<QLabel*>(QStringLiteral("lblCopied"));
    QVERIFY(sign);
    QCOMPARE(sign->text(), QString());
    click(extras->findChild<QPushButton*>(ui::extras::CopyCommand));
    QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
    // Beside its button, for a moment.
    QCOMPARE(sign->text(), "Copied");
    QVERIFY(sign->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(sign->text(), QString(), 5000);
}

void ExtrasTest::aModIsNamedByItsTextFile() {
    // A WAD with the text file that came with it (in DOS's code page: "é"
    // is 0x82), a patch of its own, and a WAD with no text.
    Program program;
    const std::string text = "Title                   : Tropical Dynamite\r\n"
                             "Author                  : A. Mapper\r\n"
                             "Advanced engine needed  : Boom-compatible\r\n"
                             "Description             : Thirty-two maps on an \x82le.\r\n";
    program.drives.put("MODS/tropdyn.wad", wads::pwadOf({"E1M1", "THINGS"}));
    program.drives.put("MODS/TROPDYN.TXT", text);
    program.drives.put("MODS/tropdyn.deh", "Patch File for DeHackEd v3.0\n");
    program.drives.put("MODS/plain.wad", wads::pwadOf({"E1M2", "THINGS"}));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    auto* textButton = extras->findChild<QPushButton*>(ui::extras::Text);
    QVERIFY(textButton);
    QVERIFY(!textButton->isEnabled()); // no file yet
    extras->addFile("C:\\MODS\\plain.wad");
    QVERIFY(!textButton->isEnabled()); // a WAD with no text
    QCOMPARE(child<QLabel>(d, ui::launch::ExtrasInForce)->text(), "1 file");
    extras->addFile("C:\\MODS\\tropdyn.wad");
    extras->addFile("C:\\MODS\\tropdyn.deh");
    // The launch dialog names the mod by its text's title.
    QCOMPARE(child<QLabel>(d, ui::launch::ExtrasInForce)->text(), "Tropical Dynamite, 3 files");
    auto* files = extras->findChild<QListWidget*>(ui::extras::Files);
    QVERIFY(files->item(1)->toolTip().contains(
        "C:\\MODS\\tropdyn.wad\nTropical Dynamite by A. Mapper"));
    QVERIFY(files->item(1)->data(Qt::AccessibleDescriptionRole).toString().contains("A. Mapper"));
    QVERIFY(files->item(1)->toolTip().endsWith("\nAdvanced engine needed: Boom-compatible"));
    QVERIFY(!files->item(0)->toolTip().contains("\n"));

    // Text... shows the current file's text whole, read only; Escape closes it.
    files->setCurrentRow(0);
    QVERIFY(!textButton->isEnabled());
    files->setCurrentRow(2); // the patch is named like the text too
    QVERIFY(textButton->isEnabled());
    files->setCurrentRow(1);
    QVERIFY(textButton->isEnabled());
    click(textButton);
    auto* view = program.window->launchForms().modText().get();
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->objectName(), ui::modtext::Dialog);
    QCOMPARE(view->windowTitle(), "Text of Tropical Dynamite (tropdyn.wad)");
    auto* shown = view->findChild<QPlainTextEdit*>(ui::modtext::Text);
    QVERIFY(shown && shown->isReadOnly());
    QCOMPARE(shown->toPlainText(),
             QString::fromUtf8("Title                   : Tropical Dynamite\n"
                               "Author                  : A. Mapper\n"
                               "Advanced engine needed  : Boom-compatible\n"
                               "Description             : Thirty-two maps on an \u00e9le.\n"));
    QCOMPARE(shown->accessibleName(), view->windowTitle());
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!program.window->launchForms().modText().get());
}

void ExtrasTest::theMapWarpNamesIsPicturedBesideIt() {
    // A WAD with a square room at E1M3 and a UDMF E1M5.
    Program program;
    const auto [vertexes, linedefs] = wads::mapLumpsOf({{0, 0}, {512, 0}, {512, 512}, {0, 512}},
                                                       {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
    program.drives.put("MODS/ROOM.WAD", wads::pwad({{"E1M3", ""},
                                                    {"THINGS", std::string(10, '\0')},
                                                    {"LINEDEFS", linedefs},
                                                    {"VERTEXES", vertexes},
                                                    {"E1M5", ""},
                                                    {"TEXTMAP", "namespace"},
                                                    {"ENDMAP", ""}}));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    auto* picture = d->findChild<QLabel*>(QStringLiteral("picMap"));
    QVERIFY(picture);
    const QSize side = picture->size();
    QVERIFY(picture->pixmap().isNull()); // no mod: no map of its own
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    extras->addFile("C:\\MODS\\ROOM.WAD");
    // Warp empty starts the mod's map: that is the one pictured, its walls
    // drawn at the square's edges, its inside empty.
    QTRY_VERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->accessibleName(), "Map picture of E1M3 (ROOM.WAD)");
    const QImage drawn = picture->pixmap().toImage();
    const int middle = drawn.width() / 2;
    int edge = 0;
    for (int y = 0; y < 5; ++y)
        edge = std::max(edge, qAlpha(drawn.pixel(middle, y)));
    QVERIFY2(edge > 100, qPrintable(QString::number(edge)));
    QCOMPARE(qAlpha(drawn.pixel(middle, middle)), 0);
    // A map of the game's own, and the UDMF map: no picture.
    auto* warp = d->findChild<QComboBox*>(ui::launch::Warp);
    pick(warp, "E1M2");
    QVERIFY(picture->pixmap().isNull());
    QCOMPARE(picture->accessibleName(), QString());
    pick(warp, "E1M5 (UDMF: no engine here plays it)");
    QVERIFY(picture->pixmap().isNull());
    pick(warp, "E1M3  (ROOM.WAD)");
    QVERIFY(!picture->pixmap().isNull());
    // The dialog kept its size throughout.
    QCOMPARE(picture->size(), side);
}

void ExtrasTest::aDemoIsRecordedPlayedAndForgotten() {
    Program program;
    // The demos in Doom's folder, and files that are none.
    for (const char* name : {"DEMO1.LMP", "run2.lmp", "TOOLONGNAME.LMP", "BAD NAME.LMP"})
        program.drives.put(std::string("GAMES/DOOM/") + name, "demo");
    const QString folder =
        QString::fromStdString((program.drives.driveC() / "GAMES/DOOM").string());
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    auto* demo = extras->findChild<QComboBox*>(ui::extras::Demo);
    auto* demoName = extras->findChild<QComboBox*>(ui::extras::DemoName);
    QCOMPARE(demo->currentText(), "None");
    QVERIFY(!demoName->isEnabled());
    QStringList names;
    for (int i = 0; i < demoName->count(); ++i)
        names << demoName->itemText(i);
    QCOMPARE(names, (QStringList{"DEMO1", "run2"}));

    // Record, by keyboard: the name typed, what is in force shown.
    demo->setFocus();
    QTest::keyClick(demo, Qt::Key_Down);
    QCOMPARE(demo->currentText(), "Record");
    QVERIFY(demoName->isEnabled());
    type(demoName, "RUN3");
    QCOMPARE(program.state.extrasOf(GameId::Doom).DemoName, "RUN3");
    QTRY_VERIFY(child<QLabel>(d, ui::launch::ExtrasInForce)->text().contains("recording RUN3"));
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY(!failureMessage());
    QVERIFY(program.waitForStart().size() > 0);
    QVERIFY2(program.argumentsSeen().join(' ').contains("-record " + folder + "/RUN3"),
             qPrintable(program.argumentsSeen().join(' ')));
    // Gone back to None for the next launch.
    d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(!child<QLabel>(d, ui::launch::ExtrasInForce)->text().contains("recording"));
    extras = program.openExtras(d);
    QCOMPARE(extras->findChild<QComboBox*>(ui::extras::Demo)->currentText(), "None");

    // Recording over a demo that is there asks first; Cancel starts nothing.
    fs::remove(program.record);
    const int started = program.host.programsStarted();
    demo = extras->findChild<QComboBox*>(ui::extras::Demo);
    demo->setFocus();
    QTest::keyClick(demo, Qt::Key_Down);
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "DEMO1");
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    QMessageBox* asked = messageNamed("recordOver");
    QVERIFY(asked);
    QVERIFY2(asked->text().contains("DEMO1"), qPrintable(asked->text()));
    QTest::mouseClick(asked->button(QMessageBox::Cancel), Qt::LeftButton);
    QCOMPARE(program.host.programsStarted(), started);
    click(child<QPushButton>(d, ui::launch::Launch));
    asked = messageNamed("recordOver");
    QVERIFY(asked);
    QTest::mouseClick(asked->button(QMessageBox::Ok), Qt::LeftButton);
    QCOMPARE(program.host.programsStarted(), started + 1);

    // Playing back a demo that is not there is refused.
    d = program.open(Qt::Key_F1, GameId::Doom);
    extras = program.openExtras(d);
    demo = extras->findChild<QComboBox*>(ui::extras::Demo);
    demo->setFocus();
    QTest::keyClick(demo, Qt::Key_Down);
    QTest::keyClick(demo, Qt::Key_Down);
    QCOMPARE(demo->currentText(), "Play Back");
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "GONE");
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("There is no demo GONE of Doom"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(program.host.programsStarted(), started + 1);
}

void ExtrasTest::aDemosRecordIsDescribedInALine() {
    // A record naming 900 files, one with a right-to-left override and one
    // with a control character: the description under the Demo rows names
    // the first few in their direction, the rest counted and in its
    // tooltip, and Extras stays on the screen.
    Program program;
    program.drives.put("GAMES/DOOM/RUN.LMP", "demo");
    std::string record = "[demo]\r\ngame=doom\r\niwad=doom.wad\r\niwadsize=4\r\n"
                         "engine=Evil\u202E Doom\r\n";
    for (int i = 0; i < 900; ++i)
        record += "file=C:\\M\\" +
                  std::string(i == 0   ? "MAP\u202Einfo_hex.WAD"
                              : i == 1 ? "TAB\x01.WAD"
                                       : "F" + std::to_string(i) + ".WAD") +
                  "\r\nfilesize=4\r\nfilesha256=0\r\n";
    program.drives.put("GAMES/DOOM/RUN.txt", record);
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Time It");
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "RUN");
    auto* info = extras->findChild<QLabel*>(ui::extras::DemoInfo);
    QTRY_VERIFY(info->text().contains("Recorded with"));
    const QString text = info->text();
    QVERIFY2(!text.contains(QChar(0x202E)) &&
                 text.contains("Recorded with Evil Doom: doom.wad + MAPinfo_hex.WAD + "
                               "TAB\\x01.WAD + F2.WAD and 897 more."),
             qPrintable(text));
    QVERIFY2(info->toolTip().contains("F899.WAD") && !info->toolTip().contains(QChar(0x202E)),
             qPrintable(info->toolTip().left(300)));
    const QRect screen = extras->screen()->availableGeometry();
    QVERIFY2(extras->frameGeometry().height() <= screen.height(),
             qPrintable(QString::number(extras->frameGeometry().height())));
    QVERIFY(info->height() < 6 * info->fontMetrics().height());
}

void ExtrasTest::savedGamesAreFoundWhereEachEngineKeepsThem_data() {
    // The name is used for both the folder and the program, since the launcher tells the family,
    // and with it the save folder, from the program's name.
    QTest::addColumn<QString>("engine"); // the program's name, which tells its family
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("iwad");      // put in the game's folder
    // The part after the equals sign picks an entry from the kinds table in the test, so neither a
    // path nor a kind may contain that character.
    QTest::addColumn<QStringList>("saves"); // files in the player's data folder, "path=kind"
    QTest::addColumn<QStringList>("listed");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic),
              hexen = int(GameId::Hexen);
    // Saves of another IWAD or engine, and past the engine's slots, sit
    // beside each game's own and are never listed.
    QTest::newRow("Chocolate Doom: by IWAD, in lower case, six slots")
        << "chocolate-doom" << doom2 << "DOOM2.WAD"
        << QStringList{"chocolate-doom/savegames/doom2.wad/doomsav0.dsg=map8",
                       "chocolate-doom/savegames/doom2.wad/doomsav6.dsg=map8",
                       "chocolate-doom/savegames/doom.wad/doomsav1.dsg=map8",
                       "crispy-doom/savegames/doom2.wad/doomsav2.dsg=map8",
                       "chocolate-doom/savegames/doom2.wad/doomsav3.dsg=short"}
        << QStringList{"None", "0: HELLO (MAP08, Hurt me plenty)", "3: (unreadable)"};
    // Slot 7 is the eighth, counting from 0, and is listed here, while slot 6 was already too many
    // for Chocolate Doom in the row above. The Chocolate save has a matching IWAD folder but lies
    // under the other engine's.
    QTest::newRow("Crispy Doom: eight slots")
        << "crispy-doom" << doom2 << "freedoom2.wad"
        << QStringList{"crispy-doom/savegames/freedoom2.wad/doomsav7.dsg=map8",
                       "chocolate-doom/savegames/freedoom2.wad/doomsav1.dsg=map8"}
        << QStringList{"None", "7: HELLO (MAP08, Hurt me plenty)"};
    QTest::newRow("Crispy Heretic: Chocolate's names, Crispy's folder")
        << "crispy-heretic" << heretic << "HERETIC.WAD"
        << QStringList{"crispy-doom/savegames/heretic.wad/hticsav2.hsg=heretic"}
        << QStringList{"None", "2: GATES (E2M3, Thou art a smite-meister)"};
    // Slot 0 shows its level because the marker is in place. Slot 1 has other bytes there, so only
    // its description is shown and no level is made up. hex6 and hex001 are well formed inside but
    // are left out by their names.
    QTest::newRow("Chocolate Hexen: the map after the marker; the game in play left out")
        << "chocolate-hexen" << hexen << "HEXEN.WAD"
        << QStringList{"chocolate-doom/savegames/hexen.wad/hex0.hxs=hexen",
                       "chocolate-doom/savegames/hexen.wad/hex1.hxs=hexen without marker",
                       "chocolate-doom/savegames/hexen.wad/hex6.hxs=hexen",
                       "chocolate-doom/savegames/hexen.wad/hex001.hxs=hexen"}
        << QStringList{"None", "0: WINNOWING (MAP08, Hurt me plenty)", "1: SEVEN PORTALS"};
    // As all IWADs share the folder, the path inside the save decides: slot 1 names freedoom2.wad
    // and is dropped. Slot 2 is too short to name any IWAD, and is still listed as unreadable, so
    // the player can see the slot is taken.
    QTest::newRow("Woof!: one folder, each save naming its IWAD")
        << "woof" << doom << "freedoom1.wad"
        << QStringList{"woof/woofsav0.dsg=woof freedoom1", "woof/woofsav1.dsg=woof freedoom2",
                       "woof/woofsav2.dsg=short", "woof/doomsav3.dsg=map8"}
        << QStringList{"None", "0: E1M4 (FREEDOOM1)HELLO (E1M4, Ultra-Violence)",
                       "2: (unreadable)"};
    QTest::newRow("DSDA-Doom loads none from its command line")
        << "dsda-doom" << doom2 << "DOOM2.WAD"
        << QStringList{"dsda-doom/dsda-doom/doom2/dsda-doom0.dsg=map8",
                       "chocolate-doom/savegames/doom2.wad/doomsav0.dsg=map8"}
        << QStringList{"None"};
    QTest::newRow("an engine whose saves are nowhere known")
        << "engine" << doom2 << "DOOM2.WAD"
        << QStringList{"chocolate-doom/savegames/doom2.wad/doomsav0.dsg=map8"}
        << QStringList{"None"};
}

void ExtrasTest::savedGamesAreFoundWhereEachEngineKeepsThem() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(QString, iwad);
    QFETCH(QStringList, saves);
    QFETCH(QStringList, listed);
    const GameId id = GameId(game);
    RecordingProgram program;
    const fs::path data = program.drives.root() / "data";
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    const std::map<QString, std::string> kinds = {
        {"map8", doomSave("HELLO", 2, 1, 8)},
        {"short", "version 109"},
        {"heretic", doomSave("GATES", 3, 2, 3, "version 130")},
        {"hexen", hexenSave("WINNOWING", 8, 2)},
        {"hexen without marker", saveStart("SEVEN PORTALS", "HXS Ver 2.37") + "xxxxxxxx"},
        {"woof freedoom1",
         woofSave("E1M4 (FREEDOOM1)HELLO", 3, 4, "/usr/share/games/doom/freedoom1.wad")},
        {"woof freedoom2",
         woofSave("MAP08 (FREEDOOM2)HELLO", 2, 8, "/usr/share/games/doom/freedoom2.wad")},
    };
    for (const QString& save : saves) {
        const QStringList parts = save.split('=');
        const fs::path file = data / parts[0].toStdString();
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << kinds.at(parts[1]);
    }
    program.drives.putRecorder("ENGINES/" + engine.toStdString() + "/" + engine.toStdString());
    program.drives.put("ENGINES/" + engine.toStdString() + "/" + iwad.toStdString(), "IWAD");
    program.locate(id, "ENGINES\\" + engine.toStdString(), engine.toStdString());
    program.start();

    LaunchDialog* d = program.open(keyOf(id), id);
    QVERIFY(d);
    click(child<QPushButton>(d, ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(id).get();
    QVERIFY(extras);
    auto* saved = extras->findChild<QComboBox*>(ui::extras::SavedGame);
    QStringList seen;
    for (int i = 0; i < saved->count(); ++i)
        seen << saved->itemText(i);
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(seen, listed);
    QCOMPARE(saved->isEnabled(), listed.size() > 1);
    if (listed.size() == 1)
        return;
    // The slot picked is what the engine is given.
    pick(saved, listed[1]);
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(child<QComboBox>(d, ui::launch::GameType), "Normal");
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    const QString slot = listed[1].section(':', 0, 0);
    QVERIFY(program.waitForStart().size() > 0);
    const QString arguments = program.argumentsSeen().join(' ');
    QVERIFY2(arguments.contains("-loadgame " + slot), qPrintable(arguments));
}

void ExtrasTest::lastLaunchKeepsWhatWasPickedSinceTheDialogOpened() {
    // The natural order: pick the save and the demo, a WAD and a box of
    // one's own, then let Last Launch fill in the rest.
    RecordingProgram program;
    const fs::path data = program.drives.root() / "data";
    const fs::path saves = data / "chocolate-doom/savegames/doom.wad";
    fs::create_directories(saves);
    std::ofstream(saves / "doomsav2.dsg", std::ios::binary) << doomSave("HANGAR", 2, 1, 1);
    program.drives.putRecorder("GAMES/DOOM/chocolate-doom");
    program.drives.put("GAMES/DOOM/DOOM.WAD", "IWAD");
    program.drives.put("MODS/MAPS.WAD", "PWAD maps");
    program.locateDoomIn("GAMES\\DOOM", "chocolate-doom");
    program.start();
    program.launchDoom(
        {ui::pickOf(ui::launch::Skill, "Ultra-Violence"), ui::pickOf(ui::launch::Warp, "E1M4")});
    program.waitForStart();
    fs::remove(program.record);

    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    click(child<QPushButton>(d, ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(extras);
    pick(extras->findChild<QComboBox*>(ui::extras::SavedGame), "2: HANGAR (E1M1, Hurt me plenty)");
    pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Record");
    type(extras->findChild<QComboBox*>(ui::extras::DemoName), "RUN1");
    extras->addFile("C:\\MODS\\MAPS.WAD");
    QTest::keyClick(extras, Qt::Key_Escape);
    pick(child<QComboBox>(d, ui::launch::Skill), "Nightmare");
    const QString inForce = child<QLabel>(d, ui::launch::ExtrasInForce)->text();
    QCOMPARE(inForce, "1 file, loading slot 2, recording RUN1");
    QVERIFY2(child<QPushButton>(d, ui::launch::LastLaunch)->toolTip().contains("not picked"),
             qPrintable(child<QPushButton>(d, ui::launch::LastLaunch)->toolTip()));
    click(child<QPushButton>(d, ui::launch::LastLaunch));
    QVERIFY(!failureMessage());
    // Filled: what was empty. Kept: every pick.
    QCOMPARE(child<QComboBox>(d, ui::launch::GameType)->currentText(), "Normal");
    QCOMPARE(child<QComboBox>(d, ui::launch::Warp)->currentText(), "E1M4");
    QCOMPARE(child<QComboBox>(d, ui::launch::Skill)->currentText(), "Nightmare");
    QCOMPARE(child<QLabel>(d, ui::launch::ExtrasInForce)->text(), inForce);
    click(child<QPushButton>(d, ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    program.waitForStart();
    const QString arguments = program.argumentsSeen().join(' ');
    for (const QString& words :
         {QString("-loadgame 2"),
          "-record " +
              QString::fromStdString((program.drives.driveC() / "GAMES/DOOM/RUN1").string()),
          QString("-skill 5"), QString("-warp 1 4"), QString("MAPS.WAD")})
        QVERIFY2(arguments.contains(words), qPrintable(arguments));
}

void ExtrasTest::addStartsInThePlayersHome() {
    // Mods are the player's, not where the game's engine is.
    Program program;
    const fs::path home = program.drives.driveC() / "home/player";
    fs::create_directories(home);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* extras = program.openExtras(d);
    QVERIFY(extras);
    click(extras->findChild<QPushButton*>(ui::extras::Add));
    ExtraFilesBrowser* browser = program.window->launchForms().extraFiles().get();
    QVERIFY(browser);
    qputenv("HOME", oldHome);
    // Named for what it does, as the player's other programs name theirs.
    QCOMPARE(browser->windowTitle(), "Add Files");
    QCOMPARE(browser->directories()->dosPath(), "C:\\home\\player");
    // Only hidden after that: it keeps the folder last used.
    browser->directories()->setPath("C:\\MODS");
    QTest::keyClick(browser, Qt::Key_Escape);
    click(extras->findChild<QPushButton*>(ui::extras::Add));
    QCOMPARE(browser->directories()->dosPath(), "C:\\MODS");
}

// Makes a main() with a QApplication, which the dialogs need. The .moc include after it is
// required because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(ExtrasTest)
#include "tst_extras.moc"
