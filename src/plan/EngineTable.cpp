#include "plan/EngineTable.h"

#include "mods/ExtraFiles.h"

#include <array>
#include <vector>

namespace {

using Writes = platform::LevelStatsWriting;

// Chocolate Doom's and Crispy Doom's -gameversion, of the versions they
// emulate those a player of Doom and Doom II has.
constexpr CompatLevel gameVersions[] = {{"1.9", "Doom 1.9"},
                                        {"ultimate", "The Ultimate Doom"},
                                        {"final", "Final Doom"},
                                        {"final2", "Final Doom (its later version)"}};
// Woof!'s -complevel takes these names and no other.
constexpr CompatLevel woofLevels[] = {{"vanilla", "Vanilla (Doom 1.9)", "vanilla"},
                                      {"boom", "Boom", "boom"},
                                      {"mbf", "MBF", "mbf"},
                                      {"mbf21", "MBF21", "mbf21"}};
// DSDA-Doom's -complevel takes numbers only; a mod's "vanilla" is 2, the
// level of Doom II 1.9 and of Doom 1.9 both.
constexpr CompatLevel dsdaLevels[] = {
    {"2", "Doom II 1.9", "vanilla"}, {"3", "Ultimate Doom"}, {"4", "Final Doom"},
    {"9", "Boom", "boom"},           {"11", "MBF", "mbf"},   {"21", "MBF21", "mbf21"}};

constexpr EngineFamily dosGame{
    .name = "a DOS game",
    .programs = {},
    .debianPackage = nullptr,
    .givesItsOwnIwad = false,
    // A DeHackEd patch rewrites the DOS program itself; the game takes none.
    .takesPatches = false,
    .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
    .readsUmapinfo = false,
    .readsComplevel = false,
    .maxWads = maxDosFiles,
    .mergesSpritesAndFlats = false,
    .playsOverNetwork = true,
    .loadsSavedGames = true,
    .savesIn = SavePlace::GameFolder,
    .dataName = nullptr,
    .saveName = nullptr,
    .saveSlots = {6, 6, 6, 6},
    .saveFormat = {},
    .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
    .pistolStartSwitch = {nullptr, nullptr, nullptr, nullptr},
    .pistolStartStopsRecording = false,
    .pistolStartStopsPlayback = false,
    .pistolStartStopsNetwork = false,
    .levelStats = {Writes::None, Writes::None, Writes::None, Writes::None},
    .warpsDuringPlayback = true,
    // DOSBox's serial port listens, not the game.
    .portTaken = nullptr,
    .compatSwitch = nullptr,
    .compatLevels = {},
    // A DOS game keeps its saves and settings in its folder.
    .saveFolderSwitch = nullptr,
    .configSwitch = nullptr,
    .configName = nullptr,
    .extraConfigSwitch = nullptr,
    .configHome = nullptr,
};

constexpr std::array<EngineFamily, 6> nativeFamilies = {{
    {.name = "Chocolate Doom",
     .programs = {"chocolate-doom", "chocolate-heretic", "chocolate-hexen"},
     .debianPackage = "chocolate-doom",
     .givesItsOwnIwad = false,
     .takesPatches = true,
     .dehLumpSwitch = {"-dehlump", "-dehlump", nullptr, nullptr},
     .readsUmapinfo = false,
     .readsComplevel = false,
     .maxWads = 0,
     .mergesSpritesAndFlats = true,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .savesIn = SavePlace::DataFolderByIwad,
     .dataName = "chocolate-doom",
     .saveName = nullptr,
     .saveSlots = {6, 6, 6, 6},
     .saveFormat = {},
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartSwitch = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartStopsRecording = false,
     .pistolStartStopsPlayback = false,
     .pistolStartStopsNetwork = false,
     .levelStats = {Writes::StatDump, Writes::StatDump, Writes::None, Writes::None},
     .warpsDuringPlayback = false,
     // "NET_SDL_InitServer: Unable to bind to port 2342", then its error window.
     .portTaken = "Unable to bind to port",
     .compatSwitch = "-gameversion",
     .compatLevels = gameVersions,
     .saveFolderSwitch = "-savedir",
     .configSwitch = "-config",
     .configName = nullptr,
     .extraConfigSwitch = "-extraconfig",
     .configHome = nullptr},
    {.name = "Crispy Doom",
     .programs = {"crispy-doom", "crispy-heretic", "crispy-hexen"},
     .debianPackage = "crispy-doom",
     .givesItsOwnIwad = false,
     .takesPatches = true,
     .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
     .readsUmapinfo = false,
     .readsComplevel = false,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .savesIn = SavePlace::DataFolderByIwad,
     .dataName = "crispy-doom",
     .saveName = nullptr,
     // Crispy Doom's menu has eight slots; Heretic and Hexen keep six (in
     // Hexen a seventh file is the game in play).
     .saveSlots = {8, 8, 6, 6},
     .saveFormat = {},
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartSwitch = {"-pistolstart", "-pistolstart", nullptr, nullptr},
     .pistolStartStopsRecording = true,
     .pistolStartStopsPlayback = false,
     .pistolStartStopsNetwork = true,
     .levelStats = {Writes::LevelStat, Writes::LevelStat, Writes::LevelStat, Writes::None},
     .warpsDuringPlayback = false,
     .portTaken = "Unable to bind to port",
     .compatSwitch = "-gameversion",
     .compatLevels = gameVersions,
     .saveFolderSwitch = "-savedir",
     .configSwitch = "-config",
     .configName = nullptr,
     .extraConfigSwitch = "-extraconfig",
     .configHome = nullptr},
    {.name = "Woof!",
     .programs = {"woof"},
     .debianPackage = "woof-doom",
     .givesItsOwnIwad = false,
     .takesPatches = true,
     .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
     .readsUmapinfo = true,
     .readsComplevel = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     // Woof! 10.5.1 keeps the saves of every IWAD in one folder: each save
     // names the IWAD it was made with. Eight slots to a page.
     .savesIn = SavePlace::DataFolder,
     .dataName = "woof",
     .saveName = "woofsavN.dsg",
     .saveSlots = {8, 8, 0, 0},
     // Its own format: "Woof 6.0.0", two bytes, the level, then a checksum
     // and the WADs it was saved with.
     .saveFormat = {"Woof ", 2, 8, true},
     .recordComplevel = {"vanilla", "vanilla", nullptr, nullptr},
     .pistolStartSwitch = {"-pistolstart", "-pistolstart", nullptr, nullptr},
     .pistolStartStopsRecording = false,
     .pistolStartStopsPlayback = false,
     .pistolStartStopsNetwork = false,
     .levelStats = {Writes::LevelStat, Writes::LevelStat, Writes::None, Writes::None},
     .warpsDuringPlayback = false,
     .portTaken = "Unable to bind to port",
     .compatSwitch = "-complevel",
     .compatLevels = woofLevels,
     .saveFolderSwitch = "-save",
     .configSwitch = "-config",
     .configName = "woof.cfg",
     .extraConfigSwitch = nullptr,
     .configHome = nullptr},
    {.name = "DSDA-Doom",
     // dsda-heretic and dsda-hexen are links to dsda-doom.
     .programs = {"dsda-doom", "dsda-heretic", "dsda-hexen"},
     .debianPackage = "dsda-doom",
     .givesItsOwnIwad = false,
     .takesPatches = true,
     .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
     .readsUmapinfo = true,
     .readsComplevel = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = false,
     .loadsSavedGames = false,
     .savesIn = SavePlace::DataFolder,
     .dataName = nullptr,
     .saveName = nullptr,
     .saveSlots = {0, 0, 0, 0},
     .saveFormat = {},
     .recordComplevel = {"3", "2", nullptr, nullptr},
     .pistolStartSwitch = {"-pistolstart", "-pistolstart", "-pistolstart", "-pistolstart"},
     .pistolStartStopsRecording = true,
     .pistolStartStopsPlayback = true,
     .pistolStartStopsNetwork = false,
     .levelStats = {Writes::LevelStat, Writes::LevelStat, Writes::LevelStat, Writes::LevelStat},
     .warpsDuringPlayback = false,
     .portTaken = nullptr,
     .compatSwitch = "-complevel",
     .compatLevels = dsdaLevels,
     // It keeps saves per list of WADs, and passes over -save while it does.
     .saveFolderSwitch = nullptr,
     .configSwitch = "-config",
     .configName = "dsda-doom.cfg",
     .extraConfigSwitch = nullptr,
     .configHome = ".dsda-doom"},
    // Debian's freedoom package starts the engine the system prefers
    // (~/.doomport, else the first of a list) with -iwad freedoom2.wad
    // itself; what else it is given is passed on.
    {.name = "a script that picks its IWAD itself",
     .programs = {"freedoom1", "freedoom2", "freedm"},
     .debianPackage = nullptr,
     .givesItsOwnIwad = true,
     .takesPatches = true,
     .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
     .readsUmapinfo = false,
     .readsComplevel = false,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .savesIn = SavePlace::DataFolder,
     .dataName = nullptr,
     .saveName = nullptr,
     .saveSlots = {0, 0, 0, 0},
     .saveFormat = {},
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartSwitch = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartStopsRecording = false,
     .pistolStartStopsPlayback = false,
     .pistolStartStopsNetwork = false,
     .levelStats = {Writes::None, Writes::None, Writes::None, Writes::None},
     .warpsDuringPlayback = false,
     .portTaken = nullptr,
     .compatSwitch = nullptr,
     .compatLevels = {},
     .saveFolderSwitch = nullptr,
     .configSwitch = nullptr,
     .configName = nullptr,
     .extraConfigSwitch = nullptr,
     .configHome = nullptr},
    // Anything else: an engine that does what the original games do.
    {.name = "a native engine",
     .programs = {},
     .debianPackage = nullptr,
     .givesItsOwnIwad = false,
     .takesPatches = true,
     .dehLumpSwitch = {nullptr, nullptr, nullptr, nullptr},
     .readsUmapinfo = false,
     .readsComplevel = false,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     // Where an unknown engine keeps its saves is not known.
     .savesIn = SavePlace::DataFolder,
     .dataName = nullptr,
     .saveName = nullptr,
     .saveSlots = {0, 0, 0, 0},
     .saveFormat = {},
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartSwitch = {nullptr, nullptr, nullptr, nullptr},
     .pistolStartStopsRecording = false,
     .pistolStartStopsPlayback = false,
     .pistolStartStopsNetwork = false,
     .levelStats = {Writes::None, Writes::None, Writes::None, Writes::None},
     .warpsDuringPlayback = false,
     .portTaken = nullptr,
     .compatSwitch = nullptr,
     .compatLevels = {},
     .saveFolderSwitch = nullptr,
     // The original games' -config, whose own file is not known.
     .configSwitch = "-config",
     .configName = nullptr,
     .extraConfigSwitch = nullptr,
     .configHome = nullptr},
}};
static_assert(nativeFamilies.back().programs[0] == nullptr, "the last family takes any name");

} // namespace

