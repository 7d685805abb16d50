// Presets: a launch kept whole under a name, in presets.ini, safely; saved
// and picked in Extras, opened from the Game menu by keyboard after a new
// start, played at once (--play, the menu entry), and made a desktop entry
// that the Desktop Entry rules take back to the same preset.

#include "app/MainWindow.h"
#include "kept/ExtrasFile.h"
#include "kept/Presets.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "launch/PresetRows.h"
#include "platform/desktop/MenuEntry.h"
#include "platform/files/SectionFile.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QtTest>

#include <fstream>

namespace fs = std::filesystem;
using namespace player;

namespace {

// The awkward name every form of a preset must carry through.
const std::string Awkward = "Ev \"it\" $HOME `x` 100% back\\slash 'q' é";

// Doom located as a recording engine named as Crispy Doom is (whose
// launches a preset gives a folder for saves), with a mod on drive C.
struct Program : RecordingProgram {
    // Each WAD carries one map marker of its own, E2M4 in MAPS.WAD and E1M2 in BROWSED.WAD, so the
    // Warp text "E2M4  (MAPS.WAD)" used further down can be told from anything the browsed WAD
    // brings.
    Program() {
        drives.putRecorder("GAMES/DOOM/crispy-doom");
        locateDoomIn("GAMES\\DOOM", "crispy-doom");
        drives.put("MODS/MAPS.WAD", wads::pwadOf({"E2M4", "THINGS"}));
        drives.put("MODS/FIX.DEH", "Patch File for DeHackEd v3.0\n");
        drives.put("MODS/BROWSED.WAD", wads::pwadOf({"E1M2", "THINGS"}));
    }
    // Gets the dialog the way a player does, by its button, and then asks the window's forms for
    // it. The result is null when no dialog was made, so check it before use.
    ExtrasDialog* extras(LaunchDialog* d) {
        click(d->findChild<QPushButton*>(ui::launch::Extras));
        ExtrasDialog* e = window->launchForms().extras(GameId::Doom).get();
        // QVERIFY leaves its function with a bare return, which a function that gives back a
        // pointer cannot have, so it sits in a lambda of its own. A failure here is recorded, but
        // extras() still goes on and returns the dialog.
        if (e)
            [&] { QVERIFY(QTest::qWaitForWindowExposed(e)); }();
        return e;
    }
    // A new start of the program over the same drives: nothing kept in memory.
    void restart() {
        // The window goes before the state is blanked, so no old window is left over an empty
        // state. The drives and the host stay the same objects, and the files written earlier are
        // still there for start() to find.
        window.reset();
        state = AppState();
        start();
    }
};

// Fills the fields that a trip through the file could lose. Tests that launch something overwrite
// the game, the boxes, the WAD and the extras afterwards, since these values name an engine and
// maps that Program does not set up.
Preset everyField(const std::string& name) {
    Preset preset;
    preset.name = name;
    preset.game = GameId::Doom2;
    // The texts stand in the order boxesOf() reads them: game type, skill, warp, fast, turbo,
    // monsters. Index 1 is therefore the skill. The empty turbo between "ON" and "OFF" shows that
    // a blank in the middle keeps its place.
    preset.boxes = {"Normal", "Ultra-Violence", "25", "ON", "", "OFF"};
    preset.wad = "C:\\MODS\\BROWSED.WAD";
    // A reference, not a copy: the assignments below must land in the preset that is returned.
    GameExtras& extras = preset.extras;
    extras.Files = {"C:\\MODS\\MAPS.WAD", "C:\\MODS\\FIX.DEH"};
    extras.NetGame = NetGameRule::AltDeath;
    extras.TimeLimit = 10;
    extras.Players = 3;
    extras.Engine = "Z:\\usr\\games\\crispy-doom";
    extras.Compatibility = "final";
    extras.MoreSwitches = "-nosound -width 640";
    extras.OwnSettings = true;
    return preset;
}

// The words of an Exec key as the Desktop Entry rules read them: a string
// value's escapes first, then words split at blanks, a quoted one with \",
// \`, \$ and \\ taken for the character, then %% for %.
QStringList execWords(const QString& value) {
    // The two passes must stay apart and in this order. Four backslashes in the file become two in
    // this pass and one in the next; a single pass would stop at two.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        // The step of i inside the branch passes over the escaped character, so the second of two
        // backslashes does not begin a new escape. A backslash at the very end has nothing after
        // it and is kept as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == 's' ? QChar(' ') : next == 'n' ? QChar('\n') : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList words;
    QString word;
    // The flag any remembers that the word had a quote in it. Without it a quoted empty argument,
    // "", would vanish, because its word has no characters to show for it.
    bool quoted = false, any = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // Outside quotes a backslash is an ordinary character here. Inside them whatever follows
        // is taken as it stands, so an escaped quote does not end the quoted part.
        if (quoted && c == '\\' && i + 1 < unescaped.size()) {
            word += unescaped[++i];
        } else if (c == '"') {
            // A quote changes the state but does not end the word: a"b c"d is read as the one word
            // ab cd.
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            // Several blanks in a row make no empty words, since after the first one the word is
            // empty and the flag is down.
            if (any || !word.isEmpty())
                words << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    // No blank follows the last word, so it has to be added here.
    if (any || !word.isEmpty())
        words << word;
    // This comes after the splitting, on finished words: 100%% turns into 100%. A single % is left
    // alone, so a writer that forgot to double it would still pass here; the comparison with the
    // written form catches that.
    for (QString& each : words)
        each.replace("%%", "%");
    return words;
}

// Gives the value of the first line that begins with the key and an equals sign, so "Exec" does
// not match "TryExec=". A missing key and an empty value both come back as an empty string, and
// group headings are not looked at.
QString keyOf(const std::string& entry, const QString& key) {
    for (const QString& line : QString::fromStdString(entry).split('\n'))
        if (line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    return {};
}

// The real program over a test's prefix, off any display.
QProcessEnvironment programEnvironment(const TestDrives& drives) {
    // Begins with the test's own environment, so the program finds its libraries and PATH, and
    // then points it at the test's prefix. insert() replaces a value that was already set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // With both display variables gone the program has no desktop to reach, even if the platform
    // choice is taken out again, as anUnknownNameIsTold() does before it supplies a display of its
    // own.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    return environment;
}

// Opens the Game menu by keyboard and walks down to the entry of that text.
void chooseFromGameMenu(MainWindow* window, const QString& text) {
    // The Alt shortcut goes to the active window, so the key must wait until the window has become
    // active. A QVERIFY that fails in this helper leaves the helper alone; the test that called it
    // carries on to its next line.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
    QMenu* menu = window->menuBar()->findChild<QMenu*>(ui::window::GameMenu);
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    // The entry is looked at before the key is pressed, so one that is already active when the
    // menu opens is not stepped over. Twenty steps bound the walk: with no such entry the loop
    // ends and the comparison below reports it.
    for (int step = 0; step < 20; ++step) {
        if (menu->activeAction() && menu->activeAction()->text() == text)
            break;
        QTest::keyClick(menu, Qt::Key_Down);
    }
    // The menu may have no active entry at all, and the next line would then follow a null
    // pointer.
    QVERIFY(menu->activeAction());
    QCOMPARE(menu->activeAction()->text(), text);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Reads the boxes as one list in a fixed order, so the dialog before a new start and the one after
// it can be compared at once.
QStringList boxesOf(LaunchDialog* d) {
    QStringList texts;
    for (const char* name : {ui::launch::GameType, ui::launch::Skill, ui::launch::Warp,
                             ui::launch::Fast, ui::launch::Turbo, ui::launch::Monsters})
        texts << d->findChild<QComboBox*>(name)->currentText();
    return texts;
}

} // namespace

// The slots share no member data: a test that needs files builds its own TestDrives or Program, so
// one can be run alone. Qt Test pairs a slot with its table by name, so a slot and its _data
// partner must be renamed together.
class PresetsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test and each row, failed ones too. A message left open would
    // otherwise be found by failureMessage() in a later test that expects none, such as
    // playLaunchesWithNoDialog().
    void cleanup() { closeFailureMessages(); }
    void aPresetIsKeptWhole();
    void presetNames_data();
    void presetNames();
    void eachNameHasAFolderAndEntryOfItsOwn();
    void aFileThatCannotBeReadIsLeftAsItIs_data();
    void aFileThatCannotBeReadIsLeftAsItIs();
    void aFilePastItsCapIsNeverWritten();
    void execArgumentsFollowTheDesktopRules_data();
    void execArgumentsFollowTheDesktopRules();
    void aPresetSavedIsOpenedFromTheGameMenuAfterANewStart();
    void savingOverAndDeletingAsk();
    void manyPresetsKeepEveryGameInReach();
    void playLaunchesWithNoDialog();
    void playTellsWhatHasGone();
    void theMenuEntryPlaysThePreset_data();
    void theMenuEntryPlaysThePreset();
    void anUnknownNameIsTold();
    void aNameKeepsTheDirectionOfItsLine();
    void printPlanOfAPreset();
};

void PresetsTest::aPresetIsKeptWhole() {
    TestDrives drives;
    platform::Host host{drives.map()};
    const Preset kept = everyField(Awkward);
    savePreset(kept, host);
    // This one is saved between two fuller presets with its files, engine and compatibility empty,
    // and with a player class, which everyField() does not set.
    Preset other = everyField("Plain");
    other.game = GameId::Hexen;
    other.extras.Files.clear();
    other.extras.PlayerClass = 2;
    other.extras.Engine.clear();
    other.extras.Compatibility.clear();
    savePreset(other, host);
    // The player's saved game and demo are never part of one.
    Preset withDemo = everyField("Demo");
    // These are set on purpose, so that it takes savePreset() and readPresets() together to lose
    // them.
    withDemo.extras.SavedGame = 3;
    withDemo.extras.Demo = DemoUse::Record;
    withDemo.extras.DemoName = "RUN1";
    savePreset(withDemo, host);

    const std::vector<Preset> read = readPresets(host);
    QCOMPARE(read.size(), size_t(3));
    // Awkward holds quotes, a backslash, a percent sign and a letter beyond ASCII, so finding it
    // by exact match already shows that the name came through the file unchanged.
    const Preset* back = findPreset(read, Awkward);
    QVERIFY(back);
    QCOMPARE(int(back->game), int(GameId::Doom2));
    QVERIFY(back->boxes == kept.boxes);
    QCOMPARE(back->wad, kept.wad);
    QCOMPARE(back->extras.Files, kept.extras.Files);
    QCOMPARE(int(back->extras.NetGame), int(NetGameRule::AltDeath));
    QCOMPARE(back->extras.TimeLimit, 10);
    QCOMPARE(back->extras.Players, 3);
    QCOMPARE(back->extras.Engine, kept.extras.Engine);
    QCOMPARE(back->extras.Compatibility, kept.extras.Compatibility);
    QCOMPARE(back->extras.MoreSwitches, kept.extras.MoreSwitches);
    QVERIFY(back->extras.OwnSettings);
    QCOMPARE(findPreset(read, "Plain")->extras.PlayerClass, 2);
    QCOMPARE(int(findPreset(read, "Plain")->game), int(GameId::Hexen));
    const Preset* demo = findPreset(read, "Demo");
    // Saved with 3 and Record, these come back as -1 and None, the values for no saved game and no
    // demo.
    QCOMPARE(demo->extras.SavedGame, -1);
    QCOMPARE(int(demo->extras.Demo), int(DemoUse::None));
    QVERIFY(!findPreset(read, "plain")); // names match exactly

    // Saved again under its name, it replaces itself; deleted, it is gone
    // and the others stay.
    Preset changed = kept;
    changed.boxes[1] = "Hurt me plenty";
    savePreset(changed, host);
    // The list read here is a temporary that ends with this comparison, so the pointer from
    // findPreset() must not be kept beyond it.
    QCOMPARE(findPreset(readPresets(host), Awkward)->boxes[1], "Hurt me plenty");
    // Still three: the second save took the place of the first instead of adding a fourth.
    QCOMPARE(readPresets(host).size(), size_t(3));
    deletePreset(Awkward, host);
    QCOMPARE(readPresets(host).size(), size_t(2));
    QVERIFY(!findPreset(readPresets(host), Awkward));

    // Picked, its Extras are the game's, with the preset in force.
    const GameExtras extras = extrasOfPreset(withDemo);
    QCOMPARE(extras.Preset, "Demo");
    // withDemo was never read back, so it still holds 3 and Record. extrasOfPreset() has to drop
    // them itself and cannot count on the file having done so.
    QCOMPARE(extras.SavedGame, -1);
    QCOMPARE(int(extras.Demo), int(DemoUse::None));
}

void PresetsTest::presetNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem"); // a word of the message, or empty
    QTest::newRow("a plain name") << "Eviternity"
                                  << "";
    QTest::newRow("every awkward character") << QString::fromStdString(Awkward) << "";
    // This row and the one of 65 bytes stand on either side of the limit, so a comparison that is
    // off by one fails one of them.
    QTest::newRow("64 bytes") << QString(64, 'x') << "";
    QTest::newRow("empty") << ""
                           << "needs a name";
    QTest::newRow("65 bytes") << QString(65, 'x') << "64 bytes at most";
    QTest::newRow("a line break") << "two\nlines"
                                  << "no control character";
    QTest::newRow("a tab") << "a\tb"
                           << "no control character";
    QTest::newRow("a blank at the end") << "trailing "
                                        << "blank";
}

void PresetsTest::presetNames() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    // An empty answer means that the name may be used. Otherwise the row gives a part of the
    // message, so the wording around that part can change without breaking the test.
    const QString why = QString::fromStdString(presetNameProblem(name.toStdString()));
    if (problem.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(problem), qPrintable(why));
}

