// What Extras adds to a launch, planned in memory as tables: the Files
// row's WADs and patches (in load order, refused where the program cannot
// load them), the rules of network play, and the saved game and demo. No
// file is read or written here and nothing starts.

#include "plan/EngineTable.h"
#include "support/FakeFacts.h"

#include <QtTest>

namespace fs = std::filesystem;
using platform::LaunchPlan;
using platform::ProgramKind;

using namespace fake;

// Runs planLaunch once for each row of four tables and checks either the plan it returns or the
// Failure it throws. Qt Test calls the slot ending in _data first to fill the table, then its
// partner once per row, which reads the row back with QFETCH. The partner builds an AppState, a
// FakeFacts and LaunchChoices from the row, so rows share no state and may run in any order. A
// non-empty refusal column means the launch must fail with that text, and the other expectations
// of the row are then not looked at. Otherwise the response file's text is compared, and for
// engines often the argument list as well.
class ExtrasPlanTest : public QObject {
    Q_OBJECT
private slots:
    void loadsTheFilesOfExtras_data();
    void loadsTheFilesOfExtras();
    void loadsOnlyFilesNoOtherUserCanChange_data();
    void loadsOnlyFilesNoOtherUserCanChange();
    void writesTheRulesOfPlay_data();
    void writesTheRulesOfPlay();
    void writesTheSavedGameAndDemo_data();
    void writesTheSavedGameAndDemo();
};

