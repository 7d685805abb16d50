#include "plan/WarpList.h"

#include "platform/ShownText.h"

#include "mods/ExtraFiles.h"
#include "mods/MapInfo.h"
#include "plan/OptionTables.h"
#include "platform/Failure.h"
#include "platform/LaunchPlan.h"
#include "state/GameTable.h"

#include <algorithm>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Where a map is in its game's order: episode and map, or the map number.
struct MapKey {
    int episode = 0;
    int map = 0;
    bool operator<(const MapKey& other) const {
        return episode != other.episode ? episode < other.episode : map < other.map;
    }
};

// A map's place, where its lump's name follows the game's naming.
std::optional<MapKey> keyOf(const GameRow& row, const std::string& lump) {
    if (!platform::isMapName(lump))
        return std::nullopt;
    if (row.warpRule == WarpRule::EpisodeMap)
        return lump.size() == 4 ? std::optional<MapKey>({lump[1] - '0', lump[3] - '0'})
                                : std::nullopt;
    return lump.size() == 5 ? std::optional<MapKey>({0, (lump[3] - '0') * 10 + (lump[4] - '0')})
                            : std::nullopt;
}

std::string lumpOf(const GameRow& row, const MapKey& key) {
    if (row.warpRule == WarpRule::EpisodeMap)
        return "E" + std::to_string(key.episode) + "M" + std::to_string(key.map);
    return std::string("MAP") + char('0' + key.map / 10) + char('0' + key.map % 10);
}

// The game's own list as maps: each entry's map and its title, where the
// list gives one ("1   Entryway", "E1M1    The Docks").
struct SeedMap {
    std::string text;
    std::string title;
};
std::map<MapKey, SeedMap> seedMaps(const GameRow& row) {
    std::map<MapKey, SeedMap> maps;
    for (const std::string& entry : row.warps) {
        std::optional<MapKey> key;
        size_t titleAt = std::string::npos;
        if (row.warpRule == WarpRule::EpisodeMap && entry.size() >= 4) {
            key = keyOf(row, entry.substr(0, 4));
            titleAt = entry.find_first_not_of(' ', 4);
        } else if (row.warpRule == WarpRule::MapNumber) {
            const size_t digits = entry.find_first_not_of("0123456789");
            const std::string number = entry.substr(0, digits);
            if (!number.empty() && number.size() <= 2)
                key = MapKey{0, std::stoi(number)};
            titleAt = digits == std::string::npos ? digits : entry.find_first_not_of(' ', digits);
        }
        if (!key)
            continue;
        // Doom's first entry says what it does without a WAD: no title.
        const bool plain =
            row.warpRule == WarpRule::EpisodeMap && entry.size() > 4 && entry.find("    ", 4) != 4;
        maps[*key] = {entry, titleAt == std::string::npos || plain ? "" : entry.substr(titleAt)};
    }
    return maps;
}

// What a map's entry begins with: "E2M4", or a number in a field of four.
std::string idText(const GameRow& row, const MapKey& key, int warp) {
    if (row.warpRule == WarpRule::EpisodeMap)
        return lumpOf(row, key);
    std::string id = std::to_string(warp);
    id.resize(std::max<size_t>(id.size(), 4), ' ');
    return id;
}

std::string switchOf(const GameRow& row, const MapKey& key, int warp) {
    if (row.warpRule == WarpRule::EpisodeMap)
        return " -warp " + std::to_string(key.episode) + " " + std::to_string(key.map);
    return " -warp " + std::to_string(warp);
}

// A map of the launch: whose file has it (empty: the IWAD's), its title.
struct LoadedMap {
    std::string file; // its name, "BLACKTWR.WAD"
    std::string title;
    bool fromFiles = false;
    bool udmf = false; // in the UDMF text format, which no engine here plays
    std::string path;  // the DOS path of the WAD that adds it
};

std::string nameOf(const std::string& dosPath) {
    return dosPath.substr(dosPath.rfind('\\') + 1);
}

// The maps a launch will have, by their place in the game's order, with
// the titles UMAPINFO gives them, the names the loaded files' DeHackEd
// strings and the IWAD's give them, and the MAPINFO Hexen reads (the last
// loaded, whole). Titles and names by lump name.
struct LoadedMaps {
    std::map<MapKey, LoadedMap> maps;
    std::map<std::string, std::string> titles;
    std::map<std::string, std::string> filesNames;
    std::map<std::string, std::string> iwadNames;
    std::string mapinfo;
};

