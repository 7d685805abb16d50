// Warp to Level with WADs loaded: the maps the launch will have, the IWAD's
// and the WADs' in game order, a later file's map replacing an earlier's,
// titled from UMAPINFO, Hexen's MAPINFO and the game's own list; the switch
// each entry writes and what an empty box falls back to. Real WAD files made
// here, read as the launcher reads them; some broken on purpose.

#include "mods/MapInfo.h"
#include "plan/WarpList.h"
#include "platform/Host.h"
#include "platform/engines/WadDirectory.h"
#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QRegularExpression>
#include <QtTest>

namespace fs = std::filesystem;

namespace {

// A WAD of maps: each lump name that is a map gets a THINGS lump after it;
// other names are lumps with the text after '=' ("UMAPINFO=...").
std::string mapWad(const QStringList& lumps, const char* magic = "PWAD") {
    std::vector<wads::Lump> out;
    for (const QString& lump : lumps) {
        const qsizetype equals = lump.indexOf('=');
        if (equals >= 0) {
            out.emplace_back(lump.left(equals).toStdString(), lump.mid(equals + 1).toStdString());
            continue;
        }
        out.emplace_back(lump.toStdString(), "");
        out.emplace_back("THINGS", std::string(10, '\0'));
    }
    std::string wad = wads::pwad(out);
    wad.replace(0, 4, magic);
    return wad;
}

// One "|"-separated row of expected entries: "text=switch".
QStringList entriesOf(const WarpList& list) {
    QStringList texts;
    for (const WarpEntry& entry : list.entries)
        texts << QString::fromStdString(entry.text + "=" + entry.warpSwitch);
    return texts;
}

} // namespace

class WarpListTest : public QObject {
    Q_OBJECT
private slots:
    void theWarpBoxListsTheLoadedMaps_data();
    void theWarpBoxListsTheLoadedMaps();
    void freedoomNamesItsMapsAndKeptTextsStillWarp_data();
    void freedoomNamesItsMapsAndKeptTextsStillWarp();
    void aPatchNamesLevelsInItsStrings_data();
    void aPatchNamesLevelsInItsStrings();
    void udmfMapsAndTheCompatibilityLevelAreRead();
    void aMapNeedsItsThings();
    void aLumpNameEndsAtItsZero();
    void mapLumpsAreToldByTheirNames_data();
    void mapLumpsAreToldByTheirNames();
};

