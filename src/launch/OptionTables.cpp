/*
 * Holds the entries of the launch dialogs' lists and turns the text of a box into a command-line
 * switch. Each game is a row of one table, built at the first call and kept for the whole run, so
 * references to it stay valid. The switch functions look the text up among the same entries the
 * lists show, and the position found decides: changing the order or spelling of an entry can
 * change the switch it gives. Each switch begins with a space, so that they can be joined end to
 * end.
 */
#include "launch/OptionTables.h"

#include <algorithm>
#include <array>

namespace {

// Gives nine maps an episode, in order: {2, 3} makes E2M1 to E2M9, then E3M1 to E3M9. WarpArg
// reads the digits at positions 1 and 3, so both numbers have to stay single digits.
std::vector<std::string> episodes(std::initializer_list<int> numbers) {
    std::vector<std::string> out;
    for (int e : numbers)
        for (int m = 1; m <= 9; ++m)
            out.push_back("E" + std::to_string(e) + "M" + std::to_string(m));
    return out;
}

std::vector<std::string> doomWarps() {
    std::vector<std::string> out = episodes({1, 2, 3, 4});
    // The first entry can be a sentence because WarpArg never takes it apart: position 0 gives the
    // row's warpFallback, which for Doom is empty, so no -warp is sent and a WAD may start where
    // it likes.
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
        // Pads the number to four characters so that the names line up: "2   Underhalls", "17
        // Tenements". WarpArg cuts at the first space, so at least one has to stay between number
        // and name.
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
    // Reads exactly nine names, so an array passed here must hold that many. Four spaces part
    // level and name, as in "E4M7    Ramparts of Perdition".
    auto named = [](int episode, const char* const* names) {
        std::vector<std::string> out;
        for (int m = 1; m <= 9; ++m)
            out.push_back("E" + std::to_string(episode) + "M" + std::to_string(m) + "    " +
                          names[m - 1]);
        return out;
    };
    std::vector<std::string> out = named(1, e1);
    // Episodes 2 and 3 are listed by number only; they go between 1 and 4 to keep the list in
    // episode order.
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
    // Bare numbers without a name: WarpArg finds no space in them and takes the whole entry.
    for (int map = 1; map <= 31; ++map)
        out.push_back(std::to_string(map));
    return out;
}

// SkillArg goes by position, so a list of skills runs from the easiest to the hardest, five
// entries long.
const std::vector<std::string> doomSkills = {"I'm too young to die", "Hey, not too rough",
                                             "Hurt me plenty", "Ultra-Violence", "Nightmare"};
const std::vector<std::string> hereticSkills = {"Thou needeth a wet-nurse", "Yellowbellies-r-us",
                                                "Bringest them oneth", "Thou art a smite-meister",
                                                "Black plague possesses thee"};

// optionTable picks a row by indexOf(game), not by the GameId in it, so the rows must stand in the
// order indexOf counts the games.
const std::array<LaunchOptionTable, 4>& tables() {
    static const std::array<LaunchOptionTable, 4> rows = {{
        {GameId::Doom,
         "Doom",
         "doom",
         "mnuDoom",
         "Doom",
         "Launch !!!",
         "Combo7",
         WarpRule::EpisodeMap,
         "",
         doomSkills,
         doomWarps(),
         {"DOOM.WAD", "DOOM1.WAD", "FREEDOOM1.WAD"}},
        {GameId::Doom2,
         "Doom II",
         "doom2",
         "mnuDoom2",
         "Doom2",
         "Launch !!!",
         "Combo5",
         WarpRule::MapNumber,
         " -warp 1",
         doomSkills,
         doom2Warps(),
         {"DOOM2.WAD", "FREEDOOM2.WAD"}},
        {GameId::Heretic,
         "Heretic",
         "heretic",
         "mnuHeretic",
         "Heretic",
         "Charge !!!",
         "Combo7",
         WarpRule::EpisodeMap,
         " -warp 1 1",
         hereticSkills,
         hereticWarps(),
         {"HERETIC.WAD", "HERETIC1.WAD"}},
        {GameId::Hexen,
         "Hexen",
         "hexen",
         "mnuHexen",
         "Hexen",
         "Charge !!!",
         "Combo7",
         WarpRule::MapNumber,
         " -warp 1",
         doomSkills,
         hexenWarps(),
         {"HEXEN.WAD"}},
    }};
    return rows;
}

// The position of text among entries, or -1.
int indexIn(const std::vector<std::string>& entries, std::string_view text) {
    const auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? -1 : int(it - entries.begin());
}

} // namespace

const LaunchOptionTable& optionTable(GameId game) {
    return tables()[indexOf(game)];
}

const std::vector<std::string>& gameTypeEntries() {
    static const std::vector<std::string> entries = {"Normal", "Modem", "Serial Link"};
    return entries;
}

const std::vector<std::string>& onOffEntries() {
    static const std::vector<std::string> entries = {"ON", "OFF"};
    return entries;
}

const std::vector<std::string>& turboEntries() {
    static const std::vector<std::string> entries = {"50",  "75",  "100", "125", "150",
                                                     "175", "200", "225", "250"};
    return entries;
}

// Position 0 and text that is no entry, -1, both take the fallback. In Heretic "E4M7    Ramparts
// of Perdition" gives " -warp 4 7", from characters 1 and 3; in Doom II "17  Tenements" gives "
// -warp 17". A typed "17" is no entry there and gets " -warp 1".
std::string WarpArg(GameId game, std::string_view text) {
    const LaunchOptionTable& table = optionTable(game);
    const int index = indexIn(table.warps, text);
    if (index <= 0)
        return table.warpFallback;
    const std::string& entry = table.warps[size_t(index)];
    if (table.warpRule == WarpRule::EpisodeMap)
        return std::string(" -warp ") + entry[1] + " " + entry[3];
    return " -warp " + entry.substr(0, entry.find(' '));
}

std::string SkillArg(GameId game, std::string_view text) {
    switch (indexIn(optionTable(game).skills, text)) {
    case 0:
        return " -skill 1";
    case 2:
        return " -skill 3";
    case 3:
        return " -skill 4";
    case 4:
        return " -skill 5";
    // Takes the second entry, position 1, together with an empty box and any unknown text.
    default:
        return " -skill 2";
    }
}

std::optional<std::string> FastArg(std::string_view text) {
    if (text == "ON")
        return " -Fast";
    return std::nullopt;
}

std::optional<std::string> TurboArg(std::string_view text) {
    // 100 is in the list but gives no switch, being the normal speed. A typed 120 gives none
    // either, as it is not an entry, while 150 gives " -turbo 150".
    if (indexIn(turboEntries(), text) < 0 || text == "100")
        return std::nullopt;
    return " -turbo " + std::string(text);
}

std::optional<std::string> MonstersArg(std::string_view text) {
    // The other way round from FastArg: here OFF gives the switch, while ON, an empty box and any
    // other text leave the monsters in.
    if (text == "OFF")
        return " -nomonsters";
    return std::nullopt;
}
