/*
 * Checks, with no window shown, the texts offered in the launch dialogs' option boxes and the
 * command line switches made from them. Most tests are table driven: a slot ending in _data fills
 * named rows, and the slot of the same name then runs once for each row. The early tests hold the
 * lists and the single switch functions to exact strings, leading spaces included. The later ones
 * send whole LaunchChoices through responseSwitches(), unlistedTextNotes() and the option rows. An
 * entry's text is also what the switch functions match, so renaming an entry touches both its list
 * here and the rows that pick it.
 */
#include "launch/ConnectionDialogs.h"
#include "plan/MoreSwitches.h"
#include "plan/OptionRows.h"
#include "plan/OptionTables.h"
#include "plan/ResponseFile.h"
#include "support/WidgetNames.h"

#include <QtTest>

#include <map>
#include <set>

namespace {

// The lists become QStringList so that they fit a test data column and QCOMPARE can name the first
// index where two of them differ.
QStringList qt(const std::vector<std::string>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << QString::fromStdString(e);
    return out;
}

// Gives the nine bare map names of one episode, with no titles. The first arg() fills %1 and
// leaves %2 for the second: episode 2, map 7 goes from "E2M%2" to "E2M7".
QStringList episodeMaps(int episode) {
    QStringList out;
    for (int m = 1; m <= 9; ++m)
        out << QStringLiteral("E%1M%2").arg(episode).arg(m);
    return out;
}

QString arg(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QStringLiteral("<none>");
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs each test with its data slot by
// name, so renaming one of a pair without the other leaves the test with no rows to fetch.
class OptionTablesTest : public QObject {
    Q_OBJECT
private slots:
    void listsHoldTheirEntries_data();
    void listsHoldTheirEntries();
    void dialogsAreNamedPerGame();
    void warpSwitches_data();
    void warpSwitches();
    void skillSwitches_data();
    void skillSwitches();
    void optionalSwitches_data();
    void optionalSwitches();
    void connectionSwitches();
    void responseSwitchesInOrder();
    void unlistedTextIsTold_data();
    void unlistedTextIsTold();
    void anEmptyBoxSaysWhatItGives_data();
    void anEmptyBoxSaysWhatItGives();
    void everyOptionRowReachesTheLaunch_data();
    void everyOptionRowReachesTheLaunch();
};

// The expected lists are written out here and not built from the tables, so an edit to a table
// shows up as a failure. Order counts as well as spelling: a skill's place in its list is its
// number, as skillSwitches_data() shows with "Nightmare", fifth and written as -skill 5.
void OptionTablesTest::listsHoldTheirEntries_data() {
    QTest::addColumn<QStringList>("actual");
    QTest::addColumn<QStringList>("expected");
    // One list serves Doom, Doom II and Hexen; Heretic alone has skill names of its own.
    const QStringList doomSkills = {"I'm too young to die", "Hey, not too rough", "Hurt me plenty",
                                    "Ultra-Violence", "Nightmare"};
    const QStringList hereticSkills = {"Thou needeth a wet-nurse", "Yellowbellies-r-us",
                                       "Bringest them oneth", "Thou art a smite-meister",
                                       "Black plague possesses thee"};
    QTest::newRow("game type") << qt(gameTypeEntries())
                               << QStringList{"Normal", "Modem", "Serial Link"};
    QTest::newRow("on/off") << qt(onOffEntries()) << QStringList{"ON", "OFF"};
    QTest::newRow("turbo") << qt(turboEntries()) << QStringList{"50",  "75",  "100", "125", "150",
                                                                "175", "200", "225", "250"};
    QTest::newRow("Doom skills") << qt(gameRow(GameId::Doom).skills) << doomSkills;
    QTest::newRow("Doom II skills") << qt(gameRow(GameId::Doom2).skills) << doomSkills;
    QTest::newRow("Hexen skills") << qt(gameRow(GameId::Hexen).skills) << doomSkills;
    QTest::newRow("Heretic skills") << qt(gameRow(GameId::Heretic).skills) << hereticSkills;

    // Doom's first entry has a longer text in place of the plain "E1M1", which mid(1) drops from
    // the first episode. That makes 1 + 8 + 27 = 36 entries, and "E1M1" by itself is not one of
    // them.
    QStringList doom = QStringList{"E1M1 or if using a Wad"} + episodeMaps(1).mid(1) +
                       episodeMaps(2) + episodeMaps(3) + episodeMaps(4);
    QTest::newRow("Doom levels") << qt(gameRow(GameId::Doom).warps) << doom;

    // Each number is padded with spaces to four characters, so the titles line up. The padding
    // belongs to the entry: the text is matched whole.
    const QStringList doom2 = {"1   Entryway",
                               "2   Underhalls",
                               "3   The Gauntlet",
                               "4   The Focus",
                               "5   The Waste Tunnels",
                               "6   The Crusher",
                               "7   Dead Simple",
                               "8   Tricks and Traps",
                               "9   The Pit",
                               "10  Refueling Base",
                               "11  Circle of Destruction",
                               "12  The Factory",
                               "13  Downtown",
                               "14  The Inmost Dens",
                               "15  Industrial Zone",
                               "16  Suburbs",
                               "17  Tenements",
                               "18  The Courtyard",
                               "19  The Citadel",
                               "20  Gotcha!",
                               "21  Nirvana",
                               "22  The Catacombs",
                               "23  Barrels O' Fun",
                               "24  The Chasm",
                               "25  Bloodfalls",
                               "26  The Abandoned Mines",
                               "27  Monster Condo",
                               "28  The Spirit World",
                               "29  The Living End",
                               "30  Icon of Sin",
                               "31  Wolfenstein",
                               "32  Grosse"};
    QTest::newRow("Doom II levels") << qt(gameRow(GameId::Doom2).warps) << doom2;

    // Episodes 1, 4 and 5 carry titles after the map name while 2 and 3 are bare names: 9 + 18 +
    // 18 = 45 entries. A bare "E3M4" is therefore an entry and a bare "E1M2" is not, which the
    // warp rows below rely on.
    const QStringList heretic =
        QStringList{"E1M1    The Docks",       "E1M2    The Dungeons", "E1M3    The Gatehouse",
                    "E1M4    The Guard Tower", "E1M5    The Citadel",  "E1M6    The Cathedral",
                    "E1M7    The Crypts",      "E1M8    Hell's Maw",   "E1M9    The Graveyard"} +
        episodeMaps(2) + episodeMaps(3) +
        QStringList{"E4M1    Catafalogue",
                    "E4M2    Blockhouse",
                    "E4M3    Ambulatory",
                    "E4M4    Sepulcher",
                    "E4M5    Great Stair",
                    "E4M6    Halls of the Apostate",
                    "E4M7    Ramparts of Perdition",
                    "E4M8    Shattered Bridge",
                    "E4M9    Maulsoleum",
                    "E5M1    Ochre Cliffs",
                    "E5M2    Rapids",
                    "E5M3    Quay",
                    "E5M4    Courtyard",
                    "E5M5    Hydrator",
                    "E5M6    Colonnade",
                    "E5M7    Foetid Manse",
                    "E5M8    Field of Judgement",
                    "E5M9    Skein of D'sparil"};
    QTest::newRow("Heretic levels") << qt(gameRow(GameId::Heretic).warps) << heretic;

    // Hexen's maps are plain numbers from 1 to 31, with neither padding nor title.
    QStringList hexen;
    for (int m = 1; m <= 31; ++m)
        hexen << QString::number(m);
    QTest::newRow("Hexen levels") << qt(gameRow(GameId::Hexen).warps) << hexen;
}

// The sizes are compared first, so a lost or added entry fails by count before any texts are
// compared.
void OptionTablesTest::listsHoldTheirEntries() {
    QFETCH(QStringList, actual);
    QFETCH(QStringList, expected);
    QCOMPARE(actual.size(), expected.size());
    QCOMPARE(actual, expected);
}

// Holds the names and captions of each game's dialog. Doom II is the only one of the four whose
// Turbo box has a name of its own. A failed QCOMPARE leaves the whole slot, so the games after a
// failing one are not looked at in that run.
void OptionTablesTest::dialogsAreNamedPerGame() {
    struct Row {
        GameId game;
        const char *dialog, *caption, *launch, *turbo;
    };
    const Row rows[] = {
        {GameId::Doom, ui::launch::Doom, "Doom", "Launch !!!", ui::launch::Turbo},
        {GameId::Doom2, ui::launch::Doom2, "Doom2", "Launch !!!", ui::launch::TurboDoom2},
        {GameId::Heretic, ui::launch::Heretic, "Heretic", "Charge !!!", ui::launch::Turbo},
        {GameId::Hexen, ui::launch::Hexen, "Hexen", "Charge !!!", ui::launch::Turbo}};
    for (const Row& row : rows) {
        const GameRow& table = gameRow(row.game);
        // Makes sure gameRow() hands back the row of the game asked for; a table in another order
        // than its lookup expects would fail here first.
        QCOMPARE(table.game, row.game);
        QCOMPARE(table.dialogName, row.dialog);
        QCOMPARE(table.caption, row.caption);
        QCOMPARE(table.launchCaption, row.launch);
        QCOMPARE(table.turboBoxName, row.turbo);
    }
}

// The game travels as an int column and is cast back to GameId in warpSwitches(). A text has to
// equal an entry of that game's list; anything else, the empty text included, gives the switch of
// the first map: nothing for Doom, -warp 1 for Doom II and Hexen, -warp 1 1 for Heretic.
void OptionTablesTest::warpSwitches_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic),
              hexen = int(GameId::Hexen);
    QTest::newRow("Doom, nothing chosen") << doom << ""
                                          << "";
    // Doom's first entry also stands for a WAD being used, so it writes no switch. WarpArg()
    // returns an empty string for it, not a missing value.
    QTest::newRow("Doom, first entry") << doom << "E1M1 or if using a Wad"
                                       << "";
    QTest::newRow("Doom E1M2") << doom << "E1M2"
                               << " -warp 1 2";
    QTest::newRow("Doom E2M7") << doom << "E2M7"
                               << " -warp 2 7";
    QTest::newRow("Doom E4M5") << doom << "E4M5"
                               << " -warp 4 5";
    QTest::newRow("Doom typed lower case") << doom << "e1m2"
                                           << "";
    // "E1M1" is not in Doom's list, whose first text is longer. It falls back to the first entry
    // and so ends with the same empty switch.
    QTest::newRow("Doom typed E1M1") << doom << "E1M1"
                                     << "";
    QTest::newRow("Doom II, nothing chosen") << doom2 << ""
                                             << " -warp 1";
    QTest::newRow("Doom II first") << doom2 << "1   Entryway"
                                   << " -warp 1";
    QTest::newRow("Doom II map 2") << doom2 << "2   Underhalls"
                                   << " -warp 2";
    QTest::newRow("Doom II map 32") << doom2 << "32  Grosse"
                                    << " -warp 32";
    // A number alone is not the entry "15  Industrial Zone", so this gives map 1 and not map 15.
    QTest::newRow("Doom II typed number") << doom2 << "15"
                                          << " -warp 1";
    QTest::newRow("Heretic, nothing chosen") << heretic << ""
                                             << " -warp 1 1";
    QTest::newRow("Heretic first") << heretic << "E1M1    The Docks"
                                   << " -warp 1 1";
    QTest::newRow("Heretic E1M2") << heretic << "E1M2    The Dungeons"
                                  << " -warp 1 2";
    // A bare name works here because Heretic's third episode is listed without titles; compare
    // "E1M2" below, whose entry has one.
    QTest::newRow("Heretic bare E3M4") << heretic << "E3M4"
                                       << " -warp 3 4";
    QTest::newRow("Heretic E4M6") << heretic << "E4M6    Halls of the Apostate"
                                  << " -warp 4 6";
    QTest::newRow("Heretic E5M9") << heretic << "E5M9    Skein of D'sparil"
                                  << " -warp 5 9";
    QTest::newRow("Heretic typed without name") << heretic << "E1M2"
                                                << " -warp 1 1";
    QTest::newRow("Hexen, nothing chosen") << hexen << ""
                                           << " -warp 1";
    QTest::newRow("Hexen 17") << hexen << "17"
                              << " -warp 17";
    QTest::newRow("Hexen 31") << hexen << "31"
                              << " -warp 31";
    // One past the last of the 31 entries, so the fallback is written and the typed number is not
    // passed on.
    QTest::newRow("Hexen 32 typed") << hexen << "32"
                                    << " -warp 1";
}