void PresetsTest::eachNameHasAFolderAndEntryOfItsOwn() {
    // Worked through: the letters go to lower case, the colon and the blank after it become one
    // dash, and eight hex digits follow, as in doom-ii-eviternity- and the hash.
    const std::string slug = presetSlug("Doom II: Eviternity");
    QVERIFY2(QString::fromStdString(slug).contains(
                 QRegularExpression("^doom-ii-eviternity-[0-9a-f]{8}$")),
             slug.c_str());
    // Nothing in this name can be kept in a slug, so a fixed word stands where the name would be.
    QVERIFY(QString::fromStdString(presetSlug("é")).startsWith("preset-"));
    // Names alike but for what a slug leaves out stay apart.
    QVERIFY(presetSlug("Eviternity!") != presetSlug("Eviternity?"));
    // The slug must depend on the name alone; were it to change between calls, a folder or an
    // entry made under it could not be found again.
    QCOMPARE(presetSlug("Eviternity"), presetSlug("Eviternity"));
    // The upper bound of 49 is 40 characters of the name, a dash and 8 digits of hash. The 64
    // dollar signs are a name of full length with nothing to keep.
    for (const std::string& name : {Awkward, std::string(64, '$')}) {
        const QString made = QString::fromStdString(presetSlug(name));
        QVERIFY2(made.contains(QRegularExpression("^[a-z0-9-]{1,49}$")), qPrintable(made));
    }
    // A long name's slug keeps its first 40 characters, then the hash.
    const std::string slugOfLong = presetSlug(std::string(64, 'a'));
    QCOMPARE(slugOfLong.size(), size_t(40 + 1 + 8));
    QCOMPARE(slugOfLong.substr(0, 41), std::string(40, 'a') + "-");
    // The blank becomes a dash, and a second dash parts the name from the hash.
    QCOMPARE(presetSlug("a b").substr(0, 4), "a-b-");
}