// The values streamed into a row must follow the order and the types of the addColumn calls, since
// Qt Test matches them by position. A new column therefore means a new value in every row below.
void ExtrasPlanTest::loadsTheFilesOfExtras_data() {
    // The Files row of Extras: WADs on the one -file switch, patches on one
    // -deh switch after the seven rows' lines.
    QTest::addColumn<QString>("program"); // "dos", or a native engine's name
    QTest::addColumn<QString>("browsed"); // the Wad Browser's WAD, or empty
    QTest::addColumn<QStringList>("files");
    // Each piece between bars becomes one line of the response file and keeps its leading space.
    // An empty piece still counts as a line, one holding nothing but the prefix.
    QTest::addColumn<QString>("lines");         // the response file's lines, '|' between them
    QTest::addColumn<QStringList>("arguments"); // an engine's, after -iwad; empty: not checked
    QTest::addColumn<QString>("refusal");

    // What the fixed choices in loadsTheFilesOfExtras come to: E1M3 gives -warp 1 3, Hurt me
    // plenty gives -skill 3, and 150 gives -turbo 150. The leading bar ends the line where -file
    // stands, so without WADs that line remains but is blank.
    const QString tail = "| -warp 1 3| -skill 3| -Fast| -turbo 150| -nomonsters";
    QTest::newRow("nothing in Extras") << "dos"
                                       << "" << QStringList{} << "" + tail << QStringList{} << "";
    QTest::newRow("a browsed WAD and two of the list")
        << "engine"
        << "C:\\WADS\\MY.WAD" << QStringList{"C:\\MODS\\A.WAD", "C:\\MODS\\B.WAD"}
        << " -file C:\\WADS\\MY.WAD| C:\\MODS\\A.WAD| C:\\MODS\\B.WAD" + tail
        << QStringList{"-file", "/c/WADS/MY.WAD", "/c/MODS/A.WAD", "/c/MODS/B.WAD"} << "";
    QTest::newRow("the list's WADs only")
        << "dos"
        << "" << QStringList{"C:\\MODS\\A.WAD", "C:\\MODS\\B.WAD"}
        << " -file C:\\MODS\\A.WAD| C:\\MODS\\B.WAD" + tail << QStringList{} << "";
    // The expected arguments start at -warp and run to the last patch, which pins -deh behind all
    // the switches of the rows. With no WAD to load, the line for -file stays blank.
    QTest::newRow("patches only") << "engine"
                                  << "" << QStringList{"C:\\MODS\\A.DEH", "C:\\MODS\\B.bex"}
                                  << "" + tail + "| -deh C:\\MODS\\A.DEH| C:\\MODS\\B.bex"
                                  << QStringList{"-warp",
                                                 "1",
                                                 "3",
                                                 "-skill",
                                                 "3",
                                                 "-Fast",
                                                 "-turbo",
                                                 "150",
                                                 "-nomonsters",
                                                 "-deh",
                                                 "/c/MODS/A.DEH",
                                                 "/c/MODS/B.bex"}
                                  << "";
    // The list is sorted into two switches, and each keeps the order of the list: A.WAD and B.WAD
    // stay in sequence although a patch stood between them. The empty argument list leaves only
    // the response file to be checked.
    QTest::newRow("WADs and a patch, mixed in the list")
        << "engine"
        << "" << QStringList{"C:\\MODS\\A.WAD", "C:\\MODS\\X.HHE", "C:\\MODS\\B.WAD"}
        << " -file C:\\MODS\\A.WAD| C:\\MODS\\B.WAD" + tail + "| -deh C:\\MODS\\X.HHE"
        << QStringList{} << "";
    // A path with spaces must remain one argument, without quotes. The arguments are compared as a
    // list, so a path split at its space would show up as extra items.
    QTest::newRow("a path with a space, for an engine")
        << "engine"
        << "" << QStringList{"C:\\MY MODS\\A B.WAD", "C:\\MY MODS\\C D.WAD"}
        << " -file C:\\MY MODS\\A B.WAD| C:\\MY MODS\\C D.WAD" + tail
        << QStringList{"-file", "/c/MY MODS/A B.WAD", "/c/MY MODS/C D.WAD"} << "";
    // One WAD with sprites turns the switch to -merge for all three, the browsed one included, so
    // their order is kept. Only the engine's arguments change; the response file still says -file.
    QTest::newRow("Chocolate Doom, a WAD with sprites: every WAD merged, in order")
        << "chocolate-doom"
        << "C:\\WADS\\MY.WAD" << QStringList{"C:\\MODS\\SPRITES.WAD", "C:\\MODS\\B.WAD"}
        << " -file C:\\WADS\\MY.WAD| C:\\MODS\\SPRITES.WAD| C:\\MODS\\B.WAD" + tail
        << QStringList{"-merge", "/c/WADS/MY.WAD", "/c/MODS/SPRITES.WAD", "/c/MODS/B.WAD"} << "";
    // The counterpart of the row above: without SPRITES.WAD in the list the same engine gets
    // -file, so -merge depends on what the WADs hold and not on the engine alone.
    QTest::newRow("Chocolate Doom, maps only: -file as always")
        << "chocolate-doom"
        << "C:\\WADS\\MY.WAD" << QStringList{"C:\\MODS\\B.WAD"}
        << " -file C:\\WADS\\MY.WAD| C:\\MODS\\B.WAD" + tail
        << QStringList{"-file", "/c/WADS/MY.WAD", "/c/MODS/B.WAD"} << "";
    // Here the WAD with sprites is the same but the engine is another, which shows that -merge
    // also depends on the engine.
    QTest::newRow("another engine, a WAD with sprites: -file")
        << "engine"
        << "" << QStringList{"C:\\MODS\\SPRITES.WAD"} << " -file C:\\MODS\\SPRITES.WAD" + tail
        << QStringList{"-file", "/c/MODS/SPRITES.WAD"} << "";
    // A single file out of reach refuses the whole launch, although A.WAD before it could be
    // loaded. The lines and arguments of a refused row are left empty because the test returns
    // before reading them.
    QTest::newRow("a WAD of the list that DOSBox cannot reach")
        << "dos"
        << "" << QStringList{"C:\\MODS\\A.WAD", "C:\\MY MODS\\LONGNAME9.WAD"} << "" << QStringList{}
        << "DOSBox cannot reach C:\\MY MODS";
    // The names of the engines come from enginesThat, asked for those that take patches, so the
    // expected sentence follows the engine table when an engine is added there.
    QTest::newRow("a patch for a DOS game")
        << "dos"
        << "" << QStringList{"C:\\MODS\\A.WAD", "C:\\MODS\\A.DEH"} << "" << QStringList{}
        << "C:\\MODS\\A.DEH is a DeHackEd patch, and a DOS game takes none: a patch changes the "
           "game's program itself, which no switch does for a DOS game. Remove it from the Files "
           "in Extras, or play the mod with a native engine (" +
               QString::fromStdString(enginesThat(&EngineFamily::takesPatches)) +
               "), which loads it with -deh.";
    // Builds M1.WAD to M20.WAD for the two rows that test the limit from both sides: exactly
    // twenty must load, one more must not.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QString("C:\\MODS\\M%1.WAD").arg(i);
    QTest::newRow("twenty WADs for a DOS game")
        << "dos"
        << "" << twenty << " -file " + twenty.join("| ").mid(0) + tail << QStringList{} << "";
    // The browsed WAD counts towards the limit: 1 browsed and 20 listed make the 21 in the
    // message.
    QTest::newRow("twenty-one WADs for a DOS game")
        << "dos"
        << "C:\\WADS\\MY.WAD" << twenty << "" << QStringList{}
        << "it would load 21 WADs, and a DOS game loads at most 20";
}

