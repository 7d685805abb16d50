// Real engines played by keyboard, as a player plays them, on an X11
// display of the test's own (Xvfb with a window manager): a game saved with
// F2 and loaded through the launcher's Saved Game row, over the level the
// Warp row always writes; and a demo that Crispy Doom writes only when the
// game ends from its menu. xdotool types into the engine's window.

#include "kept/DemoRecords.h"
#include "kept/ExtrasFile.h"
#include "kept/Presets.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "plan/EngineTable.h"
#include "platform/engines/SaveHeader.h"
#include "support/DemoRun.h"
#include "support/EngineUnderTest.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

namespace fs = std::filesystem;
using namespace player;

namespace {

struct Program : ProgramUnderTest {
    // The player's own data folder, ~/.local/share, as most players have it.
    Program() {
        qunsetenv("DOOMWADDIR");
        qunsetenv("XDG_DATA_HOME");
    }
    void locate(const EngineUnderTest& engine, const std::string& script) {
        ProgramUnderTest::locate(GameId::Doom2, "ENGINES\\" + engine.folder.filename().string(),
                                 script);
    }
};

// Picks the entry of a box that starts with a text ("8 " for MAP08).
void pickStarting(QComboBox* box, const QString& start) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(start))
            return pick(box, box->itemText(i));
    QFAIL(qPrintable("no entry of " + box->objectName() + " starts with " + start));
}

bool xdotool(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// Types into the running engine's window, brought to the front: keys by
// their X names, and text as typed. The window is looked up for each use,
// as an engine may open a new one as it starts.
struct EngineWindow {
    QString pid;

    explicit EngineWindow(const EngineUnderTest& engine) {
        QTRY_VERIFY_WITH_TIMEOUT(pathExists(engine.pid) && readAll(engine.pid).size() > 1, 30000);
        pid = QString::fromStdString(readAll(engine.pid)).trimmed();
        // A loaded machine may take a while to map it: wait while it runs.
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown && running(); ++attempt)
            shown = !window(true).isEmpty();
        QVERIFY2(shown, qPrintable(QString("the engine opened no window (%1); its log:\n")
                                       .arg(running() ? "still running" : "ended") +
                                   engine.output().right(3000)));
        // The level's first seconds: the engine takes keys once it plays.
        QTest::qWait(4000);
    }
    QString window(bool wait = false) const {
        QProcess search;
        QStringList arguments = {"search", "--onlyvisible", "--pid", pid};
        if (wait)
            arguments.insert(1, "--sync");
        search.start("xdotool", arguments);
        search.waitForFinished(30000);
        const QString found = QString::fromLatin1(search.readAll()).trimmed();
        return found.section('\n', -1);
    }
    bool running() const { return ::kill(pid.toInt(), 0) == 0; }

    // Each key goes to the window found just then, as an engine may replace
    // its window as it starts. An engine whose window has gone (one that
    // is ending) takes no more keys: what a test checks next tells whether
    // the keys did their work.
    void keys(const QStringList& names) const {
        for (const QString& name : names) {
            QString front;
            for (int attempt = 0; attempt < 3 && front.isEmpty() && running(); ++attempt) {
                front = window();
                if (front.isEmpty())
                    QTest::qWait(500);
            }
            if (front.isEmpty())
                return;
            xdotool({"windowactivate", "--sync", front});
            xdotool({"key", "--window", front, name});
            QTest::qWait(400);
        }
    }
    void type(const QString& text) const {
        QVERIFY(xdotool({"type", "--window", window(), "--delay", "80", text}));
        QTest::qWait(300);
    }
};

// The save files below a folder, by their slot's file name.
std::vector<fs::path> savesBelow(const fs::path& folder, const std::string& name) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() == name)
            found.push_back(it->path());
    return found;
}

} // namespace

class KeyboardPlayTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeFailureMessages(); }
    void aGameSavedByKeyboardLoadsOverTheWarp_data();
    void aGameSavedByKeyboardLoadsOverTheWarp();
    void crispyDoomWritesItsDemoWhenTheGameEndsFromItsMenu();
    void aPresetKeepsItsSavesApart_data();
    void aPresetKeepsItsSavesApart();

private:
    QTemporaryDir home_;
};

void KeyboardPlayTest::initTestCase() {
    runEnginesUnder(home_.path(), EngineScreen::OnDisplay);
    qunsetenv("XDG_DATA_HOME");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X11 display: this suite runs under tests/desktop/under-xvfb.sh");
    if (!pathExists(freedoomFolder / "freedoom2.wad"))
        QSKIP("the Debian package freedoom is not installed");
}

