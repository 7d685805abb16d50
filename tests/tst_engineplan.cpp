// What Extras says of the program a launch starts, planned in memory as
// tables: an engine picked for the launch in place of the located one, its
// compatibility level (given where the engine takes it, refused where it
// would stop), More Switches (last, or refused where the launcher writes
// the switch itself), and the plan as the player sees and copies it.

#include "kept/Presets.h"
#include "plan/EngineTable.h"
#include "plan/OptionRows.h"
#include "plan/ResponseFile.h"
#include "support/FakeFacts.h"
#include "support/TestDrives.h"

#include <QProcess>
#include <QtTest>

using namespace fake;

namespace {

// Doom (or another game) located as a program in C:\GAMES\DOOM, with a
// native engine at Z:\usr\games\<name> for the Engine row to pick.
struct Planned {
    FakeFacts facts;
    AppState state;
    GameId game;

    Planned(const std::string& located, GameId id) : state(locatedAt(located)), game(id) {
        state[id] = state[GameId::Doom];
        const bool dos = located.size() > 4 && located.substr(located.size() - 4) == ".EXE";
        facts.put("C:\\GAMES\\DOOM\\" + located, dos ? ProgramKind::Dos : ProgramKind::Native);
        facts.put("C:\\GAMES\\DOOM\\sersetup.exe", ProgramKind::Dos);
        for (const char* engine :
             {"chocolate-doom", "crispy-doom", "woof", "dsda-doom", "chocolate-heretic"})
            facts.put(std::string("Z:\\usr\\games\\") + engine, ProgramKind::Native);
    }

    LaunchPlan plan(const LaunchChoices& choices) {
        return planLaunch(game, choices, state, facts);
    }
    // Why a plan is refused; empty when it is not.
    QString refusal(const LaunchChoices& choices) {
        try {
            plan(choices);
        } catch (const platform::Failure& failure) {
            return QString::fromStdString(failure.what());
        }
        return {};
    }
};

LaunchChoices normal() {
    return {"Normal", "Hurt me plenty", "", "", "", ""};
}

} // namespace

class EnginePlanTest : public QObject {
    Q_OBJECT
private slots:
    void anEnginePickedStartsInPlaceOfTheLocatedOne();
    void aFamilyIsKnownByItsProgramsWholeNames_data();
    void aFamilyIsKnownByItsProgramsWholeNames();
    void compatibilityIsGivenOnlyWhereTheEngineTakesIt_data();
    void compatibilityIsGivenOnlyWhereTheEngineTakesIt();
    void aModsOwnDehackedLumpIsAppliedWhereAnEngineMustBeTold_data();
    void aModsOwnDehackedLumpIsAppliedWhereAnEngineMustBeTold();
    void whatAModNeedsIsToldOrRefusedBeforeItStarts_data();
    void whatAModNeedsIsToldOrRefusedBeforeItStarts();
    void aModsCompatibilityLevelStartsTheEngineAtIt_data();
    void aModsCompatibilityLevelStartsTheEngineAtIt();
    void pistolStartIsGivenOrRefusedBeforeItStarts_data();
    void pistolStartIsGivenOrRefusedBeforeItStarts();
    void aRowForSomeEnginesIsPlayedOnlyByThem_data();
    void aRowForSomeEnginesIsPlayedOnlyByThem();
    void moreSwitchesComeLastOrAreRefused_data();
    void moreSwitchesComeLastOrAreRefused();
    void anEngineThatWritesStatisticsStartsInAFolderOfItsOwn_data();
    void anEngineThatWritesStatisticsStartsInAFolderOfItsOwn();
    void thePlanIsShownAndCopiedAsItStarts();
    void aPresetKeepsItsSavesAndSettingsApart_data();
    void aPresetKeepsItsSavesAndSettingsApart();
};

void EnginePlanTest::anEnginePickedStartsInPlaceOfTheLocatedOne() {
    // Doom located as Crispy Doom; Chocolate Doom picked for this launch.
    Planned located("crispy-doom", GameId::Doom);
    LaunchChoices choices = normal();
    choices.extras.Engine = "Z:\\usr\\games\\chocolate-doom";
    LaunchPlan plan = located.plan(choices);
    QCOMPARE(plan.program, fs::path("/z/usr/games/chocolate-doom"));
    QCOMPARE(listOf(plan.arguments).mid(0, 2),
             QStringList({"-iwad", "/usr/share/games/doom/DOOM.WAD"}));
    // It starts in a new folder of the launch's own, where it writes its
    // level statistics, and is given the game's response file.
    QCOMPARE(plan.folder, fs::path("/prefix/runs"));
    QVERIFY(plan.folderOfItsOwn);
    QCOMPARE(plan.responseFile.place, fs::path("/c/GAMES/DOOM/Bolt_Rig.cfg"));
    // Its family's rules hold: Chocolate Doom merges WADs with sprites.
    choices.extras.Files = {"C:\\MODS\\SPRITES.WAD"};
    plan = located.plan(choices);
    QVERIFY(listOf(plan.arguments).contains("-merge"));

    // A DOS game located, a native engine picked: the engine's launch.
    Planned dos("DOOM.EXE", GameId::Doom);
    LaunchChoices picked = normal();
    picked.extras.Engine = "Z:\\usr\\games\\crispy-doom";
    plan = dos.plan(picked);
    QCOMPARE(int(plan.start), int(LaunchPlan::Start::Program));
    QCOMPARE(plan.program, fs::path("/z/usr/games/crispy-doom"));

    // One that is not there any more is said to be the Engine row's.
    picked.extras.Engine = "Z:\\usr\\games\\gone-doom";
    const QString refused = refusalOf([&] { dos.plan(picked); });
    QVERIFY2(refused.contains("names no program that exists") && refused.contains("Engine row"),
             qPrintable(refused));
}