void OptionTablesTest::warpSwitches() {
    QFETCH(int, game);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(WarpArg(GameId(game), text.toStdString())), expected);
}

// The number written is the entry's place in the game's own list, counted from 1. A text that is
// not in the list gives -skill 2, the second entry, and not the first as Warp does.
void OptionTablesTest::skillSwitches_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const int doom = int(GameId::Doom), heretic = int(GameId::Heretic);
    QTest::newRow("nothing chosen") << doom << ""
                                    << " -skill 2";
    QTest::newRow("first") << doom << "I'm too young to die"
                           << " -skill 1";
    QTest::newRow("second") << doom << "Hey, not too rough"
                            << " -skill 2";
    QTest::newRow("third") << doom << "Hurt me plenty"
                           << " -skill 3";
    QTest::newRow("fourth") << doom << "Ultra-Violence"
                            << " -skill 4";
    QTest::newRow("fifth") << doom << "Nightmare"
                           << " -skill 5";
    // Matching keeps letter case: "Nightmare" is the fifth skill, "nightmare" is no entry and
    // becomes -skill 2.
    QTest::newRow("typed") << doom << "nightmare"
                           << " -skill 2";
    QTest::newRow("Heretic first") << heretic << "Thou needeth a wet-nurse"
                                   << " -skill 1";
    QTest::newRow("Heretic fifth") << heretic << "Black plague possesses thee"
                                   << " -skill 5";
    // The list searched is that of the game given. "Nightmare" would be 5 in Doom, but Heretic has
    // no such entry.
    QTest::newRow("Doom name in Heretic") << heretic << "Nightmare"
                                          << " -skill 2";
}