void KeyboardPlayTest::aGameSavedByKeyboardLoadsOverTheWarp_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("save"); // the file name of slot N
    // What the engine's own log says of the level loaded; empty for an
    // engine that says nothing of it. The save made after loading tells
    // the level either way.
    QTest::addColumn<QString>("logged");
    QTest::newRow("Chocolate Doom") << "chocolate-doom"
                                    << "doomsavN.dsg"
                                    << "";
    QTest::newRow("Crispy Doom") << "crispy-doom"
                                 << "doomsavN.dsg"
                                 << "P_SetupLevel: MAP08";
    QTest::newRow("Woof!") << "woof"
                           << "woofsavN.dsg"
                           << "P_SetupLevel: MAP08";
}

void KeyboardPlayTest::aGameSavedByKeyboardLoadsOverTheWarp() {
    QFETCH(QString, engine);
    QFETCH(QString, save);
    QFETCH(QString, logged);
    const QString path = "/usr/games/" + engine;
    if (!pathExists(path.toStdString()))
        QSKIP(qPrintable(path + " is not installed"));
    const std::string script = engine.toStdString();
    const fs::path data = fs::path(home_.path().toStdString()) / ".local" / "share" / script;
    auto slotFile = [&save](int slot) {
        return QString(save).replace(QChar('N'), QString::number(slot)).toStdString();
    };
    fs::remove_all(data);

    // MAP08 on Hurt me plenty, saved in slot 0 as a player saves: F2, Enter
    // on the first slot, a name, Enter.
    {
        Program program;
        const EngineUnderTest running(program.drives, "S", path, "-window -nosound -nomusic",
                                      script);
        program.locate(running, script);
        program.start();
        LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
        QVERIFY(d);
        pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        pick(d->findChild<QComboBox*>(ui::launch::Skill), "Hurt me plenty");
        pickStarting(d->findChild<QComboBox*>(ui::launch::Warp), "8 ");
        click(d->findChild<QPushButton*>(ui::launch::Launch));
        QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
        const EngineWindow window(running);
        window.keys({"F2", "Return"});
        window.type("kbd");
        window.keys({"Return"});
        QTRY_VERIFY2_WITH_TIMEOUT(savesBelow(data, slotFile(0)).size() == 1,
                                  qPrintable(running.output()), 15000);
    }

    // A new start of the launcher, the Warp row at its default: slot 0
    // picked from the saves the engine keeps.
    Program program;
    const EngineUnderTest running(program.drives, "L", path, "-window -nosound -nomusic", script);
    program.locate(running, script);
    program.start();
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    auto* saved = extras->findChild<QComboBox*>(ui::extras::SavedGame);
    QCOMPARE(saved->count(), 2);
    QVERIFY2(saved->itemText(1).startsWith("0: ") &&
                 saved->itemText(1).contains("KBD (MAP08, Hurt me plenty)", Qt::CaseInsensitive),
             qPrintable(saved->itemText(1)));
    pick(saved, saved->itemText(1));
    QTest::keyClick(extras, Qt::Key_Escape);
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QTRY_VERIFY_WITH_TIMEOUT(running.output().startsWith("Arguments:"), 15000);
    const QString arguments = running.output().section('\n', 0, 0);
    QVERIFY2(arguments.contains(QRegularExpression("-warp 1( |$)")) &&
                 arguments.contains("-loadgame 0"),
             qPrintable(arguments));
    if (!logged.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains(logged), qPrintable(running.output()),
                                  15000);

    // Saved again, in slot 1: the game in play is the one loaded.
    const EngineWindow window(running);
    window.keys({"F2", "Down", "Return"});
    window.type("two");
    window.keys({"Return"});
    QTRY_VERIFY2_WITH_TIMEOUT(savesBelow(data, slotFile(1)).size() == 1,
                              qPrintable(running.output()), 15000);
    const auto header = platform::readSaveHeader(savesBelow(data, slotFile(1)).front(),
                                                 familyOfProgram(script, {}).saveFormat);
    QVERIFY(header && header->hasLevel);
    QCOMPARE(header->map, 8);
    QCOMPARE(header->skill, 2);
}