void WarpListTest::theWarpBoxListsTheLoadedMaps_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QStringList>("iwad");  // the IWAD's lumps; empty: an IWAD that cannot be read
    QTest::addColumn<QStringList>("files"); // "NAME.WAD:LUMP,LUMP", or "NAME.WAD!bytes"
    QTest::addColumn<QString>("browsed");   // a WAD of the files picked with Browse... instead
    QTest::addColumn<QStringList>("some");  // entries expected, in order, among the list
    QTest::addColumn<int>("count");         // how many entries; -1: the game's own list
    QTest::addColumn<QString>("fallback");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2), hexen = int(GameId::Hexen);
    QTest::newRow("no WAD: the game's own list")
        << doom2 << QStringList() << QStringList() << "" << QStringList() << -1 << " -warp 1";
    QTest::newRow("a PWAD that replaces MAP01")
        << doom2 << QStringList() << QStringList{"A.WAD:MAP01"} << ""
        << QStringList{"1  (A.WAD)= -warp 1", "2   Underhalls= -warp 2", "32  Grosse= -warp 32"}
        << 32 << " -warp 1";
    QTest::newRow("a Master Levels WAD adds MAP25: an empty Warp starts there")
        << doom2 << QStringList() << QStringList{"BLACKTWR.WAD:MAP25"} << ""
        << QStringList{"1   Entryway= -warp 1", "24  The Chasm= -warp 24",
                       "25  (BLACKTWR.WAD)= -warp 25", "26  The Abandoned Mines= -warp 26"}
        << 32 << " -warp 25";
    QTest::newRow("the later of two PWADs replaces the earlier's map")
        << doom2 << QStringList() << QStringList{"A.WAD:MAP01,MAP02", "B.WAD:MAP02,MAP33"} << ""
        << QStringList{"1  (A.WAD)= -warp 1", "2  (B.WAD)= -warp 2", "33  (B.WAD)= -warp 33"} << 33
        << " -warp 1";
    QTest::newRow("a UMAPINFO title")
        << doom2 << QStringList()
        << QStringList{"BLACKTWR.WAD:MAP25,UMAPINFO=map MAP25 { levelname = \"The Black Tower\" "
                       "next = \"MAP26\" }"}
        << "" << QStringList{"25  The Black Tower  (BLACKTWR.WAD)= -warp 25"} << 32 << " -warp 25";
    // A right-to-left override in a title or a file name turns nothing of
    // the entry around: the controls are not shown.
    QTest::newRow("a title and a file name with U+202E")
        << doom2 << QStringList()
        << QStringList{"MAP\u202Einfo_hex.WAD:MAP25,UMAPINFO=map MAP25 { levelname = "
                       "\"Evil\u202E Tower\" }"}
        << "" << QStringList{"25  Evil Tower  (MAPinfo_hex.WAD)= -warp 25"} << 32 << " -warp 25";
    QTest::newRow("the IWAD's own maps, where it can be read")
        << doom2 << QStringList{"MAP01", "MAP02", "MAP03"} << QStringList{"A.WAD:MAP02"} << ""
        << QStringList{"1   Entryway= -warp 1", "2  (A.WAD)= -warp 2", "3   The Gauntlet= -warp 3"}
        << 3 << " -warp 2";
    QTest::newRow("a Doom PWAD with E2M4: always -warp E M")
        << doom << QStringList() << QStringList{"D.WAD:E2M4,MAP07"} << ""
        << QStringList{"E1M1= -warp 1 1", "E2M3= -warp 2 3", "E2M4  (D.WAD)= -warp 2 4"} << 36
        << " -warp 2 4";
    QTest::newRow("only the browsed WAD: the game's own fallback")
        << doom2 << QStringList() << QStringList{"A.WAD:MAP05"} << "A.WAD"
        << QStringList{"5  (A.WAD)= -warp 5"} << 32 << " -warp 1";
    QTest::newRow("Hexen warps by MAPINFO's numbers, in their order")
        << hexen
        << QStringList{"MAP01", "MAP02", "MAP03",
                       "MAPINFO=map 1 \"WINNOWING HALL\"\nwarptrans 1\n; a comment\nmap 2 \"SEVEN "
                       "PORTALS\"\nwarptrans 3\nmap 3 \"GUARDIAN OF ICE\"\nwarptrans 2\n"}
        << QStringList{"H.WAD:MAP03"} << ""
        << QStringList{"1   WINNOWING HALL= -warp 1", "2   GUARDIAN OF ICE  (H.WAD)= -warp 2",
                       "3   SEVEN PORTALS= -warp 3"}
        << 3 << " -warp 2";
    QTest::newRow("a later MAPINFO is Hexen's whole MAPINFO")
        << hexen
        << QStringList{"MAP01", "MAP02",
                       "MAPINFO=map 1 \"A\"\nwarptrans 1\nmap 2 \"B\"\nwarptrans 2\n"}
        << QStringList{"H.WAD:MAP02,MAPINFO=map 2 \"NEW B\" warptrans 7"} << ""
        << QStringList{"7   NEW B  (H.WAD)= -warp 7"} << 1 << " -warp 7";
    // Level names: UMAPINFO's, else the loaded files' DeHackEd strings (a
    // DEHACKED lump, a patch in Files), else the IWAD's own (as Freedoom
    // names its maps), else the game's list's.
    const QString freedoomish = "DEHACKED=Patch File for DeHackEd v3.0\n[STRINGS]\n"
                                "HUSTR_1 = MAP01: Hydroelectric Plant\n"
                                "hustr_4 = MAP04: Containment \\\n  Bay\n";
    QTest::newRow("the IWAD names its maps: listed with no WAD loaded")
        << doom2 << QStringList{"MAP01", "MAP02", "MAP04", freedoomish} << QStringList() << ""
        << QStringList{"1   Hydroelectric Plant= -warp 1", "2   Underhalls= -warp 2",
                       "4   Containment Bay= -warp 4"}
        << 3 << " -warp 1";
    QTest::newRow("an IWAD whose patch names no level: the game's own list")
        << doom2
        << QStringList{"MAP01", "MAP02", "DEHACKED=[STRINGS]\nHUSTR_1 = MAP01\nGOTARMOR = Armor!\n"}
        << QStringList() << "" << QStringList() << -1 << " -warp 1";
    QTest::newRow("a map a PWAD replaces has no name of the IWAD's")
        << doom2 << QStringList{"MAP01", "MAP04", freedoomish} << QStringList{"A.WAD:MAP04"} << ""
        << QStringList{"1   Hydroelectric Plant= -warp 1", "4  (A.WAD)= -warp 4"} << 2
        << " -warp 4";
    QTest::newRow("a PWAD's DEHACKED names its map, over the IWAD's")
        << doom2 << QStringList{"MAP01", "MAP04", freedoomish}
        << QStringList{"A.WAD:MAP04,DEHACKED=[STRINGS]\nHUSTR_4 = The Mod's Bay\nThing 1\n"
                       "HUSTR_1 = MAP01: Not A String\n"}
        << ""
        << QStringList{"1   Hydroelectric Plant= -warp 1", "4   The Mod's Bay  (A.WAD)= -warp 4"}
        << 2 << " -warp 4";
    QTest::newRow("a patch in Files names a map, with no WAD loaded")
        << doom2 << QStringList{"MAP01", "MAP02", "MAP03"}
        << QStringList{"REN.DEH![STRINGS]\nHUSTR_3 = MAP03: Patched Gauntlet\n"} << ""
        << QStringList{"1   Entryway= -warp 1", "3   Patched Gauntlet= -warp 3"} << 3 << " -warp 1";
    QTest::newRow("UMAPINFO's title over a DeHackEd name")
        << doom2 << QStringList{"MAP01", "MAP04", freedoomish}
        << QStringList{"A.WAD:MAP04,DEHACKED=[STRINGS]\nHUSTR_4 = MAP04: Bay\n,UMAPINFO=map MAP04 "
                       "{ levelname = \"The Real Bay\" }"}
        << "" << QStringList{"4   The Real Bay  (A.WAD)= -warp 4"} << 2 << " -warp 4";
    QTest::newRow("Doom's episodes are named by HUSTR_ExMy")
        << doom
        << QStringList{"E1M1", "E1M2",
                       "DEHACKED=[STRINGS]\nHUSTR_E1M1 = C1M1: Outer Prison\nHUSTR_E1M2 = E1M2\n"}
        << QStringList() << "" << QStringList{"E1M1    Outer Prison= -warp 1 1", "E1M2= -warp 1 2"}
        << 2 << "";
    // A UDMF map (its lump, then TEXTMAP) is listed, marked, with no switch.
    QTest::newRow("a UDMF map beside a map of the Doom format")
        << doom2 << QStringList() << QStringList{"U.WAD:MAP01,MAP04=,TEXTMAP=namespace,ENDMAP="}
        << ""
        << QStringList{"1  (U.WAD)= -warp 1", "3   The Gauntlet= -warp 3",
                       "MAP04 (UDMF: no engine here plays it)=", "5   The Waste Tunnels= -warp 5"}
        << 32 << " -warp 1";
    QTest::newRow("a UDMF map first: the fallback is the first map that plays")
        << doom2 << QStringList() << QStringList{"U.WAD:MAP01=,TEXTMAP=namespace,ENDMAP=,MAP02"}
        << "" << QStringList{"MAP01 (UDMF: no engine here plays it)=", "2  (U.WAD)= -warp 2"} << 32
        << " -warp 2";
    // Broken files add nothing: the IWAD's maps stand.
    QTest::newRow("a WAD whose directory is cut short")
        << doom2 << QStringList() << QStringList{"CUT.WAD!cut"} << ""
        << QStringList{"1   Entryway= -warp 1"} << 32 << " -warp 1";
    QTest::newRow("a WAD whose directory lies past its end")
        << doom2 << QStringList() << QStringList{"LIES.WAD!lies", "A.WAD:MAP09"} << ""
        << QStringList{"9  (A.WAD)= -warp 9"} << 32 << " -warp 9";
    QTest::newRow("a file that is no WAD")
        << doom2 << QStringList() << QStringList{"NOTE.WAD!plain text"} << ""
        << QStringList{"32  Grosse= -warp 32"} << 32 << " -warp 1";
}