void PresetsTest::aFileThatCannotBeReadIsLeftAsItIs_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("othersMayWrite");
    QTest::addColumn<QString>("said");
    // 1100 KiB is above the 1 MiB that aFilePastItsCapIsNeverWritten() holds the file to. The
    // filler is one very long line as well, so the size has to be what is refused first.
    QTest::newRow("larger than Bolt Rig reads back")
        << QByteArray("[Big]\r\ngame=doom\r\n") + QByteArray(1100 * 1024, 'x') << false
        << "larger than";
    // 70 KiB is far below the cap on the whole file, so this row can fail on the length of its
    // line alone.
    QTest::newRow("a line no text file of its kind has")
        << QByteArray("[A]\r\ngame=doom\r\nfile=") + QByteArray(70 * 1024, 'x') << false
        << "a line is longer than";
    // The content is in order here; it is the permission added in the test that makes the file
    // unacceptable.
    QTest::newRow("others may write it")
        << QByteArray("[A]\r\ngame=doom\r\n") << true << "does not";
}

void PresetsTest::aFileThatCannotBeReadIsLeftAsItIs() {
    QFETCH(QByteArray, content);
    QFETCH(bool, othersMayWrite);
    QFETCH(QString, said);
    TestDrives drives;
    platform::Host host{drives.map()};
    const fs::path place = drives.prefix() / PresetsFileName;
    // Binary mode keeps the bytes exactly as the row gives them. The stream is a temporary, closed
    // at the end of the statement, so the file is complete before its permissions are changed and
    // it is read.
    std::ofstream(place, std::ios::binary) << content.toStdString();
    if (othersMayWrite)
        fs::permissions(place, fs::perms::others_write, fs::perm_options::add);
    const QString read = failureOf([&] { readPresets(host); });
    QVERIFY2(read.contains(said) && read.contains(PresetsFileName), qPrintable(read));
    // Saving and deleting must refuse as well: a file rewritten from a list that could not be read
    // would lose the presets in it.
    const QString saved = failureOf([&] { savePreset(everyField("New"), host); });
    QVERIFY2(!saved.isEmpty(), "the preset was kept");
    const QString deleted = failureOf([&] { deletePreset("A", host); });
    QVERIFY2(!deleted.isEmpty(), "the preset was deleted");
    // Compared as bytes, after three refused calls, so even a rewrite with the same meaning would
    // show.
    QCOMPARE(QByteArray::fromStdString(readAll(place)), content);
}