void EnginePlanTest::aFamilyIsKnownByItsProgramsWholeNames_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("playedAs"); // the family picked in Extras, as kept
    QTest::addColumn<QString>("family");
    const char* vanilla = "a native engine";
    const char* script = "a script that picks its IWAD itself";
    struct Row {
        const char* program;
        const char* playedAs;
        const char* family;
    };
    const std::vector<Row> rows = {
        {"chocolate-doom", "", "Chocolate Doom"},
        {"chocolate-hexen", "", "Chocolate Doom"},
        {"crispy-doom", "", "Crispy Doom"},
        {"crispy-heretic", "", "Crispy Doom"},
        {"woof", "", "Woof!"},
        {"dsda-doom", "", "DSDA-Doom"},
        {"dsda-hexen", "", "DSDA-Doom"},
        {"freedoom1", "", script},
        {"freedoom2", "", script},
        {"dsda-launcher", "", vanilla},
        {"chocolate-doom-setup", "", vanilla},
        {"crispy-setup", "", vanilla},
        {"woof-setup", "", vanilla},
        {"woofy", "", vanilla},
        {"Crispy-Doom", "", vanilla},
        {"doom", "", vanilla},
        // A program no row names is played as the family picked for it...
        {"my-doom.sh", "woof", "Woof!"},
        {"run", "crispy-doom", "Crispy Doom"},
        {"run", "freedoom1", script},
        // ... by the family's word alone, not another of its names ...
        {"run", "crispy-heretic", vanilla},
        {"run", "Crispy Doom", vanilla},
        {"run", "bogus", vanilla},
        // ... and one that a row names is what its name says.
        {"chocolate-doom", "woof", "Chocolate Doom"},
        {"dsda-doom", "crispy-doom", "DSDA-Doom"},
    };
    for (const Row& row : rows)
        QTest::newRow(QStringLiteral("%1 as %2").arg(row.program, row.playedAs).toUtf8())
            << row.program << row.playedAs << row.family;
}

void EnginePlanTest::aFamilyIsKnownByItsProgramsWholeNames() {
    QFETCH(QString, program);
    QFETCH(QString, playedAs);
    QFETCH(QString, family);
    QCOMPARE(
        QString::fromLatin1(familyOfProgram(program.toStdString(), playedAs.toStdString()).name),
        family);
}

void EnginePlanTest::compatibilityIsGivenOnlyWhereTheEngineTakesIt_data() {
    QTest::addColumn<QString>("engine"); // the program located, or "dos"
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("last");    // the arguments at the end, or empty
    QTest::addColumn<QString>("refusal"); // the message, or empty
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    QTest::newRow("Chocolate Doom, Ultimate Doom")
        << "chocolate-doom" << doom << "ultimate" << false << "-gameversion ultimate"
        << "";
    QTest::newRow("Crispy Doom, Final Doom")
        << "crispy-doom" << doom2 << "final" << false << "-gameversion final"
        << "";
    QTest::newRow("Woof!, MBF21") << "woof" << doom2 << "mbf21" << false << "-complevel mbf21"
                                  << "";
    QTest::newRow("DSDA-Doom, Boom by its number")
        << "dsda-doom" << doom2 << "9" << false << "-complevel 9"
        << "";
    QTest::newRow("DSDA-Doom stops on a name: never given")
        << "dsda-doom" << doom << "boom" << false << ""
        << "Compatibility \"boom\" is no level DSDA-Doom plays Doom at: it takes 2 (Doom II 1.9)";
    QTest::newRow("Woof! stops on a name it does not know")
        << "woof" << doom << "ultimate" << false << ""
        << "it takes vanilla (Vanilla (Doom 1.9)), boom";
    QTest::newRow("Heretic has no such levels")
        << "chocolate-heretic" << heretic << "1.9" << false << ""
        << "it has none";
    QTest::newRow("a DOS game has none") << "GAME.EXE" << doom << "3" << false << ""
                                         << "is no level a DOS game plays Doom at: it has none";
    QTest::newRow("Woof! records at vanilla, picked or not")
        << "woof" << doom2 << "" << true << "-complevel vanilla"
        << "";
    QTest::newRow("Woof! records at vanilla picked, given once")
        << "woof" << doom2 << "vanilla" << true << "-complevel vanilla"
        << "";
    QTest::newRow("a recording that needs another level than the one picked")
        << "woof" << doom2 << "mbf21" << true << ""
        << "Woof! records a demo that every engine plays back only at compatibility vanilla";
    QTest::newRow("DSDA-Doom records Doom at 3")
        << "dsda-doom" << doom << "3" << true << "-complevel 3"
        << "";
}

void EnginePlanTest::compatibilityIsGivenOnlyWhereTheEngineTakesIt() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(QString, level);
    QFETCH(bool, record);
    QFETCH(QString, last);
    QFETCH(QString, refusal);
    Planned planned(engine.toStdString(), GameId(game));
    LaunchChoices choices = normal();
    choices.extras.Compatibility = level.toStdString();
    if (record) {
        choices.extras.Demo = DemoUse::Record;
        choices.extras.DemoName = "DEMO1";
    }
    if (!refusal.isEmpty()) {
        const QString message = refusalOf([&] { planned.plan(choices); });
        QVERIFY2(message.contains(refusal) && message.contains("Nothing was started"),
                 qPrintable(message));
        return;
    }
    const LaunchPlan plan = planned.plan(choices);
    const QString arguments = listOf(plan.arguments).join(' ');
    QVERIFY2(arguments.endsWith(last), qPrintable(arguments));
    // The level is given once.
    const QStringList words = listOf(plan.arguments);
    QCOMPARE(words.count("-complevel") + words.count("-gameversion"), last.isEmpty() ? 0 : 1);
    // Never a line of the response file.
    QVERIFY(plan.responseFile.content.find("complevel") == std::string::npos);
    QVERIFY(plan.responseFile.content.find("gameversion") == std::string::npos);
}