void OptionTablesTest::skillSwitches() {
    QFETCH(int, game);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(SkillArg(GameId(game), text.toStdString())), expected);
}

void OptionTablesTest::optionalSwitches_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fast ON") << "fast"
                             << "ON"
                             << " -Fast";
    QTest::newRow("fast OFF") << "fast"
                              << "OFF"
                              << "<none>";
    QTest::newRow("fast on") << "fast"
                             << "on"
                             << "<none>";
    QTest::newRow("fast empty") << "fast"
                                << ""
                                << "<none>";
    QTest::newRow("turbo 50") << "turbo"
                              << "50"
                              << " -turbo 50";
    QTest::newRow("turbo 75") << "turbo"
                              << "75"
                              << " -turbo 75";
    QTest::newRow("turbo 250") << "turbo"
                               << "250"
                               << " -turbo 250";
    // 100 is an entry of the list but stands for no switch. 101 below is no entry and ends the
    // same way, so an unlisted speed is not passed on.
    QTest::newRow("turbo 100") << "turbo"
                               << "100"
                               << "<none>";
    QTest::newRow("turbo 101") << "turbo"
                               << "101"
                               << "<none>";
    QTest::newRow("turbo empty") << "turbo"
                                 << ""
                                 << "<none>";
    // Monsters works the other way round from Fast Monsters: here OFF writes the switch and ON
    // leaves it out.
    QTest::newRow("monsters OFF") << "monsters"
                                  << "OFF"
                                  << " -nomonsters";
    QTest::newRow("monsters ON") << "monsters"
                                 << "ON"
                                 << "<none>";
    QTest::newRow("monsters off") << "monsters"
                                  << "off"
                                  << "<none>";
}

