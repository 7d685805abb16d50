// A launch planned in memory, as tables: what the player picked and what
// the host reports in, the plan out (the response file's bytes and place,
// the program and its arguments, DOSBox's settings, MODEM.CFG, whether the
// player starts first), or the message that refuses the launch. No file is
// read or written here and nothing starts.

#include "plan/ResponseFile.h"
#include "support/FakeFacts.h"

#include <QtTest>

namespace fs = std::filesystem;
using platform::LaunchPlan;
using platform::ProgramKind;

using namespace fake;

// Runs the launch planner against invented host facts and compares what it returns or throws with
// tables. QtTest pairs each slot with the slot of the same name ending in _data, which fills the
// rows, and the test slot fetches their columns by name. A typical test builds an AppState,
// describes the host in a FakeFacts, calls planLaunch, and then either reads the fields of the
// LaunchPlan or catches the platform::Failure and looks for words in its text. State and facts are
// built anew for each row, so rows may be added or reordered freely. Both must be complete before
// planLaunch is called.
class LaunchPlanTest : public QObject {
    Q_OBJECT
private slots:
    void writesOneSwitchALineAfterAPrintZone();
    void plansTheLaunch_data();
    void plansTheLaunch();
    void refusesWhatCannotStart_data();
    void refusesWhatCannotStart();
    void typedTextIsShownEscaped_data();
    void typedTextIsShownEscaped();
    void keepsTheResponseFileWhereTheProgramReadsIt();
    void theLocatedPathIsOneProgram();
    void leavesAloneWhatOthersPutThere_data();
    void leavesAloneWhatOthersPutThere();
    void writesNothingThroughWhatIsInItsWay_data();
    void writesNothingThroughWhatIsInItsWay();
};

// Each switch becomes one line: fourteen blanks, the switch as given, then CR LF. " -skill 3"
// brings its own leading blank, so the expected text has fifteen blanks before the dash. An empty
// switch still yields a line of fourteen blanks, while an empty list yields no bytes at all.
void LaunchPlanTest::writesOneSwitchALineAfterAPrintZone() {
    QCOMPARE(QString::fromStdString(responseBytes({" -skill 3", ""})),
             QString("               -skill 3\r\n"
                     "              \r\n"));
    QCOMPARE(QString::fromStdString(responseBytes({})), QString());
}