void EnginePlanTest::aModsOwnDehackedLumpIsAppliedWhereAnEngineMustBeTold_data() {
    // Chocolate Doom applies a loaded WAD's DEHACKED lump only with
    // -dehlump; the other engines apply it themselves, and a DOS game
    // takes no patch at all.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("lump");    // the Files WAD holds a DEHACKED lump
    QTest::addColumn<bool>("browsed"); // the WAD is the browsed one, not in Files
    QTest::addColumn<bool>("told");
    const int doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    QTest::newRow("Chocolate Doom, a WAD with its lump")
        << "chocolate-doom" << doom2 << true << false << true;
    QTest::newRow("Chocolate Doom, the browsed WAD with its lump")
        << "chocolate-doom" << doom2 << true << true << true;
    QTest::newRow("Chocolate Doom, a WAD without")
        << "chocolate-doom" << doom2 << false << false << false;
    QTest::newRow("Chocolate Heretic, which has no such switch")
        << "chocolate-heretic" << heretic << true << false << false;
    QTest::newRow("Crispy Doom applies it itself")
        << "crispy-doom" << doom2 << true << false << false;
    QTest::newRow("Woof! applies it itself") << "woof" << doom2 << true << false << false;
    QTest::newRow("DSDA-Doom applies it itself") << "dsda-doom" << doom2 << true << false << false;
    QTest::newRow("a DOS game") << "DOOM.EXE" << doom2 << true << false << false;
}

void EnginePlanTest::aModsOwnDehackedLumpIsAppliedWhereAnEngineMustBeTold() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(bool, lump);
    QFETCH(bool, browsed);
    QFETCH(bool, told);
    Planned planned(engine.toStdString(), GameId(game));
    planned.facts.wads["/c/MODS/A.WAD"] = platform::WadMaps{{"MAP01"}, "", "", lump, "", {}, ""};
    LaunchChoices choices = normal();
    if (browsed)
        planned.state.WadArg = "C:\\MODS\\A.WAD";
    else
        choices.extras.Files = {"C:\\MODS\\A.WAD"};
    const QStringList arguments = listOf(planned.plan(choices).arguments);
    QCOMPARE(arguments.count("-dehlump"), told ? 1 : 0);
    // An argument, never a line of the response file.
    QVERIFY(planned.plan(choices).responseFile.content.find("dehlump") == std::string::npos);
}

void EnginePlanTest::whatAModNeedsIsToldOrRefusedBeforeItStarts_data() {
    // A loaded WAD's UMAPINFO and COMPLVL, which only Woof! and DSDA-Doom
    // read: the player of any other engine is told, and may launch all the
    // same; a WAD of UDMF maps alone is refused, naming what it needs.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("lumps");    // "umapinfo", "complevel", "udmf", "udmf+maps"
    QTest::addColumn<QStringList>("told"); // a piece of each caution, in order
    QTest::addColumn<QString>("refused");  // a piece of the refusal; "" for none
    const int doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    const QString umapinfo = "A.WAD has a UMAPINFO lump, which ";
    const QString complevel = "A.WAD is made for compatibility level \"boom\" (its COMPLVL lump)";
    QTest::newRow("UMAPINFO, Chocolate Doom")
        << "chocolate-doom" << doom2 << "umapinfo"
        << QStringList{umapinfo + "Chocolate Doom does not read"} << "";
    QTest::newRow("UMAPINFO, Crispy Doom")
        << "crispy-doom" << doom2 << "umapinfo"
        << QStringList{umapinfo + "Crispy Doom does not read"} << "";
    QTest::newRow("UMAPINFO, a DOS game")
        << "DOOM2.EXE" << doom2 << "umapinfo" << QStringList{umapinfo + "a DOS game does not read"}
        << "";
    QTest::newRow("UMAPINFO, Woof!") << "woof" << doom2 << "umapinfo" << QStringList() << "";
    QTest::newRow("UMAPINFO, DSDA-Doom")
        << "dsda-doom" << doom2 << "umapinfo" << QStringList() << "";
    QTest::newRow("COMPLVL, Chocolate Doom")
        << "chocolate-doom" << doom2 << "complevel"
        << QStringList{complevel + ", which Chocolate Doom does not read"} << "";
    QTest::newRow("COMPLVL, Woof!") << "woof" << doom2 << "complevel" << QStringList() << "";
    QTest::newRow("COMPLVL and UMAPINFO, a vanilla engine")
        << "engine" << doom2 << "umapinfo,complevel"
        << QStringList{umapinfo + "a native engine", complevel} << "";
    QTest::newRow("COMPLVL in Heretic, which has no levels")
        << "crispy-heretic" << heretic << "complevel" << QStringList() << "";
    QTest::newRow("UDMF maps alone, Woof!")
        << "woof" << doom2 << "udmf" << QStringList()
        << "A.WAD holds only maps in the UDMF format (MAP01 is one)";
    QTest::newRow("UDMF maps beside others")
        << "woof" << doom2 << "udmf+maps" << QStringList() << "";
    QTest::newRow("a UDMF map picked in Warp to Level")
        << "woof" << doom2 << "udmf+maps+picked" << QStringList()
        << "Warp to Level is MAP01, a map in the UDMF format";
    QTest::newRow("a PK3 package in Files") << "dsda-doom" << doom2 << "pk3" << QStringList()
                                            << "Cannot load A.PK3: it is a PK3 package";
}

