// A native engine plays whichever IWAD it finds first, so the launcher gives
// it the chosen game's: found by name, folder by folder, in the order the
// player's environment gives; or, where there is none, nothing starts and a
// message says what was looked for where.

#include "app/MainWindow.h"
#include "launch/LaunchDialog.h"
#include "plan/OptionTables.h"
#include "platform/engines/IwadSearch.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/WidgetNames.h"

#include <QDir>
#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

namespace {

// Sets or unsets an environment variable for the life of the guard.
class Environment {
public:
    // A null value unsets the variable, while one that is empty but not null sets it to nothing.
    // The old state is read in the initializers, before the body changes it. Only the pointer to
    // the name is kept, so the name must live as long as the guard; the tests pass literals.
    Environment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment() {
        // Whether the variable was set is kept apart from its value, so one that was set but empty
        // comes back empty and not unset.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Files made in numbered folders: "1/doom.wad" is doom.wad in the first.
std::vector<fs::path> folders(const fs::path& root, const QStringList& files, int count) {
    // Creates folders 1 to count, even those that get no file, and returns them in that order,
    // which is the order they are searched in. A file can go only into one of these folders,
    // because writing it creates no folder.
    std::vector<fs::path> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(root / std::to_string(i));
        fs::create_directories(out.back());
    }
    for (const QString& file : files) {
        const fs::path path = root / file.toStdString();
        // A trailing slash asks for a folder of that name: "1/DOOM.WAD/" is a directory that looks
        // like an IWAD.
        if (file.endsWith('/'))
            fs::create_directories(path);
        else
            std::ofstream(path) << "IWAD";
    }
    return out;
}

} // namespace

class IwadTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every row, so a message left open by one row is not counted in the
    // next.
    void cleanup() { closeFailureMessages(); }
    void findsTheGamesIwad_data();
    void findsTheGamesIwad();
    void looksInTheFoldersThePlayersEnvironmentNames_data();
    void looksInTheFoldersThePlayersEnvironmentNames();
    void theEngineIsGivenTheChosenGamesIwad_data();
    void theEngineIsGivenTheChosenGamesIwad();
};

void IwadTest::findsTheGamesIwad_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("found"); // empty: none
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2);
    // The first folder with any of the game's names wins; within one folder the order of the names
    // decides, and letter case does not matter. The path found keeps the case the file has on
    // disk.
    QTest::newRow("Doom, lower case") << doom << QStringList{"1/doom.wad"} << "1/doom.wad";
    QTest::newRow("Doom, the shareware episode before Freedoom")
        << doom << QStringList{"1/FREEDOOM1.WAD", "1/DOOM1.WAD"} << "1/DOOM1.WAD";
    QTest::newRow("Doom, Freedoom only")
        << doom << QStringList{"1/freedoom1.wad"} << "1/freedoom1.wad";
    QTest::newRow("Doom, the Doom II IWAD only")
        << doom << QStringList{"1/DOOM2.WAD", "2/freedoom2.wad"} << "";
    QTest::newRow("Doom, an earlier folder wins over a better name")
        << doom << QStringList{"1/FREEDOOM1.WAD", "2/DOOM.WAD"} << "1/FREEDOOM1.WAD";
    // Needs a file system that tells case apart. Capital D (0x44) sorts before small d (0x64), so
    // DOOM.WAD is taken whatever order the directory lists the two in.
    QTest::newRow("Doom, two cases of one name: byte order")
        << doom << QStringList{"1/doom.wad", "1/DOOM.WAD"} << "1/DOOM.WAD";
    QTest::newRow("Doom, a folder named like an IWAD")
        << doom << QStringList{"1/DOOM.WAD/", "2/Doom.Wad"} << "2/Doom.Wad";
    QTest::newRow("Doom II beside Doom")
        << doom2 << QStringList{"1/DOOM.WAD", "1/FREEDOOM2.WAD", "1/DOOM2.WAD"} << "1/DOOM2.WAD";
    QTest::newRow("Doom II, Freedoom in the later folder")
        << doom2 << QStringList{"1/freedoom1.wad", "2/freedoom2.wad"} << "2/freedoom2.wad";
    QTest::newRow("Heretic, the shareware episode")
        << int(GameId::Heretic) << QStringList{"2/heretic1.wad"} << "2/heretic1.wad";
    QTest::newRow("Hexen") << int(GameId::Hexen) << QStringList{"1/DOOM.WAD", "2/HEXEN.WAD"}
                           << "2/HEXEN.WAD";
    QTest::newRow("Hexen, its expansion only")
        << int(GameId::Hexen) << QStringList{"1/HEXDD.WAD"} << "";
    QTest::newRow("nothing anywhere") << doom << QStringList{} << "";
}

void IwadTest::findsTheGamesIwad() {
    QFETCH(int, game);
    QFETCH(QStringList, files);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const auto searched = folders(root, files, 2);
    const auto iwad = platform::findIwad(gameRow(GameId(game)).iwadNames, searched);
    // Where an IWAD is expected, value_or turns a failed search into "none", which fails the
    // comparison and shows in its output.
    if (found.isEmpty())
        QVERIFY2(!iwad, iwad ? iwad->c_str() : "");
    else
        QCOMPARE(QString::fromStdString(iwad.value_or("none").string()),
                 QString::fromStdString((root / found.toStdString()).string()));
}