// Each row holds the player's pick and the whole plan expected from it. The skill and the map are
// fixed in the test itself, "Hurt me plenty" and "E1M3", which is why every row expects -skill 3
// and -warp 1 3.
void LaunchPlanTest::plansTheLaunch_data() {
    QTest::addColumn<QString>("gameType");
    QTest::addColumn<QString>("connection"); // see connectBy()
    // "engine" (native), "freedoom2" (Debian's script, which picks its IWAD), "dos"
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("playersPort");
    QTest::addColumn<QString>("response"); // the response file's lines, '|' between them
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("serial");   // DOSBox's serial line
    QTest::addColumn<QString>("modemCfg"); // what MODEM.CFG is created with, or empty
    QTest::addColumn<bool>("startsFirst");

    const QStringList iwad{"-iwad", "/usr/share/games/doom/DOOM.WAD"};
    const QStringList levels{"-warp", "1", "3", "-skill", "3"};
    const QStringList host{"-privateserver", "-nodes", "2", "-port", "2342"};
    const QStringList dosbox{"-userconf"};
    const QString modem = "ATZ\r\nATH0\r\n57600\r\n";
    // The two leading bars stand for an empty line once the text is split. " -com1" + tail splits
    // into " -com1", "", " -warp 1 3" and " -skill 3". The modem rows add a bar of their own
    // before it, so they get two empty lines between " -16550" and " -warp 1 3".
    const QString tail = "|| -warp 1 3| -skill 3";

    // Dropping one bar leaves "| -warp 1 3| -skill 3", which splits into an empty line followed by
    // the two switches: a normal game has no connection lines, but the empty line stays.
    const QString normal = tail.mid(1);
    QTest::newRow("normal, an engine") << "Normal"
                                       << ""
                                       << "engine" << false << normal << iwad + levels << ""
                                       << "" << false;
    // The arguments lack -iwad here, because the script chooses its own; the response file is the
    // same as for the engine above.
    QTest::newRow("normal, a script that passes its own IWAD")
        << "Normal"
        << ""
        << "freedoom2" << false << normal << levels << ""
        << "" << false;
    QTest::newRow("normal, a DOS game") << "Normal"
                                        << ""
                                        << "dos" << false << normal << dosbox << ""
                                        << "" << false;
    // The answering side listens on port 2342 and so must be started first, which the last column
    // expects as a waiting message.
    QTest::newRow("modem, answering, DOS")
        << "Modem"
        << "answer"
        << "dos" << false << " -answer| -COM2| -16550|" + tail << dosbox
        << "serial2=modem listenport:2342" << modem << true;
    // The game dials through DOSBox's modem, so the port has to be part of the dialled text:
    // ":2342" is added to an address typed without one. The dialling side expects no call, hence
    // listenport:0.
    QTest::newRow("modem, dialling, DOS: the dial line carries the port")
        << "Modem"
        << "dial 192.0.2.7"
        << "dos" << false << " -dial 192.0.2.7:2342| -COM2| -16550|" + tail << dosbox
        << "serial2=modem listenport:0" << modem << false;
    // With a port of the player's own, the dialled text stays as typed, with no port number added,
    // and no serial line is set. MODEM.CFG is still created, since the DOS serial driver is still
    // what runs.
    QTest::newRow("modem, dialling through the player's own port")
        << "Modem"
        << "dial 555 1234"
        << "dos" << true << " -dial 555 1234| -COM2| -16550|" + tail << dosbox << "" << modem
        << false;
    // Answering does not mean starting first here: the launcher listens on no network port of its
    // own, so it has no address to tell the other player.
    QTest::newRow("modem, answering on the player's own port")
        << "Modem"
        << "answer"
        << "dos" << true << " -answer| -COM2| -16550|" + tail << dosbox << "" << modem << false;
    // An engine takes no part in the modem emulation: answering turns into hosting, through
    // -privateserver on port 2342. The modem switches still go into the response file, but neither
    // a serial line nor MODEM.CFG is planned.
    QTest::newRow("modem, answering, an engine hosts")
        << "Modem"
        << "answer"
        << "engine" << false << " -answer| -COM2| -16550|" + tail << iwad + levels + host << ""
        << "" << true;
    // The port goes into the -connect argument, not into the response file, whose -dial line keeps
    // the address as typed. Compare the DOS row, where the port is on the dial line.
    QTest::newRow("modem, dialling, an engine joins")
        << "Modem"
        << "dial 192.0.2.7"
        << "engine" << false << " -dial 192.0.2.7| -COM2| -16550|" + tail
        << iwad + levels + QStringList{"-connect", "192.0.2.7:2342"} << ""
        << "" << false;
    QTest::newRow("serial link, waiting, DOS")
        << "Serial Link"
        << "wait"
        << "dos" << false << " -com1" + tail << dosbox << "serial1=nullmodem port:2342"
        << "" << true;
    // A port typed with the address wins over the usual 2342: the text ends in ":5000", and the
    // null modem is given port:5000 as a setting separate from the server.
    QTest::newRow("serial link, calling, DOS") << "Serial Link"
                                               << "call 192.0.2.7:5000"
                                               << "dos" << false << " -com1" + tail << dosbox
                                               << "serial1=nullmodem server:192.0.2.7 port:5000"
                                               << "" << false;
    QTest::newRow("serial link, waiting, an engine hosts")
        << "Serial Link"
        << "wait"
        << "engine" << false << " -com1" + tail << iwad + levels + host << ""
        << "" << true;
    QTest::newRow("serial link, calling, an engine joins")
        << "Serial Link"
        << "call 192.0.2.7"
        << "engine" << false << " -com1" + tail
        << iwad + levels + QStringList{"-connect", "192.0.2.7:2342"} << ""
        << "" << false;
    // Without a game type the response file is still planned in full, but the argument list is
    // empty and nothing is to be started.
    QTest::newRow("no game type: the file only")
        << ""
        << ""
        << "engine" << false << normal << QStringList{} << ""
        << "" << false;
}