void EnginePlanTest::whatAModNeedsIsToldOrRefusedBeforeItStarts() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(QString, lumps);
    QFETCH(QStringList, told);
    QFETCH(QString, refused);
    Planned planned(engine.toStdString(), GameId(game));
    platform::WadMaps maps;
    maps.maps = {"MAP02"};
    if (lumps.contains("umapinfo"))
        maps.umapinfo = "map MAP02 { levelname = \"Two\" }";
    if (lumps.contains("complevel"))
        maps.complevel = "boom";
    if (lumps.startsWith("udmf")) {
        maps.udmfMaps = {"MAP01"};
        if (!lumps.contains("maps"))
            maps.maps.clear();
    }
    planned.facts.wads["/c/MODS/A.WAD"] = maps;
    LaunchChoices choices = normal();
    choices.extras.Files = {lumps == "pk3" ? "C:\\MODS\\A.PK3" : "C:\\MODS\\A.WAD"};
    if (lumps.contains("picked"))
        choices.warp = "MAP01 (UDMF: no engine here plays it)";
    if (!refused.isEmpty()) {
        const QString why = planned.refusal(choices);
        QVERIFY2(why.contains(refused) && why.contains("Nothing was started"), qPrintable(why));
        return;
    }
    const platform::LaunchPlan plan = planned.plan(choices);
    QCOMPARE(plan.cautions.size(), size_t(told.size()));
    for (qsizetype i = 0; i < told.size(); ++i)
        QVERIFY2(QString::fromStdString(plan.cautions[size_t(i)]).contains(told[i]),
                 plan.cautions[size_t(i)].c_str());
    // Said before the plan's lines where it is printed; never a switch.
    const std::string text = platform::planText(plan);
    for (const std::string& caution : plan.cautions)
        QVERIFY(text.find("Caution: " + caution + "\n") != std::string::npos);
    QVERIFY(plan.responseFile.content.find("UMAPINFO") == std::string::npos);
}

void EnginePlanTest::aModsCompatibilityLevelStartsTheEngineAtIt_data() {
    // A loaded WAD's COMPLVL lump at the engine's default: the engine that
    // reads it is started at that level, by its own name for it; a level
    // picked, or the one a recording needs, stands; the last WAD with a
    // lump is the one read.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("lumps"); // each loaded WAD's COMPLVL, in order ("" for none)
    QTest::addColumn<QString>("picked");    // Compatibility
    QTest::addColumn<bool>("recording");
    QTest::addColumn<QStringList>("given"); // the level's arguments; empty for none
    QTest::newRow("Woof!, boom") << "woof" << QStringList{"boom"} << "" << false
                                 << QStringList{"-complevel", "boom"};
    QTest::newRow("DSDA-Doom, boom: its 9")
        << "dsda-doom" << QStringList{"Boom"} << "" << false << QStringList{"-complevel", "9"};
    QTest::newRow("DSDA-Doom, vanilla: its 2")
        << "dsda-doom" << QStringList{"vanilla"} << "" << false << QStringList{"-complevel", "2"};
    QTest::newRow("the last WAD with a lump") << "woof" << QStringList{"mbf21", "", "mbf"} << ""
                                              << false << QStringList{"-complevel", "mbf"};
    QTest::newRow("a level picked stands")
        << "woof" << QStringList{"boom"} << "mbf21" << false << QStringList{"-complevel", "mbf21"};
    QTest::newRow("a recording's level stands")
        << "woof" << QStringList{"boom"} << "" << true << QStringList{"-complevel", "vanilla"};
    QTest::newRow("a word no level has")
        << "woof" << QStringList{"zdoom"} << "" << false << QStringList();
    QTest::newRow("Chocolate Doom takes no COMPLVL")
        << "chocolate-doom" << QStringList{"boom"} << "" << false << QStringList();
}

void EnginePlanTest::aModsCompatibilityLevelStartsTheEngineAtIt() {
    QFETCH(QString, engine);
    QFETCH(QStringList, lumps);
    QFETCH(QString, picked);
    QFETCH(bool, recording);
    QFETCH(QStringList, given);
    Planned planned(engine.toStdString(), GameId::Doom2);
    LaunchChoices choices = normal();
    for (qsizetype i = 0; i < lumps.size(); ++i) {
        const std::string name = "W" + std::to_string(i) + ".WAD";
        platform::WadMaps maps;
        maps.maps = {"MAP01"};
        maps.complevel = lumps[i].toStdString();
        planned.facts.wads["/c/MODS/" + name] = maps;
        choices.extras.Files.push_back("C:\\MODS\\" + name);
    }
    choices.extras.Compatibility = picked.toStdString();
    if (recording) {
        choices.extras.Demo = DemoUse::Record;
        choices.extras.DemoName = "RUN1";
    }
    const QStringList arguments = listOf(planned.plan(choices).arguments);
    const qsizetype at = arguments.indexOf("-complevel");
    QCOMPARE(arguments.count("-complevel"), given.isEmpty() ? 0 : 1);
    if (!given.isEmpty())
        QCOMPARE(arguments.mid(at, 2), given);
}