void OptionTablesTest::optionalSwitches() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::string t = text.toStdString();
    using Switch = std::optional<std::string> (*)(std::string_view);
    // The three functions share one signature, so a row can choose its function by name. The name
    // is checked before at(), which would throw for an unknown one and hide which row was at
    // fault.
    const std::map<QString, Switch> switches = {
        {"fast", FastArg}, {"turbo", TurboArg}, {"monsters", MonstersArg}};
    QVERIFY2(switches.count(box), qPrintable(box));
    QCOMPARE(arg(switches.at(box)(t)), expected);
}

// Each setting takes two steps: a list's text is read into a value, then the value is written as a
// switch. The two port writers differ in letter case, -COM1 for the modem and -com2 for the serial
// link, so they can't be swapped. A port text that is not listed ends as port 4 and a UART text as
// 16550.
void OptionTablesTest::connectionSwitches() {
    // From the lists' texts: exact matches, each with its fallback.
    QCOMPARE(modemPortSwitch(comPortOf("Com1")), std::string(" -COM1"));
    QCOMPARE(modemPortSwitch(comPortOf("Com3")), std::string(" -COM3"));
    QCOMPARE(modemPortSwitch(comPortOf("com1")), std::string(" -COM4"));
    QCOMPARE(modemPortSwitch(comPortOf("")), std::string(" -COM4"));
    QCOMPARE(serialPortSwitch(comPortOf("Com2")), std::string(" -com2"));
    QCOMPARE(serialPortSwitch(comPortOf("")), std::string(" -com4"));
    QCOMPARE(uartSwitch(uartOf("8250")), std::string(" -8250"));
    QCOMPARE(uartSwitch(uartOf("16550")), std::string(" -16550"));
    QCOMPARE(uartSwitch(uartOf("")), std::string(" -16550"));
    // baudOf() gives an optional, unlike the port and UART readers, so a rate it did not find
    // would go on as 0 and fail the comparison.
    QCOMPARE(baudSwitch(baudOf("14400").value_or(0)), std::string(" -14400"));
    QCOMPARE(baudSwitch(baudOf("57600").value_or(0)), std::string(" -57600"));
    // A rate outside the list gives no value, and neither does a listed one with a space after it:
    // the text is not trimmed.
    QVERIFY(!baudOf("2400"));
    QVERIFY(!baudOf("9600 "));
    // A setting never chosen writes an empty line; Dial writes what was
    // typed, even nothing, after its space.
    const AppState never;
    QCOMPARE(dialSwitch(never.DialArg), std::string());
    QCOMPARE(modemPortSwitch(never.ModemPortArg), std::string());
    QCOMPARE(uartSwitch(never.UartArg), std::string());
    QCOMPARE(baudSwitch(never.BaudArg), std::string());
    QCOMPARE(serialPortSwitch(never.SerialPortArg), std::string());
    QCOMPARE(dialSwitch({DialMode::Dial, ""}), std::string(" -dial "));
    QCOMPARE(dialSwitch({DialMode::Dial, "555 12"}), std::string(" -dial 555 12"));
    // Answering a call needs no number, so the "555" held beside the mode is left out.
    QCOMPARE(dialSwitch({DialMode::Answer, "555"}), std::string(" -answer"));
}