// Plans a Doom launch with the row's WADs and patches, then compares the whole response file and,
// where the row gives them, a run of the engine's arguments.
void ExtrasPlanTest::loadsTheFilesOfExtras() {
    QFETCH(QString, program);
    QFETCH(QString, browsed);
    QFETCH(QStringList, files);
    QFETCH(QString, lines);
    QFETCH(QStringList, arguments);
    QFETCH(QString, refusal);
    const bool dos = program == "dos";
    const std::string name = dos ? "DOOM.EXE" : program.toStdString();
    AppState state = locatedAt(name);
    // WadArg is touched only when the row names a browsed WAD; otherwise it stays as locatedAt
    // left it.
    if (!browsed.isEmpty()) {
        state.WadArg = browsed.toStdString();
    }
    FakeFacts facts;
    // Puts the program into the fake's files at the very path that the state names, marked as a
    // DOS or a native one. The name and the folder must agree with the state, or the planner would
    // look for a program that is not there.
    facts.put(state[GameId::Doom].GameDir + "\\" + name,
              dos ? ProgramKind::Dos : ProgramKind::Native);
    // These values are fixed for every row and are what the tail in the table spells out. Changing
    // one means changing the tail and the expected file doom-no-extras.cfg too.
    LaunchChoices choices{"Normal", "Hurt me plenty", "E1M3", "ON", "150", "OFF"};
    for (const QString& file : files)
        choices.extras.Files.push_back(file.toStdString());

    LaunchPlan plan;
    QString refused;
    try {
        plan = planLaunch(GameId::Doom, choices, state, facts);
    } catch (const platform::Failure& failure) {
        // An empty text afterwards stands for a launch that was not refused, so the checks below
        // need no separate flag.
        refused = QString::fromUtf8(failure.what());
    }
    // If a refusal was expected but nothing was thrown, the text is still empty and cannot contain
    // the expected words, so the row fails as it should.
    if (!refusal.isEmpty()) {
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
        return;
    }
    // Checked before the contents, so that an unexpected refusal is reported in its own words and
    // not as a difference from an empty plan.
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QString bytes;
    // QString::split keeps empty pieces, and the blank -file line depends on it. For example "|
    // -warp 1 3" gives two lines: the bare prefix, then the prefix followed by " -warp 1 3".
    for (const QString& line : lines.split('|'))
        bytes += Z14 + line + "\r\n";
    QCOMPARE(QString::fromStdString(plan.responseFile.content), bytes);
    // Any row without files and without a browsed WAD is also held against the stored bytes, so a
    // second such row would have to expect the same launch. This guards against a change made to
    // the code and the table alike.
    if (files.isEmpty() && browsed.isEmpty()) {
        // The bytes every launch wrote before Extras, kept in a file of their own.
        QFile expected(QStringLiteral(BOLTRIG_TEST_SUPPORT "/../expected/doom-no-extras.cfg"));
        // Opened without the Text flag, so that line ends are read as they are stored and the
        // carriage returns take part in the comparison.
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QByteArray::fromStdString(plan.responseFile.content), expected.readAll());
    }
    if (!arguments.isEmpty()) {
        QStringList given = listOf(plan.arguments).mid(2); // after -iwad and its path
        // Finds where the expected run begins and compares just as many items from there. With
        // "-file" and three paths, four items are compared, and what stands before or after them
        // is not looked at.
        const int at = given.indexOf(arguments.first());
        // Stops the test when the first switch is missing and prints all the arguments, since a
        // position of -1 would make the comparison below meaningless.
        QVERIFY2(at >= 0, qPrintable(given.join(' ')));
        QCOMPARE(given.mid(at, arguments.size()), arguments);
    }
}

void ExtrasPlanTest::loadsOnlyFilesNoOtherUserCanChange_data() {
    // The browsed WAD and the Files pass the trust rule; a DOS game, which
    // knows no letter case, also takes no file beside which another user's
    // twin stands. A native engine opens its files by their exact names.
    QTest::addColumn<bool>("dos");
    // Names the one thing wrong in the row. The test turns it into a mark on a file of the fake; a
    // word it does not know would be taken as "twin", its last branch.
    QTest::addColumn<QString>("hold"); // "browsed", "file", "owned file" or "twin"
    QTest::addColumn<QString>("refusal");
    // Runs the same four cases for both kinds of program, which gives eight rows. The kind is part
    // of the row's name, so a failure tells which of the two broke.
    for (const bool dos : {false, true}) {
        const char* program = dos ? "a DOS game" : "an engine";
        QTest::addRow("%s, a browsed WAD others can change", program)
            << dos << "browsed"
            << "with C:\\WADS\\MY.WAD, the WAD picked with Browse...: Bolt Rig loads no file "
               "that another user could change. /c/WADS/MY.WAD can be changed by another user";
        QTest::addRow("%s, a file of Files others can change", program)
            << dos << "file"
            << "with C:\\MODS\\A.WAD, one of the Files in Extras";
        QTest::addRow("%s, another user's file of Files", program)
            << dos << "owned file"
            << "It belongs to user 1001 (alice).";
        // The only case where the two kinds differ. The empty refusal for an engine is an
        // expectation of its own: the launch must go through.
        QTest::addRow("%s, another user's twin beside a file", program)
            << dos << "twin"
            << (dos ? "/c/MODS/A.WAD beside it belongs to user 1001 (alice), and a DOS game may "
                      "open either: DOS names know no letter case."
                    : "");
    }
}