void EnginePlanTest::pistolStartIsGivenOrRefusedBeforeItStarts_data() {
    // Pistol Start ticked: each engine's switch, once, as an argument; an
    // engine without one, or what an engine stops on beside it, refused.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("gameType");
    QTest::addColumn<int>("demo");
    QTest::addColumn<QString>("refused"); // a piece of the refusal; "" for none
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    const int none = int(DemoUse::None), record = int(DemoUse::Record),
              playBack = int(DemoUse::PlayBack), timeIt = int(DemoUse::TimeIt);
    QTest::newRow("Woof!") << "woof" << doom2 << "Normal" << none << "";
    QTest::newRow("Woof! records with it") << "woof" << doom << "Normal" << record << "";
    QTest::newRow("Crispy Doom") << "crispy-doom" << doom << "Normal" << none << "";
    QTest::newRow("Crispy Doom plays a demo back with it")
        << "crispy-doom" << doom2 << "Normal" << playBack << "";
    QTest::newRow("DSDA-Doom, Heretic") << "dsda-doom" << heretic << "Normal" << none << "";
    QTest::newRow("Crispy Doom stops with a recording")
        << "crispy-doom" << doom2 << "Normal" << record
        << "Crispy Doom stops when Pistol Start goes with recording a demo";
    QTest::newRow("Crispy Doom stops in a network game")
        << "crispy-doom" << doom2 << "Serial Link" << none
        << "Crispy Doom stops when Pistol Start goes with a network game (Game Type)";
    QTest::newRow("DSDA-Doom stops with a demo played back")
        << "dsda-doom" << doom2 << "Normal" << playBack
        << "DSDA-Doom stops when Pistol Start goes with playing a demo back";
    QTest::newRow("DSDA-Doom stops with a demo timed")
        << "dsda-doom" << doom2 << "Normal" << timeIt << "playing a demo back";
    QTest::newRow("Chocolate Doom has none")
        << "chocolate-doom" << doom2 << "Normal" << none
        << "Chocolate Doom has no pistol start for Doom II. Untick it, or pick an engine";
    QTest::newRow("Crispy Doom has none for Heretic")
        << "crispy-heretic" << heretic << "Normal" << none << "has no pistol start for Heretic";
    QTest::newRow("a DOS game has none")
        << "DOOM.EXE" << doom << "Normal" << none << "a DOS game has no pistol start";
}

void EnginePlanTest::pistolStartIsGivenOrRefusedBeforeItStarts() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(QString, gameType);
    QFETCH(int, demo);
    QFETCH(QString, refused);
    Planned planned(engine.toStdString(), GameId(game));
    connectBy(planned.state, "wait");
    planned.facts.demos.insert("/c/GAMES/DOOM/DEMO1.lmp");
    LaunchChoices choices = normal();
    choices.gameType = gameType.toStdString();
    choices.extras.Demo = DemoUse(demo);
    choices.extras.DemoName = "DEMO1";
    // Unticked, the same launch gives no switch of it.
    if (refused.isEmpty())
        QCOMPARE(listOf(planned.plan(choices).arguments).count("-pistolstart"), 0);
    const platform::LaunchPlan before =
        refused.isEmpty() ? planned.plan(choices) : platform::LaunchPlan{};
    choices.extras.PistolStart = true;
    if (!refused.isEmpty()) {
        const QString why = planned.refusal(choices);
        QVERIFY2(why.contains(refused) && why.endsWith("Nothing was started."), qPrintable(why));
        return;
    }
    const platform::LaunchPlan plan = planned.plan(choices);
    QCOMPARE(listOf(plan.arguments).count("-pistolstart"), 1);
    // An argument, never a line of the response file, which is as it was.
    QCOMPARE(plan.responseFile.content, before.responseFile.content);
}

void EnginePlanTest::aRowForSomeEnginesIsPlayedOnlyByThem_data() {
    // Each option row that applies to some games and engines only, for
    // each game and each family located (a DOS game, each named engine, a
    // vanilla one): its every entry is given where it applies and refused
    // where it would write a switch that does nothing.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("located");
    std::vector<std::string> programs{"DOOM.EXE", "engine"};
    for (const EngineFamily& family : nativeEngineFamilies())
        if (!familyWord(family).empty())
            programs.push_back(familyWord(family));
    for (size_t row = 0; row < optionRows().size(); ++row)
        if (optionRows()[row].appliesTo)
            for (const GameId game : AllGames)
                for (const std::string& program : programs)
                    QTest::addRow("%s, %s, %s", optionRows()[row].caption, gameRow(game).name,
                                  program.c_str())
                        << int(row) << int(game) << QString::fromStdString(program);
    // QTest wants a row to run a test with.
    if (std::none_of(optionRows().begin(), optionRows().end(),
                     [](const OptionRow& row) { return row.appliesTo; }))
        QTest::newRow("no row applies to some engines only") << -1 << 0 << QString();
}

void EnginePlanTest::aRowForSomeEnginesIsPlayedOnlyByThem() {
    QFETCH(int, row);
    QFETCH(int, game);
    QFETCH(QString, located);
    if (row < 0)
        QSKIP("every option row applies to every engine");
    const OptionRow& option = optionRows()[size_t(row)];
    Planned planned(located.toStdString(), GameId(game));
    const platform::ProgramFacts program =
        planned.facts.program("C:\\GAMES\\DOOM\\" + located.toStdString());
    const bool applies = option.appliesTo(GameId(game), engineFamily(program, {}));
    for (const std::string& entry : option.entries(GameId(game), normal())) {
        LaunchChoices choices = normal();
        choices.*option.text = entry;
        const std::vector<std::string> with =
            responseSwitches(GameId(game), choices, planned.state);
        const std::vector<std::string> without =
            responseSwitches(GameId(game), normal(), planned.state);
        const bool writes = with != without;
        if (writes && !applies) {
            const QString message = refusalOf([&] { planned.plan(choices); });
            QVERIFY2(message.startsWith(QString::fromLatin1(option.caption)) &&
                         message.endsWith("Nothing was started."),
                     qPrintable(message));
            continue;
        }
        const LaunchPlan plan = planned.plan(choices);
        QCOMPARE(plan.responseFile.content, responseBytes(with));
    }
}