// The level names a DeHackEd text gives, over those given before.
void addNames(std::map<std::string, std::string>& names, const GameRow& row,
              std::string_view dehacked) {
    if (!row.levelStrings || dehacked.empty())
        return;
    for (auto& [map, name] : dehackedMapTitles(dehacked, row.levelStrings))
        names[map] = std::move(name);
}

// The IWAD's maps, or the game's list's where it cannot be read.
LoadedMaps iwadMaps(const GameRow& row, const std::map<MapKey, SeedMap>& seed,
                    const std::string& gameDir, const platform::LaunchFacts& facts) {
    LoadedMaps loaded;
    std::optional<platform::WadMaps> iwad;
    try {
        const fs::path folder = facts.hostPath(gameDir);
        if (const auto file = facts.findIwad(row.iwadNames, facts.iwadFolders(folder), nullptr))
            iwad = facts.wadMaps(*file);
    } catch (const platform::Failure&) {
        // a game not located yet: the game's own list
    }
    if (iwad && !iwad->maps.empty()) {
        for (const std::string& lump : iwad->maps)
            if (const auto key = keyOf(row, lump))
                loaded.maps[*key] = {};
        loaded.mapinfo = iwad->mapinfo;
        addNames(loaded.iwadNames, row, iwad->dehacked);
    } else {
        for (const auto& [key, entry] : seed)
            loaded.maps[key] = {};
    }
    return loaded;
}

// The maps each WAD adds or replaces, in load order: the last file wins;
// and the level names each file's DeHackEd strings give (a WAD's DEHACKED
// lumps, a patch's text), in the same order.
void addFilesMaps(LoadedMaps& loaded, const GameRow& row, const std::string& browsedWad,
                  const std::vector<std::string>& files, const platform::LaunchFacts& facts) {
    std::vector<std::string> order;
    if (!browsedWad.empty())
        order.push_back(browsedWad);
    order.insert(order.end(), files.begin(), files.end());
    for (const std::string& file : order) {
        if (isPatch(file)) {
            if (row.levelStrings)
                try {
                    addNames(loaded.filesNames, row, facts.patchText(facts.hostPath(file)));
                } catch (const platform::Failure&) {
                }
            continue;
        }
        std::optional<platform::WadMaps> contents;
        try {
            contents = facts.wadMaps(facts.hostPath(file));
        } catch (const platform::Failure&) {
        }
        if (!contents)
            continue;
        const bool inFiles = std::find(files.begin(), files.end(), file) != files.end();
        // One entry copied over each map's: a megawad replaces the maps
        // of the files before it, and a copy reuses their strings.
        LoadedMap entry{nameOf(file), {}, inFiles, false, file};
        for (const std::string& lump : contents->maps)
            if (const auto key = keyOf(row, lump))
                loaded.maps[*key] = entry;
        entry.udmf = true;
        for (const std::string& lump : contents->udmfMaps)
            if (const auto key = keyOf(row, lump))
                loaded.maps[*key] = entry;
        for (auto& [map, title] : umapinfoTitles(contents->umapinfo))
            loaded.titles[map] = title;
        if (!contents->mapinfo.empty())
            loaded.mapinfo = contents->mapinfo;
        addNames(loaded.filesNames, row, contents->dehacked);
    }
}

// A Warp entry's text: a map of the IWAD's that nothing replaces reads as
// in the game's own list; any other, its number, its title and the file
// that adds it.
std::string entryText(const GameRow& row, const std::map<MapKey, SeedMap>& seed, const MapKey& key,
                      const LoadedMap& map, int warp, const std::string& title) {
    const auto own = seed.find(key);
    if (map.file.empty() && !row.warpsByMapInfo && own != seed.end() &&
        title == own->second.title && !title.empty())
        return own->second.text;
    // A title or a file name cannot turn the rest of the entry around.
    std::string text = idText(row, key, warp);
    if (!title.empty())
        text += (row.warpRule == WarpRule::EpisodeMap ? "    " : "") +
                platform::withoutBidiControls(title);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!map.file.empty())
        text += "  (" + platform::withoutBidiControls(map.file) + ")";
    return text;
}

} // namespace