void WarpListTest::theWarpBoxListsTheLoadedMaps() {
    QFETCH(int, game);
    QFETCH(QStringList, iwad);
    QFETCH(QStringList, files);
    QFETCH(QString, browsed);
    QFETCH(QStringList, some);
    QFETCH(int, count);
    QFETCH(QString, fallback);
    const GameId id = GameId(game);
    TestDrives drives;
    fs::create_directories(drives.driveC() / "GAME");
    for (const char* name : {"DOOM.WAD", "DOOM2.WAD", "HEXEN.WAD"})
        std::ofstream(drives.iwads() / name, std::ios::binary)
            << (iwad.isEmpty() ? std::string("IWAD") : mapWad(iwad, "IWAD"));
    platform::Host host(drives.map());
    std::vector<std::string> loaded;
    std::string browsedWad;
    for (const QString& file : files) {
        const qsizetype bang = file.indexOf('!');
        const QString name = file.section(QRegularExpression("[:!]"), 0, 0);
        std::string bytes;
        if (bang >= 0) {
            const QString kind = file.mid(bang + 1);
            bytes = mapWad({"MAP01", "MAP02"});
            if (kind == "cut")
                bytes.resize(bytes.size() - 10); // the directory's end is gone
            else if (kind == "lies")
                bytes.replace(8, 4, std::string("\xff\xff\0\0", 4)); // past the file's end
            else
                bytes = kind.toStdString();
        } else {
            bytes = mapWad(file.section(':', 1).split(','));
        }
        drives.put("MODS/" + name.toStdString(), bytes);
        const std::string dos = "C:\\MODS\\" + name.toStdString();
        if (name == browsed)
            browsedWad = dos;
        else
            loaded.push_back(dos);
    }

    const WarpList list = warpList(id, browsedWad, loaded, "C:\\GAME", host);
    if (count < 0) {
        QVERIFY(list.entries.empty());
    } else {
        QCOMPARE(int(list.entries.size()), count);
        const QStringList all = entriesOf(list);
        qsizetype at = 0;
        for (const QString& entry : some) {
            const qsizetype found = all.indexOf(entry, at);
            QVERIFY2(found >= 0, qPrintable(entry + " not in order in:\n" + all.join('\n')));
            at = found + 1;
        }
    }
    QCOMPARE(QString::fromStdString(list.fallback), fallback);
    // The switch each text writes, and the fallback for an empty box and
    // a text that is no entry.
    for (const WarpEntry& entry : list.entries)
        QCOMPARE(warpLine(id, list, entry.text), entry.warpSwitch);
    QCOMPARE(QString::fromStdString(warpLine(id, list, "")), fallback);
    QCOMPARE(QString::fromStdString(warpLine(id, list, "not a map")), fallback);
}