void EnginePlanTest::moreSwitchesComeLastOrAreRefused_data() {
    QTest::addColumn<QString>("program"); // the located program
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("last");    // the arguments' end, or the response file's last line
    QTest::addColumn<QString>("refusal"); // the message, or empty
    QTest::newRow("an engine: after everything, network switches too")
        << "chocolate-doom"
        << "  -nosound\t-width 640 "
        << "-port 2342 -nosound -width 640"
        << "";
    QTest::newRow("a DOS game: the response file's last line")
        << "GAME.EXE"
        << "-nosound -devparm" << Z14 + " -nosound -devparm"
        << "";
    QTest::newRow("a switch a row writes: named with its row")
        << "chocolate-doom"
        << "-nosound -warp 3"
        << ""
        << "More Switches holds -warp, which Warp to Level sets";
    QTest::newRow("in any letter case") << "chocolate-doom"
                                        << "-FILE x.wad"
                                        << ""
                                        << "More Switches holds -FILE, which Wad Browser";
    // Each of the engine's network switches, even one the launcher never
    // writes (-server), and -nodes, which Players sets.
    const QList<std::pair<const char*, const char*>> network = {
        {"-connect 10.0.0.1", "-connect, which Game Type (Modem, Serial Link)"},
        {"-SERVER", "-SERVER, which Game Type (Modem, Serial Link)"},
        {"-privateserver", "-privateserver, which Game Type (Modem, Serial Link)"},
        {"-port 5029", "-port, which Game Type (Modem, Serial Link)"},
        {"-nodes 3", "-nodes, which Players in Extras"},
    };
    for (const auto& [words, refusal] : network)
        QTest::addRow("a network switch: %s", words)
            << "chocolate-doom" << words << "" << QString("More Switches holds ") + refusal;
    QTest::newRow("a response file of one's own") << "GAME.EXE"
                                                  << "@my.cfg"
                                                  << ""
                                                  << "More Switches holds @my.cfg";
}

void EnginePlanTest::moreSwitchesComeLastOrAreRefused() {
    QFETCH(QString, program);
    QFETCH(QString, words);
    QFETCH(QString, last);
    QFETCH(QString, refusal);
    Planned planned(program.toStdString(), GameId::Doom);
    connectBy(planned.state, "wait");
    LaunchChoices choices{"Serial Link", "", "E1M3", "", "", ""};
    choices.extras.MoreSwitches = words.toStdString();
    if (!refusal.isEmpty()) {
        const QString message = refusalOf([&] { planned.plan(choices); });
        QVERIFY2(message.contains(refusal), qPrintable(message));
        return;
    }
    const LaunchPlan plan = planned.plan(choices);
    if (program.endsWith(".EXE")) {
        QVERIFY2(QString::fromStdString(plan.responseFile.content).endsWith(last + "\r\n"),
                 plan.responseFile.content.c_str());
        return;
    }
    QVERIFY2(listOf(plan.arguments).join(' ').endsWith(last),
             qPrintable(listOf(plan.arguments).join(' ')));
    QVERIFY(plan.responseFile.content.find("nosound") == std::string::npos);
}

void EnginePlanTest::anEngineThatWritesStatisticsStartsInAFolderOfItsOwn_data() {
    QTest::addColumn<QString>("located");
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("demo");
    QTest::addColumn<QString>("asked"); // the arguments that ask for them; empty: none
    QTest::addColumn<QString>("file");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic),
              hexen = int(GameId::Hexen);
    const int none = int(DemoUse::None), record = int(DemoUse::Record),
              playBack = int(DemoUse::PlayBack);
    QTest::newRow("Woof!") << "woof" << doom2 << none << "-levelstat"
                           << "levelstat.txt";
    QTest::newRow("DSDA-Doom, Doom") << "dsda-doom" << doom << none << "-levelstat"
                                     << "levelstat.txt";
    QTest::newRow("Crispy Doom") << "crispy-doom" << doom2 << none << "-levelstat"
                                 << "levelstat.txt";
    QTest::newRow("Crispy Heretic") << "crispy-heretic" << heretic << none << "-levelstat"
                                    << "levelstat.txt";
    QTest::newRow("Chocolate Doom, its file named")
        << "chocolate-doom" << doom << none << "-statdump statdump.txt"
        << "statdump.txt";
    QTest::newRow("a recording is played too") << "woof" << doom2 << record << "-levelstat"
                                               << "levelstat.txt";
    QTest::newRow("a demo played back is no play") << "woof" << doom2 << playBack << ""
                                                   << "";
    QTest::newRow("Chocolate Heretic writes none") << "chocolate-heretic" << heretic << none << ""
                                                   << "";
    QTest::newRow("Crispy Hexen writes none") << "crispy-hexen" << hexen << none << ""
                                              << "";
    QTest::newRow("a DOS game writes none") << "DOOM.EXE" << doom << none << ""
                                            << "";
}