void KeyboardPlayTest::crispyDoomWritesItsDemoWhenTheGameEndsFromItsMenu() {
    const QString path = "/usr/games/crispy-doom";
    if (!pathExists(path.toStdString()) || !pathExists("/usr/games/chocolate-doom"))
        QSKIP("crispy-doom or chocolate-doom is not installed");
    Program program;
    const EngineUnderTest running(program.drives, "D", path, "-window -nosound -nomusic",
                                  "crispy-doom");
    program.locate(running, "crispy-doom");
    program.start();
    recordMap02(program, "CRISPY1");

    // A little play, then the menu: Esc, Up to Quit Game, Enter, Y.
    const EngineWindow window(running);
    window.keys({"Escape", "Up", "Return", "y"});
    const fs::path demo = running.folder / "CRISPY1.lmp";
    QTRY_VERIFY2_WITH_TIMEOUT(running.output().contains("CRISPY1.lmp recorded"),
                              qPrintable(running.output()), 15000);
    checkMap02Demo(demo);
}

void KeyboardPlayTest::aPresetKeepsItsSavesApart_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("folderSwitch"); // what the engine is told its folder by
    QTest::addColumn<QString>("save");         // the file name of slot 0
    QTest::newRow("Crispy Doom") << "crispy-doom"
                                 << "-savedir"
                                 << "doomsav0.dsg";
    QTest::newRow("Woof!") << "woof"
                           << "-save"
                           << "woofsav0.dsg";
}

void KeyboardPlayTest::aPresetKeepsItsSavesApart() {
    // A game saved by keyboard under the preset "Alpha" lands in Alpha's
    // folder, which the running engine was told of; the Saved Game row of
    // the preset "Beta" lists nothing, Alpha's lists it.
    QFETCH(QString, engine);
    QFETCH(QString, folderSwitch);
    QFETCH(QString, save);
    const QString path = "/usr/games/" + engine;
    if (!pathExists(path.toStdString()))
        QSKIP(qPrintable(path + " is not installed"));
    const std::string script = engine.toStdString();
    Program program;
    const EngineUnderTest running(program.drives, "P", path, "-window -nosound -nomusic", script);
    program.locate(running, script);
    for (const char* name : {"Alpha", "Beta"}) {
        Preset preset;
        preset.name = name;
        preset.game = GameId::Doom2;
        preset.boxes = {"Normal", "Hurt me plenty", "3   The Gauntlet", "", "", ""};
        savePreset(preset, program.host);
    }
    const fs::path alpha = program.drives.prefix() / "presets" / presetSlug("Alpha") / "saves";
    // The engine's own folder, without the saves of the suite's other cases.
    const fs::path data = fs::path(home_.path().toStdString()) / ".local" / "share" / script;
    fs::remove_all(data);
    program.start();
    QVERIFY(program.window->openPreset("Alpha", true));
    const EngineWindow window(running);
    const std::string cmdline = readAll("/proc/" + window.pid.toStdString() + "/cmdline");
    QVERIFY2(cmdline.find(folderSwitch.toStdString() + '\0' + alpha.string() + '\0') !=
                 std::string::npos,
             qPrintable(QString::fromStdString(cmdline).replace('\0', ' ')));
    window.keys({"F2", "Return"});
    window.type("alpha");
    window.keys({"Return"});
    QTRY_VERIFY2_WITH_TIMEOUT(pathExists(alpha / save.toStdString()), qPrintable(running.output()),
                              15000);
    QVERIFY(savesBelow(data, save.toStdString()).empty());
    running.stop();

    auto listedUnder = [&](const char* name) {
        QStringList listed;
        [&] {
            QVERIFY(program.window->openPreset(name, false));
            LaunchDialog* d = program.dialog(GameId::Doom2);
            QVERIFY(d);
            click(d->findChild<QPushButton*>(ui::launch::Extras));
            ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
            QVERIFY(extras);
            auto* saved = extras->findChild<QComboBox*>(ui::extras::SavedGame);
            for (int i = 1; i < saved->count(); ++i)
                listed << saved->itemText(i);
            QTest::keyClick(extras, Qt::Key_Escape);
        }();
        return listed;
    };
    QCOMPARE(listedUnder("Beta"), QStringList());
    const QStringList alphas = listedUnder("Alpha");
    QCOMPARE(alphas.size(), 1);
    QVERIFY2(alphas.first().startsWith("0: ") &&
                 alphas.first().contains("MAP03", Qt::CaseInsensitive),
             qPrintable(alphas.first()));
}

QTEST_MAIN(KeyboardPlayTest)
#include "tst_keyboardplay.moc"