void WarpListTest::freedoomNamesItsMapsAndKeptTextsStillWarp_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("iwad");
    QTest::addColumn<QStringList>("some"); // entries among the list, in order
    QTest::addColumn<QString>("kept");     // an entry of the game's own list
    QTest::addColumn<QString>("keptWarp"); // where it still warps to
    QTest::newRow("Freedoom 2") << int(GameId::Doom2) << "freedoom2.wad"
                                << QStringList{"1   Hydroelectric Plant", "4   Containment Bay",
                                               "32  Not Sure"}
                                << "4   The Focus"
                                << " -warp 4";
    QTest::newRow("Freedoom 1") << int(GameId::Doom) << "freedoom1.wad"
                                << QStringList{"E1M1    Outer Prison", "E1M4    Supply Depot"}
                                << "E1M4"
                                << " -warp 1 4";
}

void WarpListTest::freedoomNamesItsMapsAndKeptTextsStillWarp() {
    // The IWAD Debian gives names its maps in its DEHACKED lump: Warp says
    // them with no WAD loaded, and a text kept from the game's own list
    // still warps to its map; a typed text that is no entry does not.
    QFETCH(int, game);
    QFETCH(QString, iwad);
    QFETCH(QStringList, some);
    QFETCH(QString, kept);
    QFETCH(QString, keptWarp);
    const fs::path real = "/usr/share/games/doom/" + iwad.toStdString();
    if (!fs::exists(real))
        QSKIP("Debian's freedoom package is not installed");
    TestDrives drives;
    fs::create_directories(drives.driveC() / "GAME");
    fs::create_symlink(real, drives.driveC() / "GAME" / iwad.toUpper().toStdString());
    platform::Host host(drives.map());
    const GameId id = GameId(game);
    const WarpList list = warpList(id, "", {}, "C:\\GAME", host);
    QStringList texts;
    for (const WarpEntry& entry : list.entries)
        texts << QString::fromStdString(entry.text);
    qsizetype at = 0;
    for (const QString& entry : some) {
        const qsizetype found = texts.indexOf(entry, at);
        QVERIFY2(found >= 0, qPrintable(entry + " not in order in:\n" + texts.join('\n')));
        at = found + 1;
    }
    QVERIFY(!texts.contains(kept));
    QCOMPARE(QString::fromStdString(warpLine(id, list, kept.toStdString())), keptWarp);
    const std::string typed = id == GameId::Doom ? "E1M" : "4";
    QCOMPARE(warpLine(id, list, typed), list.fallback);
}