void PresetsTest::aFilePastItsCapIsNeverWritten() {
    // Presets are kept until the next would pass what is read back: that
    // one is refused, and the file is as it was, every preset in it.
    TestDrives drives;
    platform::Host host{drives.map()};
    const fs::path place = drives.prefix() / PresetsFileName;
    Preset preset = everyField("P");
    // Each path is 3 + 200 + 4 = 207 characters, and forty of them make 8280 for one preset. About
    // 126 presets fill 1 MiB, so the cap is met long before the loop's limit of 1000.
    preset.extras.Files = std::vector<std::string>(40, "C:\\" + std::string(200, 'M') + ".WAD");
    QString refused;
    int kept = 0;
    // The counter also steps after the refused save. If P120 is refused, the loop ends with kept
    // at 121 while P0 to P119, 120 presets, are in the file; hence the kept - 1 below.
    for (; kept < 1000 && refused.isEmpty(); ++kept) {
        preset.name = "P" + std::to_string(kept);
        refused = failureOf([&] { savePreset(preset, host); });
    }
    // Were no save refused in 1000 tries, the text would still be empty and this line would fail.
    QVERIFY2(refused.contains("Nothing was changed"), qPrintable(refused));
    QVERIFY(fs::file_size(place) <= 1024 * 1024);
    QCOMPARE(int(readPresets(host).size()), kept - 1);

    // A write killed before its rename left its new file; the next one
    // removes it.
    QProcess gone;
    // A short process is run for its number alone: once it has ended, a file that carries the
    // number belongs to no running writer.
    gone.start("true", QStringList());
    QVERIFY(gone.waitForStarted());
    // The number must be taken while QProcess still counts the process as running; after
    // waitForFinished() processId() gives 0.
    const std::string dead = std::to_string(gone.processId());
    QVERIFY(gone.waitForFinished());
    const fs::path leftover = drives.prefix() / (".presets.ini.new-" + dead + "-5-0");
    std::ofstream(leftover) << std::string(160000, 'x');
    // Deleting is a write too, so it does the clearing up. P0 was the first one kept, so one
    // preset fewer is left: kept - 2.
    deletePreset("P0", host);
    QVERIFY(!pathExists(leftover));
    QCOMPARE(int(readPresets(host).size()), kept - 2);
}

void PresetsTest::execArgumentsFollowTheDesktopRules_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "Eviternity"
                           << "\"Eviternity\"";
    QTest::newRow("blanks") << "Doom II mod"
                            << "\"Doom II mod\"";
    // Two layers of escaping meet here. Quoting puts one backslash before the quote, and the
    // string value doubles it, so the file has two backslashes and the quote. The C++ literal
    // escapes all of that once more.
    QTest::newRow("a quote") << "say \"hi\""
                             << "\"say \\\\\"hi\\\\\"\"";
    QTest::newRow("a dollar and a backquote") << "$x`y`"
                                              << "\"\\\\$x\\\\`y\\\\`\"";
    // Quoting makes two of the one backslash and the string value makes four of the two; the eight
    // in the literal are those four.
    QTest::newRow("a backslash, four of them") << "a\\b"
                                               << "\"a\\\\\\\\b\"";
    // A single % in an Exec key begins a field code, so a plain one has to be written twice.
    QTest::newRow("a percent, doubled") << "100%"
                                        << "\"100%%\"";
    QTest::newRow("letters beyond ASCII") << "é"
                                          << "\"é\"";
}

void PresetsTest::execArgumentsFollowTheDesktopRules() {
    QFETCH(QString, word);
    QFETCH(QString, written);
    const QString made = QString::fromStdString(platform::execArgument(word.toStdString()));
    QCOMPARE(made, written);
    // The written form is also read back by the separate reader above, and must give one word: a
    // blank that escaped its quotes would split it in two.
    QCOMPARE(execWords(made), QStringList{word});
}