// Plans one row's launch and checks the parts common to all launches first: response file,
// arguments, serial line, MODEM.CFG and waiting message. It then leaves early for a plan that
// starts nothing and for an engine, so the checks at the end apply to DOSBox alone.
void LaunchPlanTest::plansTheLaunch() {
    QFETCH(QString, gameType);
    QFETCH(QString, connection);
    QFETCH(QString, program);
    QFETCH(bool, playersPort);
    QFETCH(QString, response);
    QFETCH(QStringList, arguments);
    QFETCH(QString, serial);
    QFETCH(QString, modemCfg);
    QFETCH(bool, startsFirst);

    const bool dos = program == "dos";
    AppState state = locatedAt(dos ? "DOOM.EXE" : program.toStdString());
    connectBy(state, connection);
    FakeFacts facts;
    facts.playersPort = playersPort;
    // The program must be registered under the same DOS path that the state locates, or the
    // planner would refuse it as a program that does not exist.
    facts.put(state[GameId::Doom].GameDir + (dos ? "\\DOOM.EXE" : "\\" + program.toStdString()),
              dos ? ProgramKind::Dos : ProgramKind::Native);
    // The serial driver is present in every row, engines included. The engine rows therefore also
    // show that a native program is started itself even when a driver lies beside it.
    facts.put("C:\\GAMES\\DOOM\\sersetup.exe", ProgramKind::Dos);
    const LaunchChoices choices{gameType.toStdString(), "Hurt me plenty", "E1M3", "", "", ""};

    const LaunchPlan plan = planLaunch(GameId::Doom, choices, state, facts);

    QString bytes;
    // QString::split keeps empty parts, so an empty piece between two bars becomes a line of
    // blanks. For a normal game this builds three lines: blanks alone, then -warp 1 3, then -skill
    // 3.
    for (const QString& line : response.split('|'))
        bytes += Z14 + line + "\r\n";
    QCOMPARE(QString::fromStdString(plan.responseFile.content), bytes);
    QCOMPARE(QString::fromStdString(plan.responseFile.name), "C:\\GAMES\\DOOM\\Bolt_Rig.cfg");
    // The same file is checked under two names: the DOS name shown to the player, and the host
    // path where it is written. Drive C: stands for /c in these facts.
    QCOMPARE(plan.responseFile.place, fs::path("/c/GAMES/DOOM/Bolt_Rig.cfg"));
    QCOMPARE(listOf(plan.arguments), arguments);
    QCOMPARE(serialSetting(plan), serial);
    // The optional file has to be absent, not merely empty, when the row names no content. Of the
    // rows above, those are all but the modem games run in DOSBox.
    QCOMPARE(plan.newFile.has_value(), !modemCfg.isEmpty());
    if (plan.newFile) {
        QCOMPARE(QString::fromStdString(plan.newFile->name), "C:\\GAMES\\DOOM\\MODEM.CFG");
        QCOMPARE(QString::fromStdString(plan.newFile->content), modemCfg);
    }
    QCOMPARE(!plan.waitingMessage.empty(), startsFirst);
    // The waiting message has to give the other player something to connect to, so it must hold
    // this host's address together with the port being listened on.
    if (startsFirst)
        QVERIFY2(QString::fromStdString(plan.waitingMessage).contains("192.0.2.2:2342"),
                 plan.waitingMessage.c_str());

    // The folder and the program are not compared for a plan that starts nothing; the checks above
    // have already covered its files.
    if (gameType.isEmpty()) {
        QCOMPARE(int(plan.start), int(LaunchPlan::Start::Nothing));
        return;
    }
    QCOMPARE(plan.folder, fs::path("/c/GAMES/DOOM"));
    const bool network = gameType != "Normal";
    if (!dos) {
        QCOMPARE(int(plan.start), int(LaunchPlan::Start::Program));
        QCOMPARE(plan.program, fs::path("/c/GAMES/DOOM") / program.toStdString());
        // The command line kept in an engine's plan is the located line unchanged, with its
        // response file suffix, although the program path checked above has none.
        QCOMPARE(QString::fromStdString(plan.commandLine),
                 QString::fromStdString(state[GameId::Doom].ExePath));
        return;
    }
    QCOMPARE(int(plan.start), int(LaunchPlan::Start::DosBox));
    QCOMPARE(plan.program, fs::path("/usr/bin/dosbox"));
    QCOMPARE(plan.privateFolder, fs::path("/run/boltrig"));
    // A network game is started through the serial driver, which gets the response file in place
    // of the game; a normal game gets it directly.
    const QString typed = network ? "C:\\GAMES\\DOOM\\sersetup.exe @Bolt_Rig.cfg"
                                  : "C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg";
    const QString conf = QString::fromStdString(plan.dosBoxConfiguration);
    // The lines are matched as one block because their order matters: the drive is mounted before
    // it is made current, the folder is entered before the command so that the relative
    // @Bolt_Rig.cfg is found there, and exit closes DOSBox once the game ends.
    QVERIFY2(conf.contains("\nmount C \"/c\"\nC:\ncd \\GAMES\\DOOM\n" + typed + "\nexit\n"),
             qPrintable(conf));
    // DOSBox has a drive Z: of its own, so the host's must not be mounted over it.
    QVERIFY2(!conf.contains("mount Z"), qPrintable(conf));
}