void WarpListTest::mapLumpsAreToldByTheirNames_data() {
    QTest::addColumn<QString>("lump");
    QTest::addColumn<bool>("map");
    for (const char* name : {"MAP01", "MAP99", "MAP00", "E1M1", "E9M9"})
        QTest::newRow(name) << name << true;
    for (const char* name : {"MAP1X", "MAPX1", "MAP1", "MAP001", "E1MX", "EXM1", "E1M10", "e1m1",
                             "map01", "MAQ01", "F1M1", "E1N1", "THINGS", ""})
        QTest::newRow(*name ? name : "empty") << name << false;
}

void WarpListTest::mapLumpsAreToldByTheirNames() {
    QFETCH(QString, lump);
    QFETCH(bool, map);
    QCOMPARE(platform::isMapName(lump.toStdString()), map);
}

void WarpListTest::aPatchNamesLevelsInItsStrings_data() {
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("names"); // "MAP04=Containment Bay|..."; "" for none
    QTest::newRow("a code and its colon taken off")
        << "[STRINGS]\nHUSTR_4 = MAP04: Containment Bay\nHUSTR_E1M1 = C1M1: Outer Prison\n"
        << "HUSTR_"
        << "E1M1=Outer Prison|MAP04=Containment Bay";
    QTest::newRow("a code alone names nothing") << "[STRINGS]\nPHUSTR_1 = MAP01\nPHUSTR_2 = Plain\n"
                                                << "PHUSTR_"
                                                << "MAP02=Plain";
    QTest::newRow("only the prefix asked for")
        << "[STRINGS]\nTHUSTR_1 = MAP01: System Control\nHUSTR_1 = MAP01: Entry\n"
        << "THUSTR_"
        << "MAP01=System Control";
    QTest::newRow("keys in any case, a value over lines, a later one wins")
        << "[strings]\r\nhustr_2 = MAP02: Under\\\r\n  halls\r\nHUSTR_3 = First\r\n"
           "# a comment\r\n\r\nHUSTR_3 = Second\r\n"
        << "HUSTR_"
        << "MAP02=Underhalls|MAP03=Second";
    QTest::newRow("outside [STRINGS], or after another block, nothing")
        << "HUSTR_1 = MAP01: Before\n[PARS]\npar 1 30\n[STRINGS]\nHUSTR_2 = In\nThing 1\n"
           "HUSTR_3 = After\n[CODEPTR]\nHUSTR_4 = Pointer\n"
        << "HUSTR_"
        << "MAP02=In";
    QTest::newRow("strings that are no level's")
        << "[STRINGS]\nHUSTR_0 = Zero\nHUSTR_100 = Big\nHUSTR_E0M1 = No\nHUSTR_CHATMACRO1 = Hi\n"
           "HUSTR_ = Empty\nGOTARMOR = Armor\n"
        << "HUSTR_"
        << "";
    QTest::newRow("controls never reach a title, and it is bounded")
        << "[STRINGS]\nHUSTR_5 = MAP05: Evil\x1b[2J\u202E Base\nHUSTR_6 = " + QString(100, 'x') +
               "\n"
        << "HUSTR_"
        << "MAP05=Evil[2J\u202E Base|MAP06=" + QString(64, 'x');
}