// Holds the order of the lines: the connection's, then -file, -warp, -skill, -Fast, -turbo and
// -nomonsters. Every connection setting is filled in at once, so that the game type alone decides
// which of them are written.
void OptionTablesTest::responseSwitchesInOrder() {
    AppState state;
    state.DialArg = {DialMode::Dial, "5551234"};
    state.ModemPortArg = 2;
    state.UartArg = Uart::Chip16550;
    state.BaudArg = 57600;
    state.SerialPortArg = 3;
    state.WadArg = "C:\\WADS\\A.WAD";
    // The values go by position: game type, skill, warp, fast, turbo, monsters. Skill stands
    // before warp here, yet -warp 2 3 is written before -skill 5. Serial port 3 is set above and
    // must not show in a modem game.
    LaunchChoices choices{"Modem", "Nightmare", "E2M3", "ON", "200", "OFF"};
    QCOMPARE(
        qt(responseSwitches(GameId::Doom, choices, state)),
        (QStringList{" -dial 5551234", " -COM2", " -16550", " -57600", " -file C:\\WADS\\A.WAD",
                     " -warp 2 3", " -skill 5", " -Fast", " -turbo 200", " -nomonsters"}));
    // A serial game writes only its port. With -file directly after -com3, none of the four modem
    // lines can have stayed in between.
    choices.gameType = "Serial Link";
    QCOMPARE(qt(responseSwitches(GameId::Doom, choices, state)).mid(0, 2),
             (QStringList{" -com3", " -file C:\\WADS\\A.WAD"}));
    // With nothing chosen and no WAD, the places of -file and -warp remain as empty lines, while
    // Fast, Turbo and Monsters add no line at all. The connection settings are still in the state,
    // but an empty game type writes none of them.
    choices = {};
    state.WadArg.clear();
    QCOMPARE(qt(responseSwitches(GameId::Doom, choices, state)),
             (QStringList{"", "", " -skill 2"}));

    GameState game{"C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg", "C:\\DOOM\\sersetup.exe @Bolt_Rig.cfg",
                   "C:\\DOOM"};
    // A normal game starts ExePath, while both connected types start DirPath. Any other text gives
    // no command: unlike the option boxes there is no fallback here, and "normal" in lower case is
    // refused too.
    QCOMPARE(launchCommand(game, "Normal"), std::optional<std::string>(game.ExePath));
    QCOMPARE(launchCommand(game, "Modem"), std::optional<std::string>(game.DirPath));
    QCOMPARE(launchCommand(game, "Serial Link"), std::optional<std::string>(game.DirPath));
    QVERIFY(!launchCommand(game, ""));
    QVERIFY(!launchCommand(game, "normal"));
}