void PresetsTest::aPresetSavedIsOpenedFromTheGameMenuAfterANewStart() {
    Program program;
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Ultra-Violence");
    pick(d->findChild<QComboBox*>(ui::launch::Fast), "ON");
    program.pickWad(d, "C:\\MODS", "BROWSED.WAD");
    ExtrasDialog* e = program.extras(d);
    QVERIFY(e);
    e->addFile("C:\\MODS\\MAPS.WAD");
    e->addFile("C:\\MODS\\FIX.DEH");
    pick(e->findChild<QComboBox*>(ui::extras::NetGame), "Deathmatch");
    e->findChild<QLineEdit*>(ui::extras::MoreSwitches)->setText("-nosound");
    // setText() is not typing: QLineEdit sends textChanged for it but no textEdited. The same text
    // is put into the state by hand, so the preset has the switches either way.
    program.state.extrasOf(GameId::Doom).MoreSwitches = "-nosound";
    // This must come after MAPS.WAD was added, because the choice names that file.
    pick(d->findChild<QComboBox*>(ui::launch::Warp), "E2M4  (MAPS.WAD)");
    // Named and kept; it is in force, and its folder keeps its saves.
    // Typed as an input method would (QTest types ASCII alone).
    e->findChild<QComboBox*>(ui::extras::Preset)
        ->lineEdit()
        ->setText(QString::fromStdString(Awkward));
    click(e->findChild<QPushButton*>(ui::extras::SavePreset));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QCOMPARE(program.state.extrasOf(GameId::Doom).Preset, Awkward);
    QVERIFY(e->findChild<QCheckBox*>(ui::extras::OwnSettings)->isEnabled());
    QVERIFY(d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text().startsWith("preset Ev"));
    // Taken before the launch, to be held against the boxes that the preset fills after the new
    // start.
    const QStringList boxes = boxesOf(d);
    click(e->findChild<QPushButton*>(ui::extras::GoBack));
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    program.waitForStart();
    const QStringList first = program.argumentsSeen();
    const std::string firstResponse = readAll(program.record.string() + ".response");
    const fs::path response = program.drives.driveC() / "GAMES/DOOM/Bolt_Rig.cfg";
    const std::string firstBytes = readAll(response);
    QVERIFY(first.contains("-savedir"));
    // The first record has to go, or what is read after the second launch could still be that of
    // the first.
    fs::remove(program.record);

    // A new start; the Game menu lists it after Doom, and Enter opens it.
    program.restart();
    chooseFromGameMenu(program.window.get(), QString::fromStdString("Doom: " + Awkward));
    LaunchDialog* again = program.dialog(GameId::Doom);
    QTRY_VERIFY(again && again->isVisible());
    QCOMPARE(boxesOf(again), boxes);
    QCOMPARE(program.state.WadArg, "C:\\MODS\\BROWSED.WAD");
    const GameExtras& extras = program.state.extrasOf(GameId::Doom);
    QCOMPARE(extras.Files, std::vector<std::string>({"C:\\MODS\\MAPS.WAD", "C:\\MODS\\FIX.DEH"}));
    QCOMPARE(int(extras.NetGame), int(NetGameRule::Deathmatch));
    QCOMPARE(extras.MoreSwitches, "-nosound");
    QCOMPARE(extras.Preset, Awkward);
    ExtrasDialog* shown = program.extras(again);
    QCOMPARE(shown->findChild<QComboBox*>(ui::extras::Preset)->currentText(),
             QString::fromStdString(Awkward));
    QCOMPARE(shown->findChild<QComboBox*>(ui::extras::NetGame)->currentText(), "Deathmatch");
    click(shown->findChild<QPushButton*>(ui::extras::GoBack));
    // The same launch: arguments and response file byte for byte.
    click(again->findChild<QPushButton*>(ui::launch::Launch));
    program.waitForStart();
    // The saved preset must lead to the very command line that the hand-filled dialog gave, in the
    // same order.
    QCOMPARE(program.argumentsSeen(), first);
    QCOMPARE(readAll(response), firstBytes);
    QCOMPARE(readAll(program.record.string() + ".response"), firstResponse);
}