// Each row loads both the browsed WAD and one file of the list but marks only one thing, so the
// message must name the right source.
void ExtrasPlanTest::loadsOnlyFilesNoOtherUserCanChange() {
    QFETCH(bool, dos);
    QFETCH(QString, hold);
    QFETCH(QString, refusal);
    const std::string name = dos ? "DOOM.EXE" : "engine";
    AppState state = locatedAt(name);
    state.WadArg = "C:\\WADS\\MY.WAD";
    FakeFacts facts;
    facts.put(state[GameId::Doom].GameDir + "\\" + name,
              dos ? ProgramKind::Dos : ProgramKind::Native);
    LaunchChoices choices{"Normal", "", "", "", "", ""};
    choices.extras.Files = {"C:\\MODS\\A.WAD"};
    if (hold == "browsed")
        facts.changeable["/c/WADS/MY.WAD"] = "";
    else if (hold == "file")
        facts.changeable["/c/MODS/A.WAD"] = "";
    else if (hold == "owned file")
        facts.changeable["/c/MODS/A.WAD"] = "user 1001 (alice)";
    else
        facts.othersFiles.insert("/c/MODS/A.WAD");
    QString refused;
    try {
        // The returned plan is dropped because this test only asks whether the launch is refused,
        // and in what words.
        planLaunch(GameId::Doom, choices, state, facts);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        return;
    }
    // Besides the reason, the message must close by telling the player that nothing was started.
    QVERIFY2(refused.contains(refusal) && refused.endsWith("Nothing was started."),
             qPrintable(refused));
}