// The setup column is a keyword that the test turns into a fault in the state or in the facts. A
// keyword the test doesn't know changes nothing, so a new row usually needs a matching branch
// there. The message column is a part of the refusal, not its whole text.
void LaunchPlanTest::refusesWhatCannotStart_data() {
    QTest::addColumn<QString>("gameType");
    QTest::addColumn<QString>("setup"); // what is wrong with the host
    QTest::addColumn<QString>("message");
    QTest::newRow("no program") << "Normal"
                                << "missing"
                                << "\"C:\\GAMES\\DOOM\\DOOM.EXE @Bolt_Rig.cfg\": it names no "
                                   "program that exists.";
    // This keyword needs no branch in the test: the driver is absent unless a row puts it there,
    // and the row for another user's MODEM.CFG is the one that does.
    QTest::newRow("no serial driver") << "Serial Link"
                                      << "no sersetup"
                                      << "sersetup.exe is the serial driver that comes with the "
                                         "game";
    QTest::newRow("a named pipe") << "Normal"
                                  << "fifo"
                                  << "C:\\GAMES\\DOOM\\DOOM.EXE is a named pipe";
    QTest::newRow("a Windows program") << "Normal"
                                       << "pe"
                                       << "is a Windows program";
    QTest::newRow("not a program") << "Normal"
                                   << "text"
                                   << "is not a program";
    QTest::newRow("no IWAD") << "Normal"
                             << "no iwad"
                             << "Cannot start Doom with C:\\GAMES\\DOOM\\DOOM.EXE: it is an "
                                "engine that plays whichever game's IWAD it finds, and no IWAD of "
                                "Doom was found. Bolt Rig looked for DOOM.WAD, DOOM1.WAD or "
                                "FREEDOOM1.WAD";
    QTest::newRow("no IWAD: where one comes from")
        << "Normal"
        << "no iwad"
        << "An IWAD can come from your own copy of Doom (its DOOM.WAD), from its shareware "
           "episode, DOOM1.WAD, which may be shared freely, or from Debian's game-data-packager";
    QTest::newRow("no DOSBox") << "Normal"
                               << "no dosbox"
                               << "sudo apt-get install dosbox";
    QTest::newRow("a DOS game on drive Z:") << "Normal"
                                            << "drive z"
                                            << "DOSBox keeps for itself";
    QTest::newRow("a DOS game in a folder with a space")
        << "Normal"
        << "space"
        << "DOSBox cannot reach C:\\MY GAMES: the name \"MY GAMES\" in C:\\MY GAMES is not a DOS "
           "name: it holds a space";
    // The game itself lies in a folder DOSBox can reach; the WAD alone makes the launch
    // impossible, so its path is held to the same DOS naming rule.
    QTest::newRow("a WAD with a space, for a DOS game") << "Normal"
                                                        << "wad space"
                                                        << "DOSBox cannot reach C:\\MY WADS\\A.WAD";
    QTest::newRow("a drive the DOS game uses cannot be mounted") << "Normal"
                                                                 << "unmountable"
                                                                 << "DOSBox cannot mount drive C:";
    QTest::newRow("no private folder") << "Normal"
                                       << "no private folder"
                                       << "Bolt Rig has no private folder";
    // A DOS game reads its response file from its own folder, so a folder that cannot be written
    // ends the launch. An engine in the same position gets the file elsewhere, as
    // keepsTheResponseFileWhereTheProgramReadsIt shows.
    QTest::newRow("a DOS game in a folder the player cannot write")
        << "Normal"
        << "read-only"
        << "Cannot write C:\\GAMES\\DOOM\\Bolt_Rig.cfg: you may not write that file";
    QTest::newRow("an IWAD of another user's is passed over")
        << "Normal"
        << "iwad passed over"
        << "It passed over an IWAD that is not yours alone: /c/GAMES/DOOM/DOOM.WAD can be "
           "changed by another user";
    QTest::newRow("another user's MODEM.CFG, which the serial driver would read")
        << "Modem"
        << "their modem.cfg"
        << "/c/GAMES/DOOM/MODEM.CFG there belongs to user 1001 (alice)";
    QTest::newRow("an address that cannot be dialled")
        << "Modem"
        << "dial a;b"
        << "Cannot dial \"a;b\": it holds the character ';'";
    // Neither Answer nor Dial: which side waits is not the launcher's guess.
    for (const char* program : {"modem neither dos", "modem neither engine"})
        QTest::newRow(program) << "Modem" << program
                               << "A Modem game needs Answer or Dial: pick \"Modem\" as Game "
                                  "Type again and choose Answer in Modem Settings";
}