// A note names the row, quotes the text, then gives the entry and switch used in its place. Listed
// texts and empty boxes bring no note. Each boxes string needs exactly four bars, since the test
// reads five parts from it.
void OptionTablesTest::unlistedTextIsTold_data() {
    // The boxes' texts as "skill|warp|fast|turbo|monsters"; what Launch tells.
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<QStringList>("notes");
    // The Warp list of a mod loaded: 0 none (the game's own list), 1 its
    // fallback an entry of its list, 2 a fallback that is none of them.
    QTest::addColumn<int>("mod");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    QTest::newRow("entries and empty boxes: nothing")
        << doom << "Nightmare|E1M4|ON|250|" << QStringList() << 0;
    QTest::newRow("the skill of the example")
        << doom << "7||||"
        << QStringList{"Skill '7' is no entry of the list: Hey, not too rough (-skill 2) is used."}
        << 0;
    // All five boxes are wrong at once, so this row also holds the order of the notes: skill,
    // warp, fast, turbo, monsters.
    QTest::newRow("every box at once, in the rows' order")
        << doom2 << "hard|99|yes|999|none"
        << QStringList{"Skill 'hard' is no entry of the list: Hey, not too rough (-skill 2) is "
                       "used.",
                       "Warp to Level '99' is no entry of the list: 1   Entryway (-warp 1) is "
                       "used.",
                       "Fast Monsters 'yes' is no entry of the list: OFF (no switch) is used.",
                       "Turbo '999' is no entry of the list: 100 (no switch) is used.",
                       "Monsters 'none' is no entry of the list: ON (no switch) is used."}
        << 0;
    // "E9M9" has the shape of a map name but is not listed, and being listed is all that counts.
    // As the fallback writes nothing, the note says so in words instead of quoting a switch.
    QTest::newRow("Doom's first level writes no warp")
        << doom << "|E9M9|||"
        << QStringList{"Warp to Level 'E9M9' is no entry of the list: E1M1 or if using a Wad (no "
                       "-warp switch) is used."}
        << 0;
    QTest::newRow("Heretic's own skills; letter case counts")
        << heretic << "nightmare||on||"
        << QStringList{"Skill 'nightmare' is no entry of the list: Yellowbellies-r-us (-skill 2) "
                       "is used.",
                       "Fast Monsters 'on' is no entry of the list: OFF (no switch) is used."}
        << 0;
    QTest::newRow("a mod's first map is what Warp falls back to")
        << doom2 << "|99|||"
        << QStringList{"Warp to Level '99' is no entry of the list: 25  Nowhere  (A.WAD) (-warp "
                       "25) "
                       "is used."}
        << 1;
    // No entry of this list writes -warp 30, so there is no text to name and the note holds only
    // the switch in its brackets.
    QTest::newRow("a mod's list without its fallback: the switch alone")
        << doom2 << "|99|||"
        << QStringList{"Warp to Level '99' is no entry of the list: (-warp 30) is used."} << 2;
}

void OptionTablesTest::unlistedTextIsTold() {
    QFETCH(int, game);
    QFETCH(QString, boxes);
    QFETCH(QStringList, notes);
    QFETCH(int, mod);
    // split() keeps empty parts, so "7||||" becomes "7" and four empty texts. With fewer bars,
    // texts[4] would reach past the end.
    const QStringList texts = boxes.split('|');
    LaunchChoices choices{"Normal",
                          texts[0].toStdString(),
                          texts[1].toStdString(),
                          texts[2].toStdString(),
                          texts[3].toStdString(),
                          texts[4].toStdString()};
    // With mod 0 the warps stay empty and the game's own list is used. Otherwise the fallback is
    // found again by its switch: " -warp 25" equals that of the second entry, " -warp 30" that of
    // neither.
    if (mod) {
        choices.warps.entries = {{"1   Entryway", " -warp 1", false},
                                 {"25  Nowhere  (A.WAD)", " -warp 25", true}};
        choices.warps.fallback = mod == 1 ? " -warp 25" : " -warp 30";
    }
    QCOMPARE(qt(unlistedTextNotes(GameId(game), choices)), notes);
}