// The rows cross the kind of program with the side of the connection, since a host, a caller and a
// lone player each get different lines from the same picks.
void ExtrasPlanTest::writesTheRulesOfPlay_data() {
    // Network Game, Time Limit, Players and Class: the lines after the
    // seven rows' (after the skill line), and an engine's network switches.
    QTest::addColumn<QString>("program"); // "dos", or a native engine's name
    // Games and rules travel through the table as plain int, which Qt Test can store without
    // registering a type; the test casts them back to their enums.
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("gameType");
    QTest::addColumn<QString>("how"); // as connectBy takes it
    QTest::addColumn<int>("netGame");
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("playerClass");
    QTest::addColumn<QString>("lines");      // after the skill line, '|' between them
    QTest::addColumn<QString>("engineTail"); // an engine's last arguments, or empty
    QTest::addColumn<QString>("refusal");

    const int doom = int(GameId::Doom), heretic = int(GameId::Heretic), hexen = int(GameId::Hexen);
    const int coop = int(NetGameRule::Cooperative), dm = int(NetGameRule::Deathmatch),
              alt = int(NetGameRule::AltDeath);
    // Deathmatch, five minutes and three players are all picked here, so the row shows that the
    // game type alone holds them back.
    QTest::newRow("normal: no network lines, whatever is picked") << "dos" << doom << "Normal"
                                                                  << "" << dm << 5 << 3 << 0 << ""
                                                                  << ""
                                                                  << "";
    QTest::newRow("modem, answering, DOS: deathmatch and its time")
        << "dos" << doom << "Modem"
        << "answer" << dm << 5 << 2 << 0 << " -deathmatch| -timer 5"
        << ""
        << "";
    // A DOS game that calls still gets the deathmatch and timer lines, unlike the engine that
    // joins in a later row and gets none.
    QTest::newRow("serial link, calling, DOS: both sides write their own")
        << "dos" << doom << "Serial Link"
        << "call 127.0.0.1" << dm << 20 << 2 << 0 << " -deathmatch| -timer 20"
        << ""
        << "";
    // Cooperative play has no switch of its own, and four players add nothing for a DOS game, so
    // no line at all follows the skill line.
    QTest::newRow("DOS, four players: the serial driver links two, no line")
        << "dos" << doom << "Serial Link"
        << "wait" << coop << 0 << 4 << 0 << ""
        << ""
        << "";
    QTest::newRow("a time limit without a deathmatch: none")
        << "dos" << doom << "Modem"
        << "answer" << coop << 10 << 2 << 0 << ""
        << ""
        << "";
    // The rule appears in both the response file and the arguments, but the switches for hosting
    // go to the engine alone. A time limit of 0 writes no -timer.
    QTest::newRow("an engine hosts Deathmatch 2.0")
        << "chocolate-doom" << doom << "Serial Link"
        << "wait" << alt << 0 << 2 << 0 << " -altdeath"
        << "-altdeath -statdump statdump.txt -privateserver -nodes 2 -port 2342"
        << "";
    // The number of players ends up in -nodes, here 4, and the time limit stands directly behind
    // the rule it belongs to.
    QTest::newRow("an engine hosts four, with a time limit")
        << "crispy-doom" << doom << "Modem"
        << "answer" << dm << 10 << 4 << 0 << " -deathmatch| -timer 10"
        << "-deathmatch -timer 10 -levelstat -privateserver -nodes 4 -port 2342"
        << "";
    // The joining side drops its own deathmatch, time and player count, in the response file as
    // well as in the arguments. All it adds is -connect, with the host and port 2342.
    QTest::newRow("an engine that joins plays by the host's rules")
        << "woof" << doom << "Modem"
        << "dial 127.0.0.1" << dm << 5 << 3 << 0 << ""
        << "-connect 127.0.0.1:2342"
        << "";
    // With the rule dropped, its time limit of 5 goes too: a -timer is written only beside a
    // deathmatch switch. Hosting itself goes on as usual.
    QTest::newRow("Heretic has no Deathmatch 2.0")
        << "chocolate-heretic" << heretic << "Serial Link"
        << "wait" << alt << 5 << 2 << 0 << ""
        << "-privateserver -nodes 2 -port 2342"
        << "";
    QTest::newRow("Hexen, a Mage alone") << "dos" << hexen << "Normal"
                                         << "" << coop << 0 << 2 << 2 << " -class 2"
                                         << ""
                                         << "";
    // The class is written even though this engine joins another's game: it belongs to the player,
    // not to the host's rules.
    QTest::newRow("Hexen, a Cleric in a deathmatch")
        << "chocolate-hexen" << hexen << "Serial Link"
        << "call 127.0.0.1" << coop << 0 << 2 << 1 << " -class 1"
        << "-class 1 -connect 127.0.0.1:2342"
        << "";
    QTest::newRow("Hexen, a Fighter: the game's own first class, no line")
        << "dos" << hexen << "Normal"
        << "" << coop << 0 << 2 << 0 << ""
        << ""
        << "";
    // Class 2 gives a line in Hexen but none here, so a pick left over from another game does no
    // harm to a Doom launch.
    QTest::newRow("a class in Doom: no line") << "dos" << doom << "Normal"
                                              << "" << coop << 0 << 2 << 2 << ""
                                              << ""
                                              << "";
    // The empty skill choice still yields -skill 2. Since -levelstat follows it directly, the row
    // also shows that no rule of play slips in between.
    QTest::newRow("DSDA-Doom alone plays") << "dsda-doom" << doom << "Normal"
                                           << "" << dm << 5 << 2 << 0 << ""
                                           << "-skill 2 -levelstat"
                                           << "";
    QTest::newRow("DSDA-Doom answering: refused before anything")
        << "dsda-doom" << doom << "Modem"
        << "answer" << dm << 5 << 2 << 0 << ""
        << ""
        << "DSDA-Doom plays no network game (it stops at once with \"Unknown command line "
           "option\"). Pick \"Normal\" as Game Type to play alone, or locate an engine that plays "
           "over the network in Setup, such as " +
               QString::fromStdString(enginesThatPlayOverNetwork()) + ".";
    // Only a fragment of the message is expected here; the full sentence is checked by the row
    // above. This one shows that calling is refused as well as answering, also for the Heretic
    // program.
    QTest::newRow("dsda-heretic, its link, calling: refused")
        << "dsda-heretic" << heretic << "Serial Link"
        << "call 127.0.0.1" << coop << 0 << 2 << 0 << ""
        << ""
        << "plays no network game";
}

