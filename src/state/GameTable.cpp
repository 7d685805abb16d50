#include "state/GameTable.h"

#include <array>
#include <cassert>
#include <type_traits>

// Every game has its row, in the order of GameId.
static_assert(indexOf(AllGames.back()) + 1 == GameCount);

namespace {

std::vector<std::string> episodes(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int e : numbers)
        for (int m = 1; m <= 9; ++m)
            out.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
    return out;
}

std::vector<std::string> doomWarps() {
    std::vector<std::string> out = episodes({1, 2, 3, 4});
    out.front() = "E1M1 or if using a Wad";
    return out;
}

std::vector<std::string> doom2Warps() {
    static const char* const names[] = {
        "Entryway",          "Underhalls",          "The Gauntlet",          "The Focus",
        "The Waste Tunnels", "The Crusher",         "Dead Simple",           "Tricks and Traps",
        "The Pit",           "Refueling Base",      "Circle of Destruction", "The Factory",
        "Downtown",          "The Inmost Dens",     "Industrial Zone",       "Suburbs",
        "Tenements",         "The Courtyard",       "The Citadel",           "Gotcha!",
        "Nirvana",           "The Catacombs",       "Barrels O' Fun",        "The Chasm",
        "Bloodfalls",        "The Abandoned Mines", "Monster Condo",         "The Spirit World",
        "The Living End",    "Icon of Sin",         "Wolfenstein",           "Grosse"};
    std::vector<std::string> out;
    int map = 1;
    for (const char* name : names) {
        std::string number = std::to_string(map++);
        number.resize(4, ' ');
        out.push_back(number + name);
    }
    return out;
}

std::vector<std::string> hereticWarps() {
    static const char* const e1[] = {"The Docks",       "The Dungeons", "The Gatehouse",
                                     "The Guard Tower", "The Citadel",  "The Cathedral",
                                     "The Crypts",      "Hell's Maw",   "The Graveyard"};
    static const char* const e4[] = {"Catafalogue",
                                     "Blockhouse",
                                     "Ambulatory",
                                     "Sepulcher",
                                     "Great Stair",
                                     "Halls of the Apostate",
                                     "Ramparts of Perdition",
                                     "Shattered Bridge",
                                     "Maulsoleum"};
    static const char* const e5[] = {
        "Ochre Cliffs",     "Rapids",    "Quay",         "Courtyard",
        "Hydrator",         "Colonnade", "Foetid Manse", "Field of Judgement",
        "Skein of D'sparil"};
    auto named = [](int episode, const char* const* names) {
        std::vector<std::string> out;
        for (int m = 1; m <= 9; ++m)
            out.push_back("E" + std::to_string(episode) + "M" + std::to_string(m) + "    " +
                          names[m - 1]);
        return out;
    };
    std::vector<std::string> out = named(1, e1);
    for (auto& bare : episodes({2, 3}))
        out.push_back(bare);
    for (auto& level : named(4, e4))
        out.push_back(level);
    for (auto& level : named(5, e5))
        out.push_back(level);
    return out;
}

std::vector<std::string> hexenWarps() {
    std::vector<std::string> out;
    for (int map = 1; map <= 31; ++map)
        out.push_back(std::to_string(map));
    return out;
}

const std::vector<std::string> doomSkills = {"I'm too young to die", "Hey, not too rough",
                                             "Hurt me plenty", "Ultra-Violence", "Nightmare"};
const std::vector<std::string> hereticSkills = {"Thou needeth a wet-nurse", "Yellowbellies-r-us",
                                                "Bringest them oneth", "Thou art a smite-meister",
                                                "Black plague possesses thee"};