// Starts from a game that is otherwise in order and spoils one thing according to the keyword.
// Where a row leaves more than one thing missing, it also fixes which refusal comes first: "dial
// a;b" has no serial driver either, yet the message must be about the address.
void LaunchPlanTest::refusesWhatCannotStart() {
    QFETCH(QString, gameType);
    QFETCH(QString, setup);
    QFETCH(QString, message);
    std::string folder = "C:\\GAMES\\DOOM";
    if (setup == "drive z")
        folder = "Z:\\DOOM";
    if (setup == "space")
        folder = "C:\\MY GAMES";
    AppState state = locatedAt("DOOM.EXE");
    GameState& doom = state[GameId::Doom];
    // All three locations are moved together. If one still named the old folder, a row such as
    // "drive z" could be refused for a mismatch and not for its drive.
    doom.GameDir = folder;
    doom.ExePath = folder + "\\DOOM.EXE" + std::string(DirectCommandSuffix);
    doom.DirPath = folder + std::string(SerialCommandSuffix);
    if (setup == "wad space")
        state.WadArg = "C:\\MY WADS\\A.WAD";
    if (setup == "dial a;b")
        connectBy(state, "dial a;b");
    if (setup == "their modem.cfg")
        connectBy(state, "answer");

    FakeFacts facts;
    // Programs are DOS programs unless the keyword says otherwise. "modem neither engine" has to
    // be listed as native, while "modem neither dos" falls through to the last case; both must get
    // the same refusal.
    const ProgramKind kind =
        setup == "pe"     ? ProgramKind::WindowsPe
        : setup == "text" ? ProgramKind::NotAProgram
        : setup == "no iwad" || setup == "iwad passed over" || setup == "modem neither engine"
            ? ProgramKind::Native
            : ProgramKind::Dos;
    // Leaving the program out of the facts is what makes it missing.
    if (setup != "missing")
        facts.put(folder + "\\DOOM.EXE", kind);
    if (setup == "fifo") {
        // The entry was put there just above as a DOS program; giving it a refusal text makes the
        // planner report that text in spite of its kind.
        auto& fifo = facts.programs[folder + "\\DOOM.EXE"];
        fifo.refusal = "C:\\GAMES\\DOOM\\DOOM.EXE is a named pipe (FIFO), not a program file.";
    }
    // An IWAD that was passed over counts as not found. The reason is handed over separately, so
    // that the message can explain why a file the player can see was not used.
    facts.iwadFound = setup != "no iwad" && setup != "iwad passed over";
    if (setup == "iwad passed over")
        facts.passedOver = "/c/GAMES/DOOM/DOOM.WAD can be changed by another user: it belongs "
                           "to user 1001 (alice), in the folder /c/GAMES/DOOM that others may "
                           "write.";
    if (setup == "their modem.cfg") {
        facts.put(folder + "\\sersetup.exe", ProgramKind::Dos);
        facts.othersFiles.insert("/c/GAMES/DOOM/MODEM.CFG");
    }
    facts.dosBoxInstalled = setup != "no dosbox";
    facts.privateFolderUsable = setup != "no private folder";
    facts.writable = setup != "read-only";
    if (setup == "unmountable")
        facts.driveList[0].unusable = "DOSBox cannot mount drive C: its folder has a quote.";

    const LaunchChoices choices{gameType.toStdString(), "", "", "", "", ""};
    // Stays empty if planLaunch returns normally. Since every row expects some words, a launch
    // that is wrongly accepted fails the check below without a separate test for it.
    QString refused;
    try {
        planLaunch(GameId::Doom, choices, state, facts);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    QVERIFY2(refused.contains(message), qPrintable(refused));
}

void LaunchPlanTest::typedTextIsShownEscaped_data() {
    // Typed text is shown as it was, with its control characters and broken
    // characters escaped: the message stays one readable text.
    QTest::addColumn<QByteArray>("typed");
    // The typed column holds raw bytes because a QString could not carry a lone byte such as 0xc3.
    // In the rows below, a byte is shown as \x and two hex digits if it is a control character or
    // part of a broken one: a line break gives \x0a, and the pair 0xc2 0x85, valid UTF-8 for a
    // control character, gives \xc2\x85. A whole printable character passes unchanged.
    QTest::addColumn<QString>("shown");
    QTest::newRow("a line break") << QByteArray("a\nb")
                                  << "Cannot dial \"a\\x0ab\": it holds the character '\\x0a'";
    QTest::newRow("a cut character") << QByteArray("\xc3") << "Cannot dial \"\\xc3\"";
    QTest::newRow("a whole character")
        << QByteArray("\xc3\xa9t\xc3\xa9") << QString::fromUtf8("Cannot dial \"\u00e9t\u00e9\"");
    QTest::newRow("a control character of the second set")
        << QByteArray("a\xc2\x85") << "Cannot dial \"a\\xc2\\x85\"";
    QTest::newRow("DEL") << QByteArray("\x7f") << "Cannot dial \"\\x7f\"";
}

void LaunchPlanTest::typedTextIsShownEscaped() {
    QFETCH(QByteArray, typed);
    QFETCH(QString, shown);
    AppState state = locatedAt("DOOM.EXE");
    // The bytes go straight into the state, so they reach the planner exactly as the row holds
    // them.
    state.DialArg = {DialMode::Dial, typed.toStdString()};
    FakeFacts facts;
    facts.put("C:\\GAMES\\DOOM\\sersetup.exe", ProgramKind::Dos);
    QString refused;
    try {
        planLaunch(GameId::Doom, {"Modem", "", "", "", "", ""}, state, facts);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    // The expected text is the start of the message; whatever follows it may change without
    // breaking these rows.
    QVERIFY2(refused.startsWith(shown), qPrintable(refused));
    QVERIFY(!refused.contains('\n'));
    // fromUtf8 puts the replacement character where bytes are not valid UTF-8, so finding none
    // shows that the whole message, not just the quoted part, could be decoded.
    QVERIFY(!refused.contains(QChar::ReplacementCharacter));
}

void LaunchPlanTest::keepsTheResponseFileWhereTheProgramReadsIt() {
    // An engine in a folder the player cannot write never reads the file
    // there: it is kept in the launcher's own folder.
    AppState state = locatedAt("engine");
    FakeFacts facts;
    facts.put("C:\\GAMES\\DOOM\\engine", ProgramKind::Native);
    facts.writable = false;
    const LaunchPlan plan = planLaunch(GameId::Doom, {"Normal", "", "", "", "", ""}, state, facts);
    QCOMPARE(plan.responseFile.place, fs::path("/kept/Bolt_Rig.cfg"));
    QVERIFY(plan.responseFile.kept);
    // Asking for the response file alone must give the same place as the full plan; otherwise the
    // player would be shown one file while the program is given another.
    QCOMPARE(responseFileOf(GameId::Doom, state, facts).place, fs::path("/kept/Bolt_Rig.cfg"));
    // At a drive's root, one backslash.
    state[GameId::Doom].GameDir = "C:\\";
    // Joining folder and file name with a backslash regardless would give "C:\\\\Bolt_Rig.cfg"
    // here, because a root already ends in one.
    QCOMPARE(QString::fromStdString(responseFileOf(GameId::Doom, state, facts).name),
             "C:\\Bolt_Rig.cfg");
}

void LaunchPlanTest::theLocatedPathIsOneProgram() {
    // A location line is one path, however many blanks it holds: no shorter
    // name is ever tried, and words after the path are not arguments.
    AppState state = locatedAt("DOOM ENGINES\\ENGINE");
    FakeFacts facts;
    facts.put("C:\\GAMES\\DOOM", ProgramKind::Native);
    facts.put("C:\\GAMES\\DOOM\\DOOM ENGINES\\ENGINE", ProgramKind::Native);
    LaunchPlan plan = planLaunch(GameId::Doom, {"Normal", "", "", "", "", ""}, state, facts);
    QCOMPARE(plan.program, fs::path("/c/GAMES/DOOM/DOOM ENGINES/ENGINE"));

    state = locatedAt("DOOM.EXE -nosound");
    // The shorter name now exists as a program, so cutting the line at its blank would find
    // something to start. The refusal must quote the whole line instead, with -nosound as part of
    // the name.
    facts.put("C:\\GAMES\\DOOM\\DOOM.EXE", ProgramKind::Native);
    QString refused;
    try {
        planLaunch(GameId::Doom, {"Normal", "", "", "", "", ""}, state, facts);
    } catch (const platform::Failure& failure) {
        refused = failure.what();
    }
    QVERIFY2(refused.contains("\"C:\\GAMES\\DOOM\\DOOM.EXE -nosound @Bolt_Rig.cfg\": it names no "
                              "program that exists"),
             qPrintable(refused));
}

void LaunchPlanTest::leavesAloneWhatOthersPutThere_data() {
    // What other users may put beside a game: its folder open to their
    // files, a response file of theirs, a drive they may fill.
    QTest::addColumn<QString>("program"); // "engine" or "dos"
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("folder");       // where the program starts
    QTest::addColumn<QString>("responseFile"); // where the response file goes
    QTest::addColumn<QString>("mounted");      // the drives DOSBox mounts
    // The engine starts elsewhere, but its response file stays beside the game: a folder open to
    // others changes where the program runs, not where this file goes.
    QTest::newRow("an engine in a folder others may add to starts in the launcher's own")
        << "engine"
        << "shared folder"
        << "/kept"
        << "/c/GAMES/DOOM/Bolt_Rig.cfg"
        << "";
    // The opposite of the row above: the folder is fit to start in, but the file in it belongs to
    // someone else, so the response file alone moves.
    QTest::newRow("an engine's response file of another user's is left alone")
        << "engine"
        << "their response file"
        << "/c/GAMES/DOOM"
        << "/kept/Bolt_Rig.cfg"
        << "";
    // The file cannot move for a DOS game, so the plan still names the place in the game's folder.
    // Both drives are mounted, as neither is marked as shared.
    QTest::newRow("a DOS game reads its response file in its folder")
        << "dos"
        << "their response file"
        << "/c/GAMES/DOOM"
        << "/c/GAMES/DOOM/Bolt_Rig.cfg"
        << "CD";
    QTest::newRow("a drive others may fill, unused, is not mounted") << "dos"
                                                                     << "shared drive D"
                                                                     << "/c/GAMES/DOOM"
                                                                     << "/c/GAMES/DOOM/Bolt_Rig.cfg"
                                                                     << "C";
    // Being needed outweighs being shared: the WAD path on D: brings the drive back, and the row
    // for C: below does the same for the game's own drive.
    QTest::newRow("a drive others may fill is mounted for the WAD on it")
        << "dos"
        << "shared drive D with the WAD"
        << "/c/GAMES/DOOM"
        << "/c/GAMES/DOOM/Bolt_Rig.cfg"
        << "CD";
    QTest::newRow("the game on a drive others may fill") << "dos"
                                                         << "shared drive C"
                                                         << "/c/GAMES/DOOM"
                                                         << "/c/GAMES/DOOM/Bolt_Rig.cfg"
                                                         << "CD";
}

// Checks four things in one plan: the folder the program starts in, whether that is the launcher's
// own, the place of the response file, and the drives mounted. For an engine the list of drives is
// empty.
void LaunchPlanTest::leavesAloneWhatOthersPutThere() {
    QFETCH(QString, program);
    QFETCH(QString, setup);
    QFETCH(QString, folder);
    QFETCH(QString, responseFile);
    QFETCH(QString, mounted);
    const bool dos = program == "dos";
    AppState state = locatedAt(dos ? "DOOM.EXE" : "engine");
    FakeFacts facts;
    facts.put(state[GameId::Doom].GameDir + (dos ? "\\DOOM.EXE" : "\\engine"),
              dos ? ProgramKind::Dos : ProgramKind::Native);
    facts.gameFolderShared = setup == "shared folder";
    if (setup == "their response file")
        facts.othersFiles.insert("/c/GAMES/DOOM/Bolt_Rig.cfg");
    // Inserted second, so that C: stays at index 0 and D: is at index 1; the choice of the shared
    // drive below counts on these places.
    facts.driveList.insert(facts.driveList.begin() + 1, {'D', "/d", "", ""});
    if (setup.startsWith("shared drive"))
        facts.driveList[setup.endsWith(" C") ? 0 : 1].shared = "others may fill it";
    if (setup.endsWith("with the WAD"))
        state.WadArg = "D:\\WADS\\A.WAD";

    const LaunchPlan plan = planLaunch(GameId::Doom, {"Normal", "", "", "", "", ""}, state, facts);
    QCOMPARE(plan.folder, fs::path(folder.toStdString()));
    QCOMPARE(plan.folderKept, folder == "/kept");
    QCOMPARE(plan.responseFile.place, fs::path(responseFile.toStdString()));
    QString letters;
    // Gathers the drive letters in the order they are mounted. In a line such as mount C "/c" the
    // letter is at index 6, right after "mount "; lines starting with "mount -u" are unmounts and
    // would add a dash.
    for (const QString& line : QString::fromStdString(plan.dosBoxConfiguration).split('\n'))
        if (line.startsWith("mount ") && !line.startsWith("mount -u"))
            letters += line.at(6);
    QCOMPARE(letters, mounted);
}

void LaunchPlanTest::writesNothingThroughWhatIsInItsWay_data() {
    // What stands where the game will write a saved game or a demo: the
    // player's own file is written over, a link or another user's entry
    // refuses the launch before anything is written.
    QTest::addColumn<QString>("program"); // "engine", "dos" or "hexen" (Hexen's DOS game)
    QTest::addColumn<QString>("entry");   // a path below the game's folder
    QTest::addColumn<QString>("kind");    // "file", "folder" or "link"
    QTest::addColumn<QString>("owner");   // another user's, or empty for the player's
    QTest::addColumn<bool>("shared");     // others may add files to the game's folder
    QTest::addColumn<QString>("demo");    // a demo recorded, or empty
    QTest::addColumn<QString>("refusal"); // the words it says, '|' between; empty: none
    const QString alice = "user 1001 (alice)";
    QTest::newRow("another user's save slot")
        << "dos"
        << "DOOMSAV3.DSG"
        << "file" << alice << false << ""
        << "its saved game DOOMSAV3.DSG at /c/GAMES/DOOM/DOOMSAV3.DSG, and that belongs to " +
               alice;
    // Owning the link does not help the player: writing through it would still change a file
    // somewhere else. The lower case name must match too, since a DOS game makes no difference
    // between the cases.
    QTest::newRow("a link of the player's at a save slot, any case")
        << "dos"
        << "doomsav0.dsg"
        << "link"
        << "" << false << ""
        << "/c/GAMES/DOOM/doomsav0.dsg, and that is a link, which would send";
    QTest::newRow("another user's link in a folder others may add to")
        << "dos"
        << "DOOMSAV5.DSG"
        << "link" << alice << true << ""
        << "that is a link of " + alice + "|Others may add files to /c/GAMES/DOOM";
    QTest::newRow("another user's folder at a save slot") << "dos"
                                                          << "DOOMSAV1.DSG"
                                                          << "folder" << alice << false << ""
                                                          << "that belongs to " + alice;
    // The folder is open to others in this row, yet the launch goes ahead: an ordinary file of the
    // player's own is no obstacle by itself.
    QTest::newRow("the player's own save is written over") << "dos"
                                                           << "DOOMSAV0.DSG"
                                                           << "file"
                                                           << "" << true << ""
                                                           << "";
    // The same kind of entry stops a DOS game in the first row. Here it is no obstacle, because
    // the engine does not write its saves in the game's folder.
    QTest::newRow("a native engine keeps its saves elsewhere") << "engine"
                                                               << "DOOMSAV0.DSG"
                                                               << "file" << alice << false << ""
                                                               << "";
    QTest::newRow("another user's link at Hexen's save folder")
        << "hexen"
        << "HEXNDATA"
        << "link" << alice << false << ""
        << "its saved games at /c/GAMES/HEXEN/HEXNDATA, and that is a link of " + alice;
    QTest::newRow("a link at the demo a DOS game records")
        << "dos"
        << "DEMO1.LMP"
        << "link"
        << "" << false << "DEMO1"
        << "Cannot record the demo DEMO1: the game writes the demo DEMO1 at "
           "/c/GAMES/DOOM/DEMO1.LMP, and that is a link";
    // An engine is not exempt when it records a demo: the text file of the same name beside the
    // demo is checked as well. The row after this one shows that DEMO2.txt does not matter while
    // DEMO1 is recorded.
    QTest::newRow("another user's record beside the demo an engine records")
        << "engine"
        << "DEMO1.txt"
        << "file" << alice << false << "DEMO1"
        << "Cannot record the demo DEMO1|/c/GAMES/DOOM/DEMO1.txt, and that belongs to " + alice;
    QTest::newRow("another demo's record is no matter") << "dos"
                                                        << "DEMO2.txt"
                                                        << "file" << alice << false << "DEMO1"
                                                        << "";
}

// Places one entry in the game's folder and plans a normal game, with a demo to record if the row
// names one. Rows without a refusal must plan without any failure; the others must give every
// expected piece of text.
void LaunchPlanTest::writesNothingThroughWhatIsInItsWay() {
    QFETCH(QString, program);
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, owner);
    QFETCH(bool, shared);
    QFETCH(QString, demo);
    QFETCH(QString, refusal);
    const bool hexen = program == "hexen";
    const GameId game = hexen ? GameId::Hexen : GameId::Doom;
    AppState state = locatedAt(program == "engine" ? "engine" : "DOOM.EXE");
    // locatedAt has set up Doom alone, so the hexen row fills in its own game's entry: program
    // line, serial line and folder.
    if (hexen)
        state[GameId::Hexen] = {"C:\\GAMES\\HEXEN\\HEXEN.EXE" + std::string(DirectCommandSuffix),
                                "C:\\GAMES\\HEXEN" + std::string(SerialCommandSuffix),
                                "C:\\GAMES\\HEXEN"};
    FakeFacts facts;
    // The facts are keyed by the bare program path, so the command suffix is cut off at the first
    // blank. This holds because none of the paths used here has a blank in it.
    facts.put(state[game].ExePath.substr(0, state[game].ExePath.find(' ')),
              program == "engine" ? ProgramKind::Native : ProgramKind::Dos);
    const fs::path folder = hexen ? "/c/GAMES/HEXEN" : "/c/GAMES/DOOM";
    if (shared)
        facts.sharedFolders.insert(folder.string());
    using Kind = platform::EntryFacts::Kind;
    const fs::path path = folder / entry.toStdString();
    // The entry is filed under its full host path, for example /c/GAMES/DOOM/DEMO1.txt, and
    // carries its owner along. An empty owner means the player's own, as in the table.
    facts.entries[path.string()] = {path,
                                    kind == "link"     ? Kind::Link
                                    : kind == "folder" ? Kind::Folder
                                                       : Kind::File,
                                    owner.toStdString()};
    LaunchChoices choices{"Normal", "", "", "", "", ""};
    if (!demo.isEmpty()) {
        choices.extras.Demo = DemoUse::Record;
        choices.extras.DemoName = demo.toStdString();
    }

    const QString refused = refusalOf([&] { planLaunch(game, choices, state, facts); });
    if (refusal.isEmpty()) {
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        return;
    }
    // Each piece between bars has to occur somewhere in the message; their order is not checked.
    for (const QString& words : refusal.split('|'))
        QVERIFY2(refused.contains(words), qPrintable(refused));
    QVERIFY2(refused.endsWith("Nothing was started."), qPrintable(refused));
}

// Runs without a GUI application object, so no display is needed. The moc file is included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(LaunchPlanTest)
#include "tst_launchplan.moc"