// Plans one launch of the row's game and checks only what comes after the skill line, so changes
// to the lines before it do not disturb these rows.
void ExtrasPlanTest::writesTheRulesOfPlay() {
    QFETCH(QString, program);
    QFETCH(int, game);
    QFETCH(QString, gameType);
    QFETCH(QString, how);
    QFETCH(int, netGame);
    QFETCH(int, timeLimit);
    QFETCH(int, players);
    QFETCH(int, playerClass);
    QFETCH(QString, lines);
    QFETCH(QString, engineTail);
    QFETCH(QString, refusal);
    const bool dos = program == "dos";
    const std::string name = dos ? "GAME.EXE" : program.toStdString();
    AppState state = locatedAt(name);
    const GameId id = GameId(game);
    // The first entry is the one that locatedAt fills in for Doom; copying it gives the tested
    // game the same folder and program. For Doom itself the copy changes nothing.
    state[id] = state[GameId::Doom];
    connectBy(state, how);
    FakeFacts facts;
    facts.put(state[id].GameDir + "\\" + name, dos ? ProgramKind::Dos : ProgramKind::Native);
    // Present in every row, also in those that play alone, so that no row for a DOS game on a link
    // fails for want of the driver.
    facts.put(state[id].GameDir + "\\sersetup.exe", ProgramKind::Dos);
    LaunchChoices choices{gameType.toStdString(), "", "", "", "", ""};
    choices.extras.NetGame = NetGameRule(netGame);
    choices.extras.TimeLimit = timeLimit;
    choices.extras.Players = players;
    choices.extras.PlayerClass = playerClass;

    LaunchPlan plan;
    QString refused;
    try {
        plan = planLaunch(id, choices, state, facts);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    if (!refusal.isEmpty()) {
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
        return;
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    // The file ends with a line end, so the split leaves one empty piece at the end, which the
    // count further down must leave out.
    const QStringList written = QString::fromStdString(plan.responseFile.content).split("\r\n");
    int skill = -1;
    for (int i = 0; i < written.size(); ++i)
        if (written[i].startsWith(Z14 + " -skill "))
            skill = i;
    // Without a skill line there is no place to count from, and the cut below would start at the
    // top of the file.
    QVERIFY(skill >= 0);
    QStringList after;
    // The count skips the skill line and the empty last piece. With 10 pieces and the skill line
    // at index 6 it is 10 - 6 - 2 = 2, the pieces 7 and 8. If the skill line is the last one
    // written, the count is 0.
    for (const QString& line : written.mid(skill + 1, written.size() - skill - 2))
        after << line.mid(14);
    QCOMPARE(after.join('|'), lines);
    // Compared from the end only, so a row need not repeat the switches ahead of it. An empty tail
    // means that the arguments are not checked.
    if (!engineTail.isEmpty()) {
        const QString given = listOf(plan.arguments).join(' ');
        QVERIFY2(given.endsWith(engineTail), qPrintable(given));
    }
}

void ExtrasPlanTest::writesTheSavedGameAndDemo_data() {
    // Saved Game and Demo: the lines after the skill line, an engine's
    // arguments, or why the launch is refused before anything is written.
    QTest::addColumn<QString>("program"); // "dos", or a native engine's name
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("gameType");
    // -1 stands for no slot picked, because 0 is a real slot and must give -loadgame 0.
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("demo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lines");     // after the skill line, '|' between them
    QTest::addColumn<QString>("arguments"); // an engine's arguments after the IWAD, or empty
    QTest::addColumn<QString>("refusal");

    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2);
    const int none = int(DemoUse::None), record = int(DemoUse::Record),
              playBack = int(DemoUse::PlayBack), timeIt = int(DemoUse::TimeIt);
    // Used for the Doom II rows as well, since the test copies Doom's folder to the game under
    // test.
    const QString folder = "/c/GAMES/DOOM/";
    QTest::newRow("nothing picked: no line") << "dos" << doom << "Normal" << -1 << none << ""
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("a slot for a DOS game") << "dos" << doom << "Normal" << 2 << none << ""
                                           << " -loadgame 2"
                                           << ""
                                           << "";
    // With no level chosen, Doom II still gets -warp 1 while Doom gets no warp. The switch stays
    // when a saved game is loaded.
    QTest::newRow("a slot for Chocolate Doom, with the warp the row always writes")
        << "chocolate-doom" << doom2 << "Normal" << 0 << none << ""
        << " -loadgame 0"
        << "-warp 1 -skill 2 -loadgame 0 -statdump statdump.txt"
        << "";
    QTest::newRow("a slot for DSDA-Doom: refused")
        << "dsda-doom" << doom << "Normal" << 3 << none << ""
        << ""
        << ""
        << "DSDA-Doom loads no saved game from its command line (it stops at once with \"Unknown "
           "command line option\" for -loadgame). Pick \"None\" as Saved Game in Extras and load "
           "the game from its menu, or locate " +
               QString::fromStdString(enginesThat(&EngineFamily::loadsSavedGames)) +
               " for Doom in Setup.";
    QTest::newRow("a slot in a network game: refused")
        << "chocolate-doom" << doom << "Serial Link" << 1 << none << ""
        << ""
        << ""
        << "A saved game is loaded only in a game played alone";
    QTest::newRow("record, DOS") << "dos" << doom << "Normal" << -1 << record << "DEMO1"
                                 << " -record DEMO1"
                                 << ""
                                 << "";
    // Both picks may be used together, and the saved game is written ahead of the recording.
    QTest::newRow("a slot and a recording, in that order")
        << "dos" << doom << "Normal" << 4 << record << "RUN2"
        << " -loadgame 4| -record RUN2"
        << ""
        << "";
    QTest::newRow("play back, DOS keeps its warp line")
        << "dos" << doom2 << "Normal" << -1 << playBack << "DEMO1"
        << " -playdemo DEMO1"
        << ""
        << "";
    QTest::newRow("time it, DOS") << "dos" << doom2 << "Normal" << -1 << timeIt << "DEMO1"
                                  << " -timedemo DEMO1"
                                  << ""
                                  << "";
    // The response file names the demo alone, while the engine is given its full path. A recording
    // is passed without an extension; playing back passes the file that was found, with its
    // extension.
    QTest::newRow("record with Chocolate Doom: the demo by its full path, no complevel")
        << "chocolate-doom" << doom2 << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-warp 1 -skill 2 -record " + folder + "DEMO1 -statdump statdump.txt"
        << "";
    QTest::newRow("record with Woof!: complevel vanilla, as an argument only")
        << "woof" << doom2 << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-warp 1 -skill 2 -record " + folder + "DEMO1 -levelstat -complevel vanilla"
        << "";
    QTest::newRow("record with DSDA-Doom, Doom II: complevel 2")
        << "dsda-doom" << doom2 << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-warp 1 -skill 2 -record " + folder + "DEMO1 -levelstat -complevel 2"
        << "";
    // The same engine and the same pick as in the row above, but Doom asks for level 3 where Doom
    // II asks for 2, so the value depends on the game too.
    QTest::newRow("record with DSDA-Doom, Doom: complevel 3")
        << "dsda-doom" << doom << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-skill 2 -record " + folder + "DEMO1 -levelstat -complevel 3"
        << "";
    // Playing back leaves out -warp, -complevel and -levelstat for the engine, all of which
    // recording had added.
    QTest::newRow("play back with DSDA-Doom: no warp, no complevel")
        << "dsda-doom" << doom2 << "Normal" << -1 << playBack << "DEMO1"
        << " -playdemo DEMO1"
        << "-skill 2 -playdemo " + folder + "DEMO1.lmp"
        << "";
    QTest::newRow("time it with Crispy Doom: no warp")
        << "crispy-doom" << doom2 << "Normal" << -1 << timeIt << "DEMO1"
        << " -timedemo DEMO1"
        << "-skill 2 -timedemo " + folder + "DEMO1.lmp"
        << "";
    // A game's folder the player may not write: the engine records in the
    // launcher's own folder, and plays the game's own demos too.
    QTest::newRow("record where the game's folder is not the player's: in the kept folder")
        << "chocolate-doom/readonly" << doom2 << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-warp 1 -skill 2 -record /kept/DEMO1 -statdump statdump.txt"
        << "";
    // The name is typed in small letters, yet the path holds DEMO1.lmp as the folder spells it:
    // the search ignores letter case and hands on the file's real name.
    QTest::newRow("play back the game's own demo, the folder not the player's")
        << "chocolate-doom/readonly" << doom2 << "Normal" << -1 << playBack << "demo1"
        << " -playdemo demo1"
        << "-skill 2 -playdemo " + folder + "DEMO1.lmp"
        << "";
    // The fake holds RUN9 in both folders, so this row decides which one wins.
    QTest::newRow("play back: a demo recorded in the kept folder comes first")
        << "chocolate-doom/readonly" << doom2 << "Normal" << -1 << timeIt << "RUN9"
        << " -timedemo RUN9"
        << "-skill 2 -timedemo /kept/RUN9.LMP"
        << "";
    QTest::newRow("play back a demo in neither folder: refused, both named")
        << "chocolate-doom/readonly" << doom2 << "Normal" << -1 << playBack << "GONE"
        << ""
        << ""
        << "neither /kept nor /c/GAMES/DOOM holds GONE.LMP";
    // A game's folder others may add to: its demos are never played.
    QTest::newRow("record where others may add to the game's folder: in the kept folder")
        << "chocolate-doom/shared" << doom2 << "Normal" << -1 << record << "DEMO1"
        << " -record DEMO1"
        << "-warp 1 -skill 2 -record /kept/DEMO1 -statdump statdump.txt"
        << "";
    // The fake does hold DEMO1.lmp in the game's folder, but a shared folder is not searched. That
    // is why the message names only /kept.
    QTest::newRow("play back a demo others may have put in the game's folder: refused")
        << "chocolate-doom/shared" << doom2 << "Normal" << -1 << playBack << "DEMO1"
        << ""
        << ""
        << "to play: /kept holds no DEMO1.LMP";
    QTest::newRow("play back the kept folder's demo, others sharing the game's folder")
        << "chocolate-doom/shared" << doom2 << "Normal" << -1 << playBack << "RUN9"
        << " -playdemo RUN9"
        << "-skill 2 -playdemo /kept/RUN9.LMP"
        << "";
    QTest::newRow("play back a demo that is not there: refused")
        << "dos" << doom2 << "Normal" << -1 << playBack << "GONE"
        << ""
        << ""
        << "There is no demo GONE of Doom II to play";
    // Eight characters is the longest name allowed; the row with nine, further down, tests the
    // other side of the limit.
    QTest::newRow("a name of eight") << "dos" << doom << "Normal" << -1 << record << "ABCD1234"
                                     << " -record ABCD1234"
                                     << ""
                                     << "";
    QTest::newRow("no name: refused") << "dos" << doom << "Normal" << -1 << record << ""
                                      << ""
                                      << ""
                                      << "A demo needs a name";
    QTest::newRow("a name of nine: refused")
        << "dos" << doom << "Normal" << -1 << record << "ABCDE1234"
        << ""
        << ""
        << "The demo name \"ABCDE1234\" cannot be used";
    QTest::newRow("a name with a dot: refused")
        << "dos" << doom << "Normal" << -1 << record << "DEMO.LMP"
        << ""
        << ""
        << "1 to 8 letters or digits";
    // The rule for names holds for a native engine and for timing a demo too, not only for DOS
    // games and recordings.
    QTest::newRow("a name with a space: refused")
        << "chocolate-doom" << doom << "Normal" << -1 << timeIt << "MY RUN"
        << ""
        << ""
        << "1 to 8 letters or digits";
}

// Plans one launch with the row's slot and demo. Unlike the tests above, it compares an engine's
// arguments in full after the IWAD, so one switch too many fails the row.
void ExtrasPlanTest::writesTheSavedGameAndDemo() {
    QFETCH(QString, program);
    QFETCH(int, game);
    QFETCH(QString, gameType);
    QFETCH(int, slot);
    QFETCH(int, demo);
    QFETCH(QString, name);
    QFETCH(QString, lines);
    QFETCH(QString, arguments);
    QFETCH(QString, refusal);
    const bool dos = program == "dos";
    // "/readonly": the game's folder is not the player's to write;
    // "/shared": others may add to it.
    const std::string exe = dos ? "GAME.EXE" : program.section('/', 0, 0).toStdString();
    AppState state = locatedAt(exe);
    const GameId id = GameId(game);
    state[id] = state[GameId::Doom];
    // Set for every row, although it matters only where the game type plays over a link.
    connectBy(state, "wait");
    FakeFacts facts;
    facts.put(state[id].GameDir + "\\" + exe, dos ? ProgramKind::Dos : ProgramKind::Native);
    facts.put(state[id].GameDir + "\\sersetup.exe", ProgramKind::Dos);
    facts.gameFolderShared = program.endsWith("/shared");
    facts.gameFolderReadOnly = program.endsWith("/readonly");
    // DEMO1 lies only in the game's folder, RUN9 in both and GONE in neither. The rows about
    // search order and missing demos rest on this, so a demo added here can change what they
    // prove.
    for (const char* demo : {"/c/GAMES/DOOM/DEMO1.lmp", "/c/GAMES/DOOM/RUN9.lmp", "/kept/RUN9.LMP"})
        facts.demos.insert(demo);
    LaunchChoices choices{gameType.toStdString(), "", "", "", "", ""};
    choices.extras.SavedGame = slot;
    choices.extras.Demo = DemoUse(demo);
    choices.extras.DemoName = name.toStdString();

    LaunchPlan plan;
    QString refused;
    try {
        plan = planLaunch(id, choices, state, facts);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    if (!refusal.isEmpty()) {
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
        QVERIFY2(refused.endsWith("Nothing was started."), qPrintable(refused));
        return;
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    const QStringList written = QString::fromStdString(plan.responseFile.content).split("\r\n");
    int skill = -1;
    for (int i = 0; i < written.size(); ++i)
        if (written[i].startsWith(Z14 + " -skill "))
            skill = i;
    QVERIFY(skill >= 0);
    QStringList after;
    for (const QString& line : written.mid(skill + 1, written.size() - skill - 2))
        after << line.mid(14);
    QCOMPARE(after.join('|'), lines);
    // What belongs to the engine alone never reaches the response file.
    QVERIFY(!QString::fromStdString(plan.responseFile.content).contains("complevel"));
    if (!arguments.isEmpty()) {
        QStringList given = listOf(plan.arguments);
        // Confirms that the two items cut off next really are -iwad and its path, so that the full
        // comparison does not hide a shift in the order.
        QCOMPARE(given.mid(0, 2).first(), "-iwad");
        QCOMPARE(given.mid(2).join(' '), arguments);
    }
}

// Gives the test a main function without a GUI application, so it needs no display. The class is
// declared in this source file, so the moc output is included below it.
QTEST_GUILESS_MAIN(ExtrasPlanTest)
#include "tst_extrasplan.moc"