void PresetsTest::savingOverAndDeletingAsk() {
    Program program;
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "Ultra-Violence");
    ExtrasDialog* e = program.extras(d);
    QComboBox* name = e->findChild<QComboBox*>(ui::extras::Preset);
    type(name, "Run");
    click(e->findChild<QPushButton*>(ui::extras::SavePreset));
    click(e->findChild<QPushButton*>(ui::extras::PresetToMenu));
    QTRY_VERIFY(messageNamed("presetInMenu"));
    QTest::keyClick(messageNamed("presetInMenu"), Qt::Key_Return);
    const fs::path entry = platform::menuEntryPlace(PresetRows::menuEntryId("Run"));
    QVERIFY(pathExists(entry));

    // Saving over it asks; Cancel keeps it as it was.
    pick(d->findChild<QComboBox*>(ui::launch::Skill), "I'm too young to die");
    click(e->findChild<QPushButton*>(ui::extras::SavePreset));
    QTRY_VERIFY(messageNamed("replacePreset"));
    QVERIFY(messageNamed("replacePreset")->text().contains("is kept already"));
    QTest::keyClick(messageNamed("replacePreset"), Qt::Key_Escape);
    // Read from the file again, not from the dialog, whose skill box has already changed.
    QCOMPARE(findPreset(readPresets(program.host), "Run")->boxes[1], "Ultra-Violence");
    click(e->findChild<QPushButton*>(ui::extras::SavePreset));
    QTRY_VERIFY(messageNamed("replacePreset"));
    QTest::mouseClick(messageNamed("replacePreset")->button(QMessageBox::Ok), Qt::LeftButton);
    QCOMPARE(findPreset(readPresets(program.host), "Run")->boxes[1], "I'm too young to die");
    QVERIFY(pathExists(entry)); // rewritten with it

    // The list starts with "None": picked, no preset is in force, the box
    // is empty, and the launch stays as it is; the preset is picked again.
    QCOMPARE(name->itemText(0), "None");
    QCOMPARE(name->itemText(1), "Run");
    name->setFocus();
    name->showPopup();
    QTRY_VERIFY(name->view()->isVisible());
    // Setting the index in the view just marks the row; the Return key below chooses it. A change
    // of the combo box's own index from code would not send the activated signal that a player's
    // choice does.
    name->view()->setCurrentIndex(name->view()->model()->index(0, 0));
    QTest::keyClick(name->view(), Qt::Key_Return);
    QTRY_VERIFY(!name->view()->isVisible());
    // "None" is an entry of the list but not a name: the text is empty, and the word is seen as a
    // placeholder, so it cannot be saved as a preset by accident.
    QCOMPARE(name->currentText(), QString());
    QCOMPARE(name->lineEdit()->placeholderText(), "None");
    QCOMPARE(program.state.extrasOf(GameId::Doom).Preset, "");
    QVERIFY(!e->findChild<QPushButton*>(ui::extras::DeletePreset)->isEnabled());
    QCOMPARE(d->findChild<QComboBox*>(ui::launch::Skill)->currentText(), "I'm too young to die");
    // The key must be missing altogether, not written with an empty value.
    QVERIFY(readAll(program.drives.prefix() / ExtrasFileName).find("preset=") == std::string::npos);
    pick(name, "Run");
    QCOMPARE(program.state.extrasOf(GameId::Doom).Preset, "Run");

    // Deleting asks; OK removes it, its menu entry and its Game menu entry.
    QMenu* menu = program.window->menuBar()->findChild<QMenu*>(ui::window::GameMenu);
    // The entries are read anew at each call, so the same lambda shows the menu before and after
    // the preset is deleted.
    auto listed = [menu] {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        return texts;
    };
    QVERIFY(listed().contains("Doom: Run"));
    QCOMPARE(listed().indexOf("Doom: Run"), 1); // after Doom, before Doom II
    click(e->findChild<QPushButton*>(ui::extras::DeletePreset));
    QTRY_VERIFY(messageNamed("deletePreset"));
    QVERIFY(messageNamed("deletePreset")->text().contains("saved games and settings stay"));
    QTest::mouseClick(messageNamed("deletePreset")->button(QMessageBox::Ok), Qt::LeftButton);
    QVERIFY(readPresets(program.host).empty());
    QVERIFY(!pathExists(entry));
    QVERIFY(!listed().contains("Doom: Run"));
    QCOMPARE(program.state.extrasOf(GameId::Doom).Preset, "");
    QVERIFY(!e->findChild<QPushButton*>(ui::extras::DeletePreset)->isEnabled());
}