// The row column is an index into optionRows(), and given is the text an empty box stands for. An
// empty given means that nothing is said.
void OptionTablesTest::anEmptyBoxSaysWhatItGives_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("mod");
    QTest::addColumn<QString>("given");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), heretic = int(GameId::Heretic);
    // Finds a row by the LaunchChoices member it fills and not by a fixed number, so these cases
    // still hold when the rows change places.
    auto row = [](std::string LaunchChoices::*text) { return int(optionRowOf(text)); };
    QTest::newRow("Game Type") << doom << row(&LaunchChoices::gameType) << 0 << "Normal";
    QTest::newRow("Doom's skill") << doom << row(&LaunchChoices::skill) << 0
                                  << "Hey, not too rough";
    QTest::newRow("Heretic's skill")
        << heretic << row(&LaunchChoices::skill) << 0 << "Yellowbellies-r-us";
    QTest::newRow("Doom's own first map")
        << doom << row(&LaunchChoices::warp) << 0 << "E1M1 or if using a Wad";
    QTest::newRow("a mod's first map")
        << doom2 << row(&LaunchChoices::warp) << 1 << "25  Nowhere  (A.WAD)";
    QTest::newRow("a mod's list without its fallback: nothing said")
        << doom2 << row(&LaunchChoices::warp) << 2 << "";
    // Doom's empty Warp writes no switch: its entry that says so, when the
    // IWAD's titles make the list (Freedoom's).
    QTest::newRow("Doom's list of titles")
        << doom << row(&LaunchChoices::warp) << 3 << "E1M1 or if using a Wad";
    QTest::newRow("Fast Monsters") << doom << row(&LaunchChoices::fast) << 0 << "OFF";
    QTest::newRow("Turbo") << doom2 << row(&LaunchChoices::turbo) << 0 << "100";
    QTest::newRow("Monsters") << heretic << row(&LaunchChoices::monsters) << 0 << "ON";
}

void OptionTablesTest::anEmptyBoxSaysWhatItGives() {
    QFETCH(int, game);
    QFETCH(int, row);
    QFETCH(int, mod);
    QFETCH(QString, given);
    LaunchChoices choices;
    if (mod == 1 || mod == 2) {
        choices.warps.entries = {{"1   Entryway", " -warp 1", false},
                                 {"25  Nowhere  (A.WAD)", " -warp 25", true}};
        choices.warps.fallback = mod == 1 ? " -warp 25" : " -warp 30";
    } else if (mod == 3) {
        // The fallback is left as it was constructed. The text expected for this case is Doom's
        // own first entry, although the list set here does not contain it.
        choices.warps.entries = {{"E1M1    Outpost of Infinity", " -warp 1 1", false}};
    }
    QCOMPARE(QString::fromStdString(optionRows()[size_t(row)].emptyGives(GameId(game), choices)),
             given);
}

void OptionTablesTest::everyOptionRowReachesTheLaunch_data() {
    // Every row of every game, so that a row added to the list is checked
    // with no test of its own: its box named apart, its text kept under a
    // key of its own, its entries written as switches, and a typed text
    // that is no entry told.
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("row");
    // Every game is paired with every row, as a row's box name, entries and fallback may depend on
    // the game. The game's word and the row's caption make up the test's name, so a failure shows
    // which pair it was.
    for (GameId game : {GameId::Doom, GameId::Doom2, GameId::Heretic, GameId::Hexen})
        for (size_t row = 0; row < OptionRowCount; ++row)
            QTest::addRow("%s: %s", gameRow(game).word, optionRows()[row].caption)
                << int(game) << int(row);
}