const EngineFamily& engineFamily(const platform::ProgramFacts& program,
                                 const std::string& playedAs) {
    if (program.kind == platform::ProgramKind::Dos)
        return dosGame;
    return familyOfProgram(program.host.filename().string(), playedAs);
}

namespace {

const EngineFamily* familyNamed(const std::string& name) {
    for (const EngineFamily& family : nativeFamilies)
        for (const char* program : family.programs)
            if (program && name == program)
                return &family;
    return nullptr;
}

} // namespace

const EngineFamily& familyOfProgram(const std::string& name, const std::string& playedAs) {
    if (const EngineFamily* known = familyNamed(name))
        return *known;
    if (const EngineFamily* picked = familyNamed(playedAs);
        picked && familyWord(*picked) == playedAs)
        return *picked;
    return nativeFamilies.back();
}

bool isKnownProgram(const std::string& programName) {
    return familyNamed(programName) != nullptr;
}

std::span<const EngineFamily> nativeEngineFamilies() {
    return nativeFamilies;
}

std::string familyWord(const EngineFamily& family) {
    return family.programs[0] ? family.programs[0] : "";
}

std::string enginePackages() {
    std::vector<std::string> packages;
    for (const EngineFamily& family : nativeFamilies)
        if (family.debianPackage)
            packages.emplace_back(family.debianPackage);
    std::string text;
    for (size_t i = 0; i < packages.size(); ++i)
        text += (i == 0 ? "" : i + 1 == packages.size() ? " and " : ", ") + packages[i];
    return text;
}

std::string enginesThatPlayOverNetwork() {
    return enginesThat(&EngineFamily::playsOverNetwork);
}

std::string enginesThat(bool EngineFamily::*can) {
    return enginesWhere([can](const EngineFamily& family) { return !can || family.*can; });
}

std::string enginesWhere(const std::function<bool(const EngineFamily&)>& can) {
    std::vector<std::string> names;
    for (const EngineFamily& family : nativeFamilies)
        if (family.programs[0] && !family.givesItsOwnIwad && can(family))
            names.emplace_back(family.name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}