void WarpListTest::aPatchNamesLevelsInItsStrings() {
    QFETCH(QString, patch);
    QFETCH(QString, prefix);
    QFETCH(QString, names);
    QStringList got;
    for (const auto& [map, name] : dehackedMapTitles(patch.toStdString(), prefix.toStdString()))
        got << QString::fromStdString(map + "=" + name);
    QCOMPARE(got.join('|'), names);
}

void WarpListTest::udmfMapsAndTheCompatibilityLevelAreRead() {
    // A map lump followed by TEXTMAP is a UDMF map, never one of the maps;
    // a COMPLVL lump's text says the level the mod is made for.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "x.wad";
    std::ofstream(file, std::ios::binary) << wads::pwad({{"MAP01", ""},
                                                         {"TEXTMAP", "namespace = \"zdoom\";"},
                                                         {"ENDMAP", ""},
                                                         {"MAP02", ""},
                                                         {"THINGS", ""},
                                                         {"COMPLVL", " mbf21\r\n"}});
    const auto maps = platform::readWadMaps(file);
    QVERIFY(maps);
    QCOMPARE(maps->maps, std::vector<std::string>{"MAP02"});
    QCOMPARE(maps->udmfMaps, std::vector<std::string>{"MAP01"});
    QCOMPARE(maps->complevel, std::string("mbf21"));
    // Too long to be a level's name: none.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << wads::pwad({{"COMPLVL", std::string(17, 'b')}});
    QCOMPARE(platform::readWadMaps(file)->complevel, std::string());
}

void WarpListTest::aMapNeedsItsThings() {
    // MAPxx named as a map but with no THINGS after it is no map (a
    // texture named MAP01, a MAPINFO-only WAD), and a map's name is ExMy
    // with one digit each or MAPxx.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "x.wad";
    std::ofstream(file, std::ios::binary) << wads::pwad({{"MAP01", ""},
                                                         {"TEXTURE1", ""},
                                                         {"E1M1", ""},
                                                         {"THINGS", ""},
                                                         {"MAP1", ""},
                                                         {"THINGS", ""},
                                                         {"E10M1", ""},
                                                         {"THINGS", ""}});
    const auto maps = platform::readWadMaps(file);
    QVERIFY(maps);
    QCOMPARE(maps->maps, std::vector<std::string>{"E1M1"});
    QVERIFY(!platform::readWadMaps(file, 3)); // more lumps than asked to read
}

void WarpListTest::aLumpNameEndsAtItsZero() {
    // Editors leave bytes after a short name's zero: the name ends there.
    // A name of eight letters has no zero, and one that only begins with
    // THINGS is another lump.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "x.wad";
    using namespace std::string_literals;
    std::ofstream(file, std::ios::binary)
        << wads::pwad({{"MAP02\0\xAA\xBB"s, ""},
                       {"THINGS\0\x11"s, ""},
                       {"MAP03", ""},
                       {"THINGSXY", ""},
                       {"MAPINFO\0"s, "map 1 \"A\""},
                       {"UMAPINFO", "map MAP02 { levelname = \"B\" }"},
                       {"DEHACKED", ""}});
    const auto maps = platform::readWadMaps(file);
    QVERIFY(maps);
    QCOMPARE(maps->maps, std::vector<std::string>{"MAP02"});
    QCOMPARE(maps->mapinfo, std::string("map 1 \"A\""));
    QCOMPARE(maps->umapinfo, std::string("map MAP02 { levelname = \"B\" }"));
    QVERIFY(maps->hasDehacked);
}

QTEST_MAIN(WarpListTest)
#include "tst_warplist.moc"