// Works only through what the row itself offers, with option.text, a pointer to a LaunchChoices
// member, standing for the box. In choices.*option.text the dot binds first, so it reads as
// choices.*(option.text).
void OptionTablesTest::everyOptionRowReachesTheLaunch() {
    QFETCH(int, game);
    QFETCH(int, row);
    const GameId id = GameId(game);
    const OptionRow& option = optionRows()[size_t(row)];
    // Two rows sharing a box name or a key would be taken for one another. Names are asked for by
    // game, since a box can be named differently in one of them, as Turbo is in Doom II. The
    // std::string on one side makes the comparison one of text and not of pointers.
    for (size_t other = 0; other < OptionRowCount; ++other) {
        if (other == size_t(row))
            continue;
        QVERIFY(std::string(boxNameOf(option, id)) != boxNameOf(optionRows()[other], id));
        QVERIFY(std::string(option.key) != optionRows()[other].key);
    }
    // The '=' is part of the key itself, so a new row's key has to be given with it.
    QVERIFY(std::string(option.key).ends_with('='));

    // Its entries do not all write the same switches.
    AppState state;
    // Filled in so that the entries of Game Type differ too: Modem writes -dial 5551234, Serial
    // Link writes -com2 and Normal writes neither.
    state.DialArg = {DialMode::Dial, "5551234"};
    state.SerialPortArg = 2;
    const std::vector<std::string> entries = option.entries(id, LaunchChoices{});
    QVERIFY(entries.size() >= 2);
    // The set keeps equal results once. For Fast Monsters, ON adds -Fast and OFF adds nothing,
    // which makes two; a row that responseSwitches() does not read would leave one.
    std::set<QStringList> written;
    for (const std::string& entry : entries) {
        // "Normal" is only a start: when the row is Game Type, the next line writes the entry over
        // it.
        LaunchChoices choices{"Normal"};
        choices.*option.text = entry;
        written.insert(qt(responseSwitches(id, choices, state)));
    }
    QVERIFY2(written.size() >= 2, "every entry writes the same switches");

    // Each switch an entry writes, typed into More Switches, is refused by
    // the row's name: the engine would be given two.
    const std::vector<std::string> unpicked = responseSwitches(id, LaunchChoices{}, AppState{});
    for (const std::string& entry : entries) {
        LaunchChoices choices;
        choices.*option.text = entry;
        for (const std::string& line : responseSwitches(id, choices, AppState{})) {
            // Settings never chosen write empty lines, which hold no words; leaving them out keeps
            // words[0] valid.
            const std::vector<std::string> words = switchWords(line);
            if (words.empty() ||
                std::find(unpicked.begin(), unpicked.end(), line) != unpicked.end())
                continue;
            // Only the switch is handed over, without its values. The answer has to name both the
            // switch and the caption of the row that sets it.
            const std::string why = whyNotMoreSwitches({words[0]});
            QVERIFY2(why.find(words[0] + ", which " + option.caption + " sets") !=
                         std::string::npos,
                     (words[0] + ": " + why).c_str());
        }
    }

    // An empty box says what it gives: an entry of its list that writes
    // what the empty box writes. (An empty Game Type is a normal game, as
    // the launch dialog starts it.)
    const std::string given = option.emptyGives(id, LaunchChoices{});
    QVERIFY2(std::find(entries.begin(), entries.end(), given) != entries.end(), given.c_str());
    if (option.text != &LaunchChoices::gameType) {
        // Both sides start from "Normal" and differ only in this row, so comparing all the lines
        // is enough. For Doom's skill, the given text is "Hey, not too rough", and it and the
        // empty box both write -skill 2.
        LaunchChoices empty{"Normal"}, picked{"Normal"};
        picked.*option.text = given;
        QCOMPARE(qt(responseSwitches(id, picked, state)), qt(responseSwitches(id, empty, state)));
    } else {
        QCOMPARE(given, std::string("Normal"));
    }

    // A typed text that is no entry is told, by the row's name, where
    // Launch tells such text at all.
    LaunchChoices typed{"Normal"};
    typed.*option.text = "no such entry";
    const std::vector<std::string> notes = unlistedTextNotes(id, typed);
    // A row with no usedInstead has nothing to name in a note, so the same unlisted text must then
    // pass without one.
    if (option.usedInstead) {
        // Exactly one note is due, because the other boxes are empty and empty boxes are not told.
        // The count is checked first, as notes[0] needs an element to be there.
        QCOMPARE(notes.size(), size_t(1));
        QVERIFY2(notes[0].starts_with(std::string(option.toldAs) + " 'no such entry'"),
                 notes[0].c_str());
    } else {
        QVERIFY(notes.empty());
    }
}

// The guiless main makes only a core application, so the tests run where there is no display. The
// moc file is included after it because the Q_OBJECT class lives in this source file, and its
// generated code needs the class defined above.
QTEST_GUILESS_MAIN(OptionTablesTest)
#include "tst_optiontables.moc"