void PresetsTest::manyPresetsKeepEveryGameInReach() {
    // More presets than the screen has room for in one menu: each game's
    // are a menu of their own, and every game's entry is on the screen.
    Program program;
    for (int i = 0; i < 120; ++i) {
        Preset preset;
        preset.name = "Run " + std::to_string(i);
        // Multiples of three go to Doom, 40 of the 120, and the other 80 to Doom II. "Run 1" is
        // thus the first for Doom II.
        preset.game = i % 3 ? GameId::Doom2 : GameId::Doom;
        savePreset(preset, program.host);
    }
    program.start();
    QMenu* menu = program.window->menuBar()->findChild<QMenu*>(ui::window::GameMenu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    // A game with presets is followed by one entry that opens them, and a game without has none:
    // hence two entries for each of the first two games and one for each of the last two.
    QCOMPARE(texts.mid(0, 6), QStringList({"&Doom", "Doom presets", "Doom&2", "Doom II presets",
                                           "&Heretic", "He&xen"}));
    menu->popup(QPoint(0, 0));
    QTRY_VERIFY(menu->isVisible());
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(free.contains(menu->geometry()),
             qPrintable(QStringLiteral("%1x%2").arg(menu->width()).arg(menu->height())));
    QMenu* doom2 = menu->actions()[3]->menu();
    QVERIFY(doom2);
    QCOMPARE(doom2->actions().size(), 80);
    QCOMPARE(doom2->actions()[0]->text(), "Run 1");
    menu->hide();
    // Opened from the game's own menu, as from the Game menu.
    QMenu* doom = menu->actions()[1]->menu();
    QVERIFY(doom);
    QCOMPARE(doom->actions().size(), 40);
    // The name is taken from the menu instead of being written here, so the test does not depend
    // on how the presets are ordered.
    const QString picked = doom->actions()[1]->text();
    doom->actions()[1]->trigger();
    QTRY_VERIFY(program.dialog(GameId::Doom) && program.dialog(GameId::Doom)->isVisible());
    const QString inForce =
        program.dialog(GameId::Doom)->findChild<QLabel*>(ui::launch::ExtrasInForce)->text();
    QVERIFY2(inForce.startsWith("preset " + picked), qPrintable(inForce));
}

void PresetsTest::playLaunchesWithNoDialog() {
    Program program;
    Preset preset = everyField("Quick");
    preset.game = GameId::Doom;
    // The map comes from the added file: "E2M4  (MAPS.WAD)" must turn into -warp 2 4, and
    // Ultra-Violence into -skill 4.
    preset.boxes = {"Normal", "Ultra-Violence", "E2M4  (MAPS.WAD)", "", "", ""};
    preset.wad.clear();
    preset.extras = GameExtras();
    preset.extras.Files = {"C:\\MODS\\MAPS.WAD"};
    savePreset(preset, program.host);
    program.start();
    // The second argument asks for play at once; with false, as in
    // aNameKeepsTheDirectionOfItsLine(), the filled dialog is shown instead.
    QVERIFY(program.window->openPreset("Quick", true));
    const QStringList seen = program.waitForStart();
    QVERIFY(!program.dialog(GameId::Doom) || !program.dialog(GameId::Doom)->isVisible());
    QVERIFY(!failureMessage());
    const QStringList arguments = program.argumentsSeen();
    QVERIFY2(arguments.join(' ').contains(
                 "-file " +
                 QString::fromStdString((program.drives.driveC() / "MODS/MAPS.WAD").string())),
             qPrintable(arguments.join(' ')));
    QVERIFY(arguments.join(' ').contains("-warp 2 4 -skill 4"));
    QVERIFY(arguments.contains("-savedir"));
}

void PresetsTest::aNameKeepsTheDirectionOfItsLine() {
    // A right-to-left override in a preset's name turns nothing else of
    // the line it is shown in around: the Game menu's entry, the launch
    // dialog's line of what is in force. The name itself stays as kept.
    Program program;
    const std::string name = "Evil\u202E.daw";
    Preset preset = everyField(name);
    preset.game = GameId::Doom;
    preset.boxes = {"Normal", "", "", "", "", ""};
    preset.wad.clear();
    preset.extras = GameExtras();
    savePreset(preset, program.host);
    program.start();
    QAction* entry = program.window->findChild<QAction*>(QStringLiteral("mnuPreset"));
    QVERIFY(entry);
    // The mark is missing from the text shown, while the last line of this test finds it still in
    // the state, where the exact name is needed to find the preset again.
    QCOMPARE(entry->text(), QStringLiteral("Doom: Evil.daw"));
    QVERIFY(program.window->openPreset(name, false));
    LaunchDialog* d = program.dialog(GameId::Doom);
    QTRY_VERIFY(d && d->isVisible());
    const QString inForce = d->findChild<QLabel*>(ui::launch::ExtrasInForce)->text();
    QVERIFY2(inForce.contains("preset Evil.daw") && !inForce.contains(QChar(0x202E)),
             qPrintable(inForce));
    QCOMPARE(program.state.extrasOf(GameId::Doom).Preset, name);
}

void PresetsTest::playTellsWhatHasGone() {
    Program program;
    Preset preset = everyField("Gone");
    preset.game = GameId::Doom;
    preset.boxes = {"Normal", "", "", "", "", ""};
    preset.wad.clear();
    preset.extras = GameExtras();
    // Program puts MAPS.WAD on the drive but no LOST.WAD, so one file of the two is there and the
    // message must name the other.
    preset.extras.Files = {"C:\\MODS\\MAPS.WAD", "C:\\MODS\\LOST.WAD"};
    savePreset(preset, program.host);
    program.start();
    // True says that the preset was found, not that it could be played; an unknown name gives
    // false.
    QVERIFY(program.window->openPreset("Gone", true));
    // The dialog, filled, and one message naming the file; nothing started.
    LaunchDialog* d = program.dialog(GameId::Doom);
    QTRY_VERIFY(d && d->isVisible());
    QTRY_VERIFY(failureMessage());
    QCOMPARE(visibleFailureMessages(), 1);
    QVERIFY2(failureMessage()->text().contains("C:\\MODS\\LOST.WAD"),
             qPrintable(failureMessage()->text()));
    QCOMPARE(d->findChild<QComboBox*>(ui::launch::GameType)->currentText(), "Normal");
    // A launch made by mistake would need a moment to leave its record, so the check below waits
    // for it first.
    QTest::qWait(300);
    QVERIFY(!pathExists(program.record));
}

void PresetsTest::theMenuEntryPlaysThePreset_data() {
    QTest::addColumn<QString>("gameType");
    QTest::newRow("Normal") << "Normal";
    // Saved from a dialog whose Game Type was left empty: a normal game,
    // with no question on the way.
    QTest::newRow("Game Type empty") << "";
}

void PresetsTest::theMenuEntryPlaysThePreset() {
    QFETCH(QString, gameType);
    Program program;
    Preset preset = everyField(Awkward);
    preset.game = GameId::Doom;
    preset.boxes = {gameType.toStdString(), "Hurt me plenty", "E1M3", "", "", ""};
    preset.wad.clear();
    preset.extras = GameExtras();
    savePreset(preset, program.host);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    ExtrasDialog* e = program.extras(d);
    pick(e->findChild<QComboBox*>(ui::extras::Preset), QString::fromStdString(Awkward));
    // The map in the launch dialog shows that the pick in Extras has filled it, before the entry
    // is made.
    QCOMPARE(d->findChild<QComboBox*>(ui::launch::Warp)->currentText(), "E1M3");
    click(e->findChild<QPushButton*>(ui::extras::PresetToMenu));
    QTRY_VERIFY(messageNamed("presetInMenu"));
    QTest::keyClick(messageNamed("presetInMenu"), Qt::Key_Return);
    const fs::path place = platform::menuEntryPlace(PresetRows::menuEntryId(Awkward));
    QVERIFY2(QString::fromStdString(place.filename().string())
                 .contains(
                     QRegularExpression("^org\\.boltrig\\.BoltRig\\.preset-[a-z0-9-]+\\.desktop$")),
             place.c_str());
    const std::string entry = readAll(place);
    QCOMPARE(keyOf(entry, "Icon"), "org.boltrig.BoltRig");
    QCOMPARE(keyOf(entry, "Categories"), "Game;");

    // Valid as desktops read it.
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {QString::fromStdString(place.string())});
    QVERIFY(validate.waitForFinished(20000));
    // The validator can print warnings and still end with 0, so its output has to be empty too.
    QVERIFY2(validate.exitCode() == 0 && validate.readAll().trimmed().isEmpty(), entry.c_str());

    // Its Exec line, read by the rules, is this program, --play and the
    // name; the real program given those words plays that preset.
    const QStringList words = execWords(keyOf(entry, "Exec"));
    // Comparing the whole rest of the list also shows that the awkward name stayed one word and
    // that nothing follows it.
    QCOMPARE(words.mid(1), QStringList({"--play", QString::fromStdString(Awkward)}));
    QCOMPARE(words.first(), QString::fromStdString(platform::programForMenus()));
    program.window.reset(); // the running copy ends: the started one plays alone
    QProcess playing;
    QProcessEnvironment environment = programEnvironment(program.drives);
    playing.setProcessEnvironment(environment);
    // The built program is started in place of the first word, which was compared above; the words
    // after it are passed on just as they were read.
    playing.start(QStringLiteral(BOLTRIG_PROGRAM), words.mid(1));
    QVERIFY(playing.waitForStarted());
    program.waitForStart();
    // The record is written by now, so the program is stopped and waited for, and does not outlive
    // the drives it was started on.
    playing.kill();
    playing.waitForFinished();
    // E1M3 gives -warp 1 3, and Hurt me plenty, the third skill, gives -skill 3.
    QVERIFY2(program.argumentsSeen().join(' ').contains("-warp 1 3 -skill 3"),
             qPrintable(program.argumentsSeen().join(' ')));
}