const GameRow* rows() {
    static const GameRow all[] = {
        {.game = GameId::Doom,
         .name = "Doom",
         .word = "doom",
         .menuName = "Doom",
         .menuCaption = "&Doom",
         .menuKey = Qt::Key_F1,
         .dialogName = "mnuDoom",
         .caption = "Doom",
         .launchCaption = "Launch !!!",
         .turboBoxName = "Combo7",
         .warpRule = WarpRule::EpisodeMap,
         .warpFallback = "",
         .warpsByMapInfo = false,
         .levelStrings = "HUSTR_",
         .titleLump = "TITLEPIC",
         .rawTitle = false,
         .hasCompatLevels = true,
         .skills = doomSkills,
         .warps = doomWarps(),
         .setupButtonName = "Command1",
         .setupCaption = "Doom",
         .setupRow = 3,
         .setupColumn = 0,
         .locateName = "mnuFind",
         .locateCaption = "Find Location - Doom",
         .defaultExePath = "C:\\doom\\doom.exe",
         .defaultDirPath = "C:\\doom",
         .iwadNames = {"DOOM.WAD", "DOOM1.WAD", "FREEDOOM1.WAD"},
         .glowColour = 0xc83c0a,
         .boltColour = 0xffc828,
         .pictureTitle = "DOOM",
         .dosSaveName = "DOOMSAVN.DSG",
         .demoVersioned = true,
         .demoPlayerBytes = 1,
         .demoPlayerSlots = 4,
         .configName = "default.cfg",
         .modLump = nullptr,
         .toldByNumberedMaps = false,
         .altDeath = true,
         .playerClasses = {},
         .engines = {"crispy-doom", "woof", "chocolate-doom", "dsda-doom"}},
        {.game = GameId::Doom2,
         .name = "Doom II",
         .word = "doom2",
         .menuName = "Doom2",
         .menuCaption = "Doom&2",
         .menuKey = Qt::Key_F2,
         .dialogName = "mnuDoom2",
         .caption = "Doom2",
         .launchCaption = "Launch !!!",
         .turboBoxName = "Combo5",
         .warpRule = WarpRule::MapNumber,
         .warpFallback = " -warp 1",
         .warpsByMapInfo = false,
         .levelStrings = "HUSTR_",
         .titleLump = "TITLEPIC",
         .rawTitle = false,
         .hasCompatLevels = true,
         .skills = doomSkills,
         .warps = doom2Warps(),
         .setupButtonName = "Command2",
         .setupCaption = "DoomII",
         .setupRow = 3,
         .setupColumn = 1,
         .locateName = "mnuFind2",
         .locateCaption = "Find Location - Doom2",
         .defaultExePath = "C:\\doom2\\doom2.exe",
         .defaultDirPath = "C:\\doom2",
         .iwadNames = {"DOOM2.WAD", "FREEDOOM2.WAD"},
         .glowColour = 0x960a0a,
         .boltColour = 0xff7828,
         .pictureTitle = "DOOM II",
         .dosSaveName = "DOOMSAVN.DSG",
         .demoVersioned = true,
         .demoPlayerBytes = 1,
         .demoPlayerSlots = 4,
         .configName = "default.cfg",
         .modLump = nullptr,
         .toldByNumberedMaps = true,
         .altDeath = true,
         .playerClasses = {},
         .engines = {"crispy-doom", "woof", "chocolate-doom", "dsda-doom"}},
        {.game = GameId::Heretic,
         .name = "Heretic",
         .word = "heretic",
         .menuName = "Heretic",
         .menuCaption = "&Heretic",
         .menuKey = Qt::Key_F3,
         .dialogName = "mnuHeretic",
         .caption = "Heretic",
         .launchCaption = "Charge !!!",
         .turboBoxName = "Combo7",
         .warpRule = WarpRule::EpisodeMap,
         .warpFallback = " -warp 1 1",
         .warpsByMapInfo = false,
         .levelStrings = nullptr,
         .titleLump = "TITLE",
         .rawTitle = true,
         .hasCompatLevels = false,
         .skills = hereticSkills,
         .warps = hereticWarps(),
         .setupButtonName = "Command3",
         .setupCaption = "Heretic",
         .setupRow = 4,
         .setupColumn = 0,
         .locateName = "mnuFind3",
         .locateCaption = "Find Location - Heretic",
         .defaultExePath = "C:\\heretic\\heretic.exe",
         .defaultDirPath = "C:\\heretic",
         .iwadNames = {"HERETIC.WAD", "HERETIC1.WAD"},
         .glowColour = 0x1e7828,
         .boltColour = 0xc8ff78,
         .pictureTitle = "HERETIC",
         .dosSaveName = "HTICSAVN.HSG",
         .demoVersioned = false,
         .demoPlayerBytes = 1,
         .demoPlayerSlots = 4,
         .configName = "heretic.cfg",
         .modLump = nullptr,
         .toldByNumberedMaps = false,
         .altDeath = false,
         .playerClasses = {},
         .engines = {"crispy-heretic", "chocolate-heretic"}},
        {.game = GameId::Hexen,
         .name = "Hexen",
         .word = "hexen",
         .menuName = "Hexen",
         .menuCaption = "He&xen",
         .menuKey = Qt::Key_F4,
         .dialogName = "mnuHexen",
         .caption = "Hexen",
         .launchCaption = "Charge !!!",
         .turboBoxName = "Combo7",
         .warpRule = WarpRule::MapNumber,
         .warpFallback = " -warp 1",
         .warpsByMapInfo = true,
         .levelStrings = nullptr,
         .titleLump = "TITLE",
         .rawTitle = true,
         .hasCompatLevels = false,
         .skills = doomSkills,
         .warps = hexenWarps(),
         .setupButtonName = "Command4",
         .setupCaption = "Hexen",
         .setupRow = 4,
         .setupColumn = 1,
         .locateName = "mnuFind4",
         .locateCaption = "Find Location - Hexen",
         .defaultExePath = "C:\\hexen\\hexen.exe",
         .defaultDirPath = "C:\\hexen",
         .iwadNames = {"HEXEN.WAD"},
         .glowColour = 0x3c2896,
         .boltColour = 0xa0c8ff,
         .pictureTitle = "HEXEN",
         .dosSaveName = "HEXNDATA\\HEXN.HXS",
         .demoVersioned = false,
         .demoPlayerBytes = 2,
         .demoPlayerSlots = 8,
         .configName = "hexen.cfg",
         .modLump = "BEHAVIOR",
         .toldByNumberedMaps = false,
         .altDeath = false,
         .playerClasses = {"Fighter", "Cleric", "Mage"},
         .engines = {"crispy-hexen", "chocolate-hexen"}},
    };
    static_assert(std::extent_v<decltype(all)> == GameCount, "a row for every game");
    return all;
}

} // namespace

const GameRow& gameRow(GameId game) {
    const GameRow& row = rows()[indexOf(game)];
    assert(row.game == game && "the rows are in the order of GameId");
    return row;
}

std::vector<std::string> gameWords() {
    std::vector<std::string> words;
    for (const GameId game : AllGames)
        words.emplace_back(gameRow(game).word);
    return words;
}