void EnginePlanTest::anEngineThatWritesStatisticsStartsInAFolderOfItsOwn() {
    QFETCH(QString, located);
    QFETCH(int, game);
    QFETCH(int, demo);
    QFETCH(QString, asked);
    QFETCH(QString, file);
    Planned planned(located.toStdString(), GameId(game));
    planned.facts.demos.insert("/c/GAMES/DOOM/DEMO1.lmp");
    LaunchChoices choices = normal();
    choices.extras.Demo = DemoUse(demo);
    choices.extras.DemoName = "DEMO1";
    const LaunchPlan plan = planned.plan(choices);
    const QString arguments = listOf(plan.arguments).join(' ');
    const QString text = QString::fromStdString(platform::planText(plan));
    const std::string command = platform::shellCommand(plan);
    // What asks for them is an argument, never a line of the response file,
    // whose bytes are those any engine is given for the same launch.
    for (const char* word : {"levelstat", "statdump"})
        QVERIFY(plan.responseFile.content.find(word) == std::string::npos);
    if (demo == int(DemoUse::None)) {
        Planned unknown("engine", GameId(game));
        QCOMPARE(plan.responseFile.content, unknown.plan(choices).responseFile.content);
    }
    if (asked.isEmpty()) {
        QVERIFY2(!arguments.contains("-levelstat") && !arguments.contains("-statdump"),
                 qPrintable(arguments));
        QVERIFY(!plan.folderOfItsOwn);
        QCOMPARE(plan.folder, fs::path("/c/GAMES/DOOM"));
        QVERIFY(plan.statsFile.empty());
        QVERIFY2(!text.contains("Level statistics"), qPrintable(text));
        QVERIFY2(command.find("cd '/c/GAMES/DOOM' && ") == 0, command.c_str());
        return;
    }
    // Asked once, after the response file's switches and before what the
    // player adds.
    QCOMPARE(arguments.count(asked), 1);
    QVERIFY2(arguments.indexOf(asked) > arguments.indexOf("-skill"), qPrintable(arguments));
    QVERIFY(plan.folderOfItsOwn);
    QCOMPARE(plan.folder, fs::path("/prefix/runs"));
    QCOMPARE(QString::fromStdString(plan.statsFile), file);
    QVERIFY2(text.contains("Folder: /prefix/runs (a new folder in it, this launch's own)\n"
                           "Level statistics: " +
                           file + ", read when the engine ends\n"),
             qPrintable(text));
    QVERIFY2(command.find("mkdir -p -m 700 '/prefix/runs' && cd \"$(mktemp -d -p '/prefix/runs' "
                          "run-XXXXXX)\" && ") == 0,
             command.c_str());
}

void EnginePlanTest::thePlanIsShownAndCopiedAsItStarts() {
    // A folder and a WAD whose names hold what a shell would make something
    // of; an engine that starts in the game's folder.
    Planned planned("chocolate-heretic", GameId::Heretic);
    const std::string awkward = "it's \"$HOME\" `id` a\\b\nc";
    planned.state[GameId::Heretic].GameDir = "C:\\" + awkward;
    planned.state[GameId::Heretic].ExePath = "C:\\" + awkward + "\\chocolate-heretic @Bolt_Rig.cfg";
    planned.facts.put("C:\\" + awkward + "\\chocolate-heretic", ProgramKind::Native);
    LaunchChoices choices = normal();
    choices.extras.MoreSwitches = "-nosound";
    const LaunchPlan plan = planned.plan(choices);

    const QString text = QString::fromStdString(platform::planText(plan));
    QVERIFY2(text.startsWith("Program: /c/it's \"$HOME\" `id` a/b\\x0ac/chocolate-heretic\n"
                             "Argument: -iwad\n"),
             qPrintable(text));
    QVERIFY2(text.contains("Argument: -nosound\nFolder: /c/it's") &&
                 text.contains("Response file: /c/it's"),
             qPrintable(text));
    // The response file's bytes close the text, as they are written.
    QVERIFY(text.endsWith(QString::fromStdString(plan.responseFile.content)));

    const std::string command = platform::shellCommand(plan);
    QVERIFY2(command.find("cd '/c/it'\\''s \"$HOME\" `id` a/b\nc' && '") == 0, command.c_str());
    QVERIFY2(command.find("' '-iwad' '/usr/share/games/doom/HERETIC.WAD'") != std::string::npos,
             command.c_str());
    QVERIFY(command.ends_with("'-nosound'"));
    QCOMPARE(platform::shellCommand(LaunchPlan{}), std::string());

    // A name that is no UTF-8 is written so that the clipboard keeps it
    // (plain ASCII) and sh gets its bytes back, quote, percent and backslash
    // included: run for real, printf prints each word as sh passed it.
    LaunchPlan printing;
    printing.start = LaunchPlan::Start::Program;
    printing.folder = "/";
    printing.program = "printf";
    const std::string bad = "\xff\xfe"
                            "bad 'it' 100% a\\b.wad";
    printing.arguments = {"[%s]", bad, "caf\xc3\xa9.wad"};
    const std::string copied = platform::shellCommand(printing);
    QVERIFY2(copied.find("\"$(printf '\\377\\376bad \\047it\\047 100\\045 a\\134b.wad')\"") !=
                 std::string::npos,
             copied.c_str());
    QVERIFY2(copied.find("'caf\xc3\xa9.wad'") != std::string::npos, copied.c_str());
    QCOMPARE(QString::fromStdString(copied).toStdString(), copied);
    QProcess sh;
    sh.start("sh", {"-c", QString::fromStdString(copied)});
    QVERIFY(sh.waitForFinished(10000));
    QCOMPARE(sh.readAllStandardOutput().toStdString(), "[" + bad + "][caf\xc3\xa9.wad]");

    // The copies a preset's settings start from, run for real: a copy that
    // is there already is the player's and stays; one whose file is
    // missing is made; nothing is copied from a file that is not there.
    QTemporaryDir dir;
    const fs::path top = dir.path().toStdString();
    std::ofstream(top / "own.cfg") << "engine's own";
    std::ofstream(top / "kept.cfg") << "the player's";
    LaunchPlan copying;
    copying.start = LaunchPlan::Start::Program;
    copying.folder = top;
    copying.program = "true";
    copying.copies = {{top / "own.cfg", top / "kept.cfg"},
                      {top / "own.cfg", top / "new.cfg"},
                      {top / "gone.cfg", top / "none.cfg"}};
    QCOMPARE(
        QProcess::execute("sh", {"-c", QString::fromStdString(platform::shellCommand(copying))}),
        0);
    QCOMPARE(readAll(top / "kept.cfg"), "the player's");
    QCOMPARE(readAll(top / "new.cfg"), "engine's own");
    QVERIFY(!fs::exists(top / "none.cfg"));
}