void PresetsTest::anUnknownNameIsTold() {
    Program program;
    savePreset(everyField("Known"), program.host);
    // From a terminal on a desktop: the message on stderr and in a window;
    // once the player presses Enter on it, the exit status is 2.
    QProcess asked;
    QProcessEnvironment environment = programEnvironment(program.drives);
    // The helper chose the offscreen platform, where no window could be found; without it the
    // program opens on the display that the script provides.
    environment.remove("QT_QPA_PLATFORM");
    asked.setProcessEnvironment(environment);
    asked.setProcessChannelMode(QProcess::MergedChannels);
    // The argument after the sh -c text becomes $0, so the program's path needs no quoting inside
    // the script. The program runs in the background while xdotool waits for its window and
    // presses Return, and wait then hands on its exit status to be printed.
    asked.start(QStringLiteral(BOLTRIG_TEST_SUPPORT "/../desktop/under-xvfb.sh"),
                {"sh", "-c",
                 "\"$0\" --play Unknown & program=$!; "
                 "window=$(xdotool search --sync --name '^Bolt Rig$' | head -n 1); "
                 "xdotool windowactivate --sync \"$window\" key Return; "
                 "wait $program; echo \"status=$?\"",
                 QStringLiteral(BOLTRIG_PROGRAM)});
    QVERIFY(asked.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(asked.readAll());
    QVERIFY2(said.contains("no preset named \"Unknown\"") && said.contains("\"Known\"") &&
                 said.contains("status=2"),
             qPrintable(said));
    // In the program: told, and no dialog opens blank.
    program.start();
    // "known" differs from the kept name in its first letter's case alone, and must still count as
    // unknown.
    QVERIFY(!program.window->openPreset("known", true));
    QVERIFY(failureMessage());
    QVERIFY2(failureMessage()->text().contains("\"Known\""), qPrintable(failureMessage()->text()));
    for (GameId game : AllGames)
        QVERIFY(!program.dialog(game));
    QVERIFY(!pathExists(program.record));
}

void PresetsTest::printPlanOfAPreset() {
    Program program;
    Preset preset = everyField("Printed");
    preset.game = GameId::Doom;
    preset.boxes = {"", "Nightmare", "E1M5", "", "", ""};
    preset.wad.clear();
    preset.extras = GameExtras();
    preset.extras.MoreSwitches = "-nomusic";
    savePreset(preset, program.host);
    // Runs the program to its end and gives what it wrote, standard output first and standard
    // error after it, so a check finds the text in either.
    auto printed = [&](const QStringList& arguments, int* status) {
        QProcess run;
        run.setProcessEnvironment(programEnvironment(program.drives));
        run.start(QStringLiteral(BOLTRIG_PROGRAM), QStringList{"--print-plan"} + arguments);
        run.waitForFinished(20000);
        *status = run.exitCode();
        return QString::fromUtf8(run.readAllStandardOutput() + run.readAllStandardError());
    };
    int status = -1;
    const QString plan = printed({"--preset", "Printed"}, &status);
    QCOMPARE(status, 0);
    // Arguments are printed one to a line, so the text with the line break in it checks that 5,
    // for Nightmare, comes directly after -skill.
    QVERIFY2(plan.contains("Argument: -savedir") && plan.contains("Argument: -nomusic") &&
                 plan.contains("Argument: -skill\nArgument: 5"),
             qPrintable(plan));
    QVERIFY(!pathExists(program.record));
    // An unknown preset ends with the same status here as it does with --play.
    printed({"--preset", "Nothing"}, &status);
    QCOMPARE(status, 2);
}

// Makes a main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the class, as Q_OBJECT in a .cpp file requires.
QTEST_MAIN(PresetsTest)
#include "tst_presets.moc"