void IwadTest::looksInTheFoldersThePlayersEnvironmentNames_data() {
    QTest::addColumn<QByteArray>("doomWadDir");  // null: unset
    QTest::addColumn<QByteArray>("doomWadPath"); // null: unset
    QTest::addColumn<QByteArray>("xdgDataHome"); // null: unset
    QTest::addColumn<QStringList>("expected");   // after the game's folder, before the system's
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray()
                                 << QStringList{"/home/p/.local/share/games/doom"};
    QTest::newRow("DOOMWADDIR") << QByteArray("/wads") << QByteArray() << QByteArray()
                                << QStringList{"/wads", "/home/p/.local/share/games/doom"};
    // "/a::/b:/c" splits into /a, an empty part, /b and /c; the empty part must not turn into a
    // folder to search.
    QTest::newRow("DOOMWADPATH, an empty part skipped")
        << QByteArray() << QByteArray("/a::/b:/c") << QByteArray("/x")
        << QStringList{"/a", "/b", "/c", "/x/games/doom"};
    QTest::newRow("all three, in order") << QByteArray("/w") << QByteArray("/a") << QByteArray("/x")
                                         << QStringList{"/w", "/a", "/x/games/doom"};
    // The two variables differ here: a relative DOOMWADDIR is resolved against the current folder,
    // but a relative XDG_DATA_HOME is ignored and the default below HOME is used.
    QTest::newRow("a relative folder is made absolute")
        << QByteArray("wads") << QByteArray() << QByteArray("relative")
        << QStringList{QDir::current().absoluteFilePath("wads"), "/home/p/.local/share/games/doom"};
}

void IwadTest::looksInTheFoldersThePlayersEnvironmentNames() {
    QFETCH(QByteArray, doomWadDir);
    QFETCH(QByteArray, doomWadPath);
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QStringList, expected);
    // HOME is fixed because the default data folder is built from it. With all four variables held
    // by guards, the machine's own settings for them cannot change the result.
    const Environment home("HOME", "/home/p");
    const Environment dir("DOOMWADDIR", doomWadDir);
    const Environment path("DOOMWADPATH", doomWadPath);
    const Environment data("XDG_DATA_HOME", xdgDataHome);
    QStringList got;
    for (const fs::path& folder :
         platform::iwadFolders("/games/doom", platform::systemIwadFolders()))
        got << QString::fromStdString(folder.string());
    // The game's own folder comes first and the system's two last in every row; the table lists
    // only what lies between.
    const QStringList all = QStringList{"/games/doom"} + expected +
                            QStringList{"/usr/local/share/games/doom", "/usr/share/games/doom"};
    QCOMPARE(got, all);
}

namespace {

// Every game located as a recording engine in a folder of its own; the
// system's IWAD folders are two folders of the test's.
struct Program : RecordingProgram {
    fs::path system = drives.root() / "system";

    Program() {
        // A DOOMWADDIR from the machine's environment could bring in real IWADs. DOOMWADPATH is
        // left to the test, which sets or unsets it for each row.
        qunsetenv("DOOMWADDIR");
        for (const char* game : {"DOOM", "DOOM2", "HERETIC", "HEXEN"})
            drives.putRecorder(std::string("G/") + game + "/engine");
        // Four engines, then their four folders in the same order of games, one path a line with
        // CRLF endings.
        drives.put("BoltRig.cfg",
                   "C:\\G\\DOOM\\engine\r\nC:\\G\\DOOM2\\engine\r\n"
                   "C:\\G\\HERETIC\\engine\r\nC:\\G\\HEXEN\\engine\r\n"
                   "C:\\G\\DOOM\r\nC:\\G\\DOOM2\r\nC:\\G\\HERETIC\r\nC:\\G\\HEXEN\r\n");
        fs::create_directories(system);
        // The first folder does not exist, so a search that gets this far has to pass over it.
        host.setSystemIwadFolders({drives.root() / "no such folder", system});
    }
};

} // namespace