WarpList warpList(GameId game, const std::string& browsedWad, const std::vector<std::string>& files,
                  const std::string& gameDir, const platform::LaunchFacts& facts) {
    const GameRow& row = gameRow(game);
    WarpList list;
    list.fallback = row.warpFallback;
    const std::vector<std::string> wads = wadsLoaded(browsedWad, files);
    const bool patches = std::any_of(files.begin(), files.end(),
                                     [](const std::string& file) { return isPatch(file); });
    if (wads.empty() && (!row.levelStrings))
        return list;

    // The IWAD's maps, or the game's list's where it cannot be read.
    const std::map<MapKey, SeedMap> seed = seedMaps(row);
    LoadedMaps loaded = iwadMaps(row, seed, gameDir, facts);
    addFilesMaps(loaded, row, browsedWad, files, facts);
    // With no WAD loaded and no level named otherwise, the game's own list.
    if (wads.empty() && loaded.iwadNames.empty() && (!patches || loaded.filesNames.empty()))
        return list;
    const std::map<MapKey, LoadedMap>& maps = loaded.maps;
    const std::map<std::string, std::string>& titles = loaded.titles;
    const std::string& mapinfo = loaded.mapinfo;

    // Hexen warps by MAPINFO's number, in that number's order.
    const bool byMapInfo = row.warpsByMapInfo;
    std::map<int, HexenMap> hexen;
    if (byMapInfo)
        for (const HexenMap& entry : hexenMapInfo(mapinfo))
            hexen[entry.map] = entry;
    std::vector<std::pair<int, WarpEntry>> ordered;
    int position = 0;
    for (const auto& [key, map] : maps) {
        int warp = key.map;
        // UMAPINFO's title, else a name the loaded files' strings give,
        // else, for the IWAD's own map, the IWAD's name for it, else the
        // game's list's.
        const std::string lump = lumpOf(row, key);
        std::string title = map.file.empty() && seed.count(key) ? seed.at(key).title : "";
        if (const auto own = loaded.iwadNames.find(lump);
            map.file.empty() && own != loaded.iwadNames.end())
            title = own->second;
        if (const auto named = loaded.filesNames.find(lump); named != loaded.filesNames.end())
            title = named->second;
        if (const auto umapinfo = titles.find(lump); umapinfo != titles.end())
            title = umapinfo->second;
        if (byMapInfo) {
            const auto info = hexen.find(key.map);
            if (info == hexen.end() || info->second.warp == 0)
                continue; // no warp number: -warp cannot reach it
            warp = info->second.warp;
            title = info->second.title;
        }
        WarpEntry entry;
        entry.lump = lump;
        entry.file = map.path;
        if (map.udmf) {
            // Listed, so that the player sees the mod's every map, and
            // never warped to.
            entry.text = lump + udmfMark;
            entry.playable = false;
            ordered.emplace_back(byMapInfo ? warp : position++, std::move(entry));
            continue;
        }
        entry.text = entryText(row, seed, key, map, warp, title);
        entry.title = title;
        entry.warpSwitch = switchOf(row, key, warp);
        entry.fromFiles = map.fromFiles;
        ordered.emplace_back(byMapInfo ? warp : position++, std::move(entry));
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, entry] : ordered)
        list.entries.push_back(std::move(entry));
    for (const WarpEntry& entry : list.entries)
        if (entry.fromFiles && entry.playable) {
            list.fallback = entry.warpSwitch;
            break;
        }
    return list;
}

std::string warpLine(GameId game, const WarpList& list, std::string_view text) {
    if (list.entries.empty())
        return WarpArg(game, text);
    for (const WarpEntry& entry : list.entries)
        if (entry.text == text)
            return entry.warpSwitch;
    // An entry of the game's own list (kept in a preset or the last launch
    // before the titles changed: "4   The Focus") names its map: the
    // list's entry for that map.
    const std::vector<std::string>& ownList = gameRow(game).warps;
    if (std::find(ownList.begin(), ownList.end(), text) != ownList.end()) {
        const std::string own = WarpArg(game, text);
        for (const WarpEntry& entry : list.entries)
            if (entry.warpSwitch == own)
                return own;
    }
    return list.fallback;
}