void EnginePlanTest::aPresetKeepsItsSavesAndSettingsApart_data() {
    QTest::addColumn<QString>("engine"); // the program located
    QTest::addColumn<int>("game");
    QTest::addColumn<bool>("ownSettings");
    // The arguments at the end, with P for the preset's folder; the
    // folders made, and the copies made where missing ("from > to").
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("copies");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), hexen = int(GameId::Hexen);
    const QString data = "/home/player/.local/share/";
    QTest::newRow("Chocolate Doom: -savedir")
        << "chocolate-doom" << doom << false << "-savedir P/saves" << QStringList{"P/saves"}
        << QStringList{};
    QTest::newRow("Chocolate Doom with its own settings: -config and -extraconfig")
        << "chocolate-doom" << doom2 << true
        << "-savedir P/saves -config P/chocolate-doom/default.cfg -extraconfig "
           "P/chocolate-doom/chocolate-doom.cfg"
        << QStringList{"P/saves", "P/chocolate-doom"}
        << QStringList{data + "chocolate-doom/default.cfg > P/chocolate-doom/default.cfg",
                       data + "chocolate-doom/chocolate-doom.cfg > "
                              "P/chocolate-doom/chocolate-doom.cfg"};
    QTest::newRow("Crispy Hexen's settings are hexen.cfg")
        << "crispy-hexen" << hexen << true
        << "-savedir P/saves -config P/crispy-hexen/hexen.cfg -extraconfig "
           "P/crispy-hexen/crispy-hexen.cfg"
        << QStringList{"P/saves", "P/crispy-hexen"}
        << QStringList{data + "crispy-doom/hexen.cfg > P/crispy-hexen/hexen.cfg",
                       data + "crispy-doom/crispy-hexen.cfg > P/crispy-hexen/crispy-hexen.cfg"};
    QTest::newRow("Woof!: -save, and -config alone (it stops on -savedir and -extraconfig)")
        << "woof" << doom2 << true << "-save P/saves -config P/woof/woof.cfg"
        << QStringList{"P/saves", "P/woof"}
        << QStringList{data + "woof/woof.cfg > P/woof/woof.cfg"};
    QTest::newRow("DSDA-Doom keeps saves by its WADs; its settings are in ~/.dsda-doom")
        << "dsda-doom" << doom2 << true << "-config P/dsda-doom/dsda-doom.cfg"
        << QStringList{"P/dsda-doom"}
        << QStringList{"/home/player/.dsda-doom/dsda-doom.cfg > P/dsda-doom/dsda-doom.cfg"};
    QTest::newRow("another engine: -config, a file of its own from the start")
        << "my-doom" << doom << true << "-config P/my-doom/default.cfg" << QStringList{"P/my-doom"}
        << QStringList{};
    QTest::newRow("a DOS game keeps its saves and settings in its folder")
        << "GAME.EXE" << doom << true << "" << QStringList{} << QStringList{};
}

void EnginePlanTest::aPresetKeepsItsSavesAndSettingsApart() {
    QFETCH(QString, engine);
    QFETCH(int, game);
    QFETCH(bool, ownSettings);
    QFETCH(QString, last);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, copies);
    Planned located(engine.toStdString(), GameId(game));
    LaunchChoices choices = normal();
    const LaunchPlan without = located.plan(choices);
    // "Doom II: Eviternity" and the like are a folder of their own each.
    choices.extras.Preset = "Eviternity \"$%\\ é";
    choices.extras.OwnSettings = ownSettings;
    const LaunchPlan plan = located.plan(choices);
    const QString folder =
        QString::fromStdString("/prefix/presets/" + presetSlug(choices.extras.Preset));
    auto withFolder = [&](QString text) { return text.replace("P/", folder + "/"); };
    const QStringList words = listOf(plan.arguments);
    const QStringList added = words.mid(int(without.arguments.size()));
    QCOMPARE(added.join(' '), withFolder(last));
    // Nothing else changes: the arguments before, the response file.
    QCOMPARE(words.mid(0, int(without.arguments.size())), listOf(without.arguments));
    QCOMPARE(plan.responseFile.content, without.responseFile.content);
    QStringList made;
    for (const fs::path& each : plan.folders)
        made << QString::fromStdString(each.string());
    QStringList expectedFolders;
    for (const QString& each : folders)
        expectedFolders << withFolder(each);
    QCOMPARE(made, expectedFolders);
    QStringList copied;
    for (const LaunchPlan::Copy& copy : plan.copies)
        copied << QString::fromStdString(copy.from.string() + " > " + copy.to.string());
    QStringList expectedCopies;
    for (const QString& each : copies)
        expectedCopies << withFolder(each);
    QCOMPARE(copied, expectedCopies);
    QVERIFY(without.folders.empty() && without.copies.empty());
    // The plan shows them, and the copied command makes them.
    if (!made.isEmpty()) {
        const QString text = QString::fromStdString(platform::planText(plan));
        QVERIFY2(text.contains("Folder to make: " + made.first()), qPrintable(text));
        QVERIFY(QString::fromStdString(platform::shellCommand(plan)).contains("mkdir -p -m 700"));
    }
}

QTEST_MAIN(EnginePlanTest)
#include "tst_engineplan.moc"