void IwadTest::theEngineIsGivenTheChosenGamesIwad_data() {
    QTest::addColumn<int>("game");
    // Files to make, as paths below the test's root ("drive c/G/DOOM/doom.wad",
    // "system/FREEDOOM1.WAD", "wads/a/...").
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("doomWadPath"); // folders below the test's root, or null
    // The -iwad the engine gets, below the test's root; "none" for no -iwad;
    // else the message's words, after "message:".
    QTest::addColumn<QString>("expected");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2);
    QTest::newRow("Doom beside Doom II in the game's folder")
        << doom << QStringList{"drive c/G/DOOM/doom2.wad", "drive c/G/DOOM/freedoom1.wad"}
        << QByteArray() << "drive c/G/DOOM/freedoom1.wad";
    QTest::newRow("the game's folder before the system's")
        << doom << QStringList{"drive c/G/DOOM/Doom.wad", "system/freedoom1.wad"} << QByteArray()
        << "drive c/G/DOOM/Doom.wad";
    // The parts between the bars are looked for one by one, so the message may hold other text
    // around them. Doom II's files lie in both places and still must not be given to Doom.
    QTest::newRow("Doom with only Doom II's IWADs")
        << doom << QStringList{"drive c/G/DOOM/DOOM2.WAD", "system/freedoom2.wad"} << QByteArray()
        << "message:Doom|DOOM.WAD, DOOM1.WAD or FREEDOOM1.WAD|freedoom|system";
    // wads/a is never created, so a missing DOOMWADPATH folder must not stop the search before it
    // reaches wads/b.
    QTest::newRow("Doom II from DOOMWADPATH")
        << doom2 << QStringList{"wads/b/DOOM2.WAD", "system/FREEDOOM2.WAD"}
        << QByteArray("wads/a:wads/b") << "wads/b/DOOM2.WAD";
    QTest::newRow("Heretic from the XDG data folder")
        << int(GameId::Heretic) << QStringList{"data/games/doom/heretic1.wad"} << QByteArray()
        << "data/games/doom/heretic1.wad";
    QTest::newRow("Hexen nowhere")
        << int(GameId::Hexen) << QStringList{"system/DOOM.WAD"} << QByteArray()
        << "message:Cannot start Hexen with|HEXEN.WAD|your own copy of "
           "Hexen|game-data-packager|Copy the IWAD into one of those "
           "folders";
    // A script's words decide nothing: only a program named like Debian's
    // freedoom scripts is taken to pick its own IWAD.
    QTest::newRow("a script that names -iwad in a comment gets the IWAD")
        << doom << QStringList{"script", "system/freedoom1.wad"} << QByteArray()
        << "system/freedoom1.wad";
}

void IwadTest::theEngineIsGivenTheChosenGamesIwad() {
    QFETCH(int, game);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, doomWadPath);
    QFETCH(QString, expected);
    // Built first, since the files below go under its root, but started only when the files and
    // the environment are in place.
    Program program;
    const fs::path root = program.drives.root();
    for (const QString& file : files) {
        // "script" stands for an action and is no path: it appends a line to Doom's recording
        // engine, keeping what is already in that file.
        if (file == "script") {
            // A script of the player's that mentions -iwad.
            std::ofstream(program.drives.driveC() / "G/DOOM/engine", std::ios::app)
                << "# exec engine -iwad freedoom1.wad \"$@\"\n";
            continue;
        }
        fs::create_directories((root / file.toStdString()).parent_path());
        std::ofstream(root / file.toStdString()) << "IWAD";
    }
    // The table's folders are relative to the root. With a root of /t, "wads/a:wads/b" becomes
    // "/t/wads/a:/t/wads/b", a colon going before each part but the first.
    QByteArray wadPath;
    for (const QByteArray& part : doomWadPath.split(':'))
        if (!part.isEmpty())
            wadPath += (wadPath.isEmpty() ? "" : ":") +
                       QByteArray::fromStdString((root / part.toStdString()).string());
    const Environment path("DOOMWADPATH", doomWadPath.isNull() ? QByteArray() : wadPath);
    program.start();

    const GameId id = GameId(game);
    LaunchDialog* d = program.open(keyOf(id), id);
    QVERIFY(d);
    // Launch is refused with a message of its own while Game Type holds none of its entries, which
    // would hide the result wanted here.
    pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    click(d->findChild<QPushButton*>(ui::launch::Launch));

    if (expected.startsWith("message:")) {
        QCOMPARE(visibleFailureMessages(), 1);
        const QString text = failureMessage()->text();
        for (const QString& words : expected.mid(8).split('|'))
            QVERIFY2(text.contains(words), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(program.system.string())), qPrintable(text));
        QCOMPARE(program.host.programsStarted(), 0); // nothing was started
        return;
    }
    // Checked before the wait, so a refused launch fails at once with the message's text and not
    // after ten seconds without a record.
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    // The engine runs as a process of its own, so its record can turn up some time after the
    // click.
    QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(program.record).isEmpty(), 10000);
    const QStringList arguments = recordedArguments(program.record);
    if (expected == "none") {
        QVERIFY2(!arguments.contains("-iwad"), qPrintable(arguments.join(' ')));
        return;
    }
    // Ahead of the player's switches; the game's response file never holds it.
    QCOMPARE(
        arguments.mid(0, 2),
        (QStringList{"-iwad", QString::fromStdString((root / expected.toStdString()).string())}));
    QCOMPARE(arguments.count("-iwad"), 1);
    // The last branch takes every other id, which in this table is Hexen alone.
    const std::string folder = std::string("G/") + (id == GameId::Doom      ? "DOOM"
                                                    : id == GameId::Doom2   ? "DOOM2"
                                                    : id == GameId::Heretic ? "HERETIC"
                                                                            : "HEXEN");
    // Looks for the bare word, so the switch is caught wherever it stands in the response file.
    QVERIFY(readAll(program.drives.driveC() / folder / "Bolt_Rig.cfg").find("iwad") ==
            std::string::npos);
}

QTEST_MAIN(IwadTest)
#include "tst_iwad.moc"
