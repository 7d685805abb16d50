#include "plan/LaunchPlanner.h"

#include "mods/ExtraFiles.h"
#include "plan/EngineTable.h"
#include "plan/LaunchRefusals.h"
#include "plan/MoreSwitches.h"
#include "plan/NetworkChoices.h"
#include "plan/OptionTables.h"
#include "plan/PlayRules.h"
#include "plan/PresetSlug.h"
#include "plan/ResponseFile.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "state/GameTable.h"
#include "state/LocationFile.h"

#include <algorithm>
#include <cstring>

namespace {

using platform::NetworkGame;

// The compatibility level the engine is given, as an argument: the one
// picked in Extras, where the engine plays the game at it, or the one a
// recording needs, or at the engine's default the one the mod's COMPLVL
// lump asks for. A level the engine would stop on is never given.
std::vector<std::string> compatibilityArguments(GameId game, const LaunchChoices& choices,
                                                const EngineFamily& family,
                                                const CompatLevel* modLevel) {
    const GameRow& row = gameRow(game);
    const char* recording =
        choices.extras.Demo == DemoUse::Record ? family.recordComplevel[game] : nullptr;
    const std::string& level = choices.extras.Compatibility;
    if (level.empty()) {
        if (recording)
            return {family.compatSwitch, recording};
        if (modLevel)
            return {family.compatSwitch, modLevel->value};
        return {};
    }
    const auto known =
        std::find_if(family.compatLevels.begin(), family.compatLevels.end(),
                     [&](const CompatLevel& compat) { return level == compat.value; });
    if (!row.hasCompatLevels || !family.compatSwitch || known == family.compatLevels.end()) {
        std::string levels;
        if (row.hasCompatLevels)
            for (const CompatLevel& compat : family.compatLevels)
                levels += std::string(levels.empty() ? "" : ", ") + compat.value + " (" +
                          compat.words + ")";
        throw platform::Failure(
            "Compatibility \"" + platform::Failure::printable(level) + "\" is no level " +
            family.name + " plays " + row.name + " at" +
            (levels.empty() ? std::string(": it has none") : ": it takes " + levels) +
            ". Pick \"Engine's default\" or one of its levels in Extras. Nothing was started.");
    }
    if (recording && level != recording)
        throw platform::Failure(std::string(family.name) +
                                " records a demo that every engine plays back only at "
                                "compatibility " +
                                recording + ", and Compatibility is " + level + " (" +
                                known->words + "). Pick " + recording +
                                " or \"Engine's default\" in Extras to "
                                "record, or \"None\" as Demo. Nothing was started.");
    return {family.compatSwitch, level};
}

// Pistol Start's switch, where the engine has one for the game; a launch
// that ticks it for an engine without it, or with what the engine stops
// on beside it (a demo, a network game), is refused naming the rows.
std::vector<std::string> pistolStartArguments(GameId game, const LaunchChoices& choices,
                                              const EngineFamily& family, bool network) {
    if (!choices.extras.PistolStart)
        return {};
    const char* pistol = family.pistolStartSwitch[game];
    if (!pistol)
        throw platform::Failure(std::string("Pistol Start is ticked in Extras, and ") +
                                family.name + " has no pistol start for " + gameRow(game).name +
                                ". Untick it, or pick an engine that has one (" +
                                enginesWhere([game](const EngineFamily& engine) {
                                    return engine.pistolStartSwitch[game] != nullptr;
                                }) +
                                "). Nothing was started.");
    const DemoUse demo = choices.extras.Demo;
    const char* clash = nullptr;
    if (demo == DemoUse::Record && family.pistolStartStopsRecording)
        clash = "recording a demo (Demo is \"Record\")";
    else if (demo != DemoUse::None && demo != DemoUse::Record && family.pistolStartStopsPlayback)
        clash = "playing a demo back (Demo)";
    else if (network && family.pistolStartStopsNetwork)
        clash = "a network game (Game Type)";
    if (clash)
        throw platform::Failure(std::string(family.name) + " stops when Pistol Start goes with " +
                                clash +
                                ". Untick Pistol Start in Extras, or change that row. "
                                "Nothing was started.");
    return {pistol};
}

// A preset's launches keep their saved games, and with Own Settings the
// engine's settings, in the preset's own folder: the engine is told those
// places, which are made before it starts, and its settings start as a copy
// of its own, so that what the player set carries over.
void presetArguments(GameId game, const LaunchChoices& choices, const EngineFamily& family,
                     const platform::ProgramFacts& started, platform::LaunchPlan& plan,
                     platform::StartRequest& request, const platform::LaunchFacts& facts) {
    if (choices.extras.Preset.empty() || !started.is(platform::ProgramKind::Native))
        return;
    std::vector<std::string>& arguments = request.extraArguments;
    const std::filesystem::path folder = facts.presetFolder(presetSlug(choices.extras.Preset));
    if (family.saveFolderSwitch) {
        plan.folders.push_back(folder / "saves");
        arguments.insert(arguments.end(), {family.saveFolderSwitch, (folder / "saves").string()});
    }
    if (!choices.extras.OwnSettings || !family.configSwitch)
        return;
    const std::string program = started.host.filename().string();
    const std::filesystem::path settings = folder / program;
    plan.folders.push_back(settings);
    std::filesystem::path own;
    if (family.configHome)
        own = facts.folderInHome(family.configHome);
    else if (family.dataName)
        own = facts.engineDataFolder(family.dataName);
    auto give = [&](const char* name, const std::string& file) {
        arguments.insert(arguments.end(), {name, (settings / file).string()});
        if (!own.empty())
            plan.copies.push_back({own / file, settings / file});
    };
    give(family.configSwitch, family.configName ? family.configName : gameRow(game).configName);
    if (family.extraConfigSwitch)
        give(family.extraConfigSwitch, program + ".cfg");
}

// What the loaded WADs need of the engine: their own DeHackEd lump applied
// (some engines apply it only when told); their UMAPINFO and COMPLVL read,
// which only some engines do (the player is told before it starts); maps
// in a format it plays (UDMF maps alone are refused).
void planModNeeds(GameId game, const LaunchChoices& choices, const AppState& state,
                  const EngineFamily& family, const platform::LaunchFacts& facts,
                  platform::LaunchPlan& plan, platform::StartRequest& request) {
    bool dehLumpGiven = false;
    for (const std::string& wad : wadsLoaded(state.WadArg, choices.extras.Files)) {
        const std::string name = platform::Failure::printable(wad.substr(wad.rfind('\\') + 1));
        if (isPackage(wad))
            throw platform::Failure("Cannot load " + name + ": " + whyNoPackage() +
                                    " Nothing was started.");
        const auto maps = facts.wadMaps(facts.hostPath(wad));
        if (!maps)
            continue;
        if (maps->maps.empty() && !maps->udmfMaps.empty())
            throw platform::Failure(
                name + " holds only maps in the UDMF format (" + maps->udmfMaps.front() +
                " is one), and no engine Bolt Rig knows plays them: it needs an engine that "
                "plays UDMF maps. Nothing was started.");
        if (const char* dehLump = family.dehLumpSwitch[game];
            dehLump && maps->hasDehacked && !dehLumpGiven) {
            request.extraArguments.push_back(dehLump);
            dehLumpGiven = true;
        }
        if (!maps->umapinfo.empty() && !family.readsUmapinfo)
            plan.cautions.push_back(name + " has a UMAPINFO lump, which " + family.name +
                                    " does not read: the mod's maps, their order and their "
                                    "story are played as the game's own would be. Woof! and "
                                    "DSDA-Doom read it.");
        if (!maps->complevel.empty() && !family.readsComplevel && gameRow(game).hasCompatLevels)
            plan.cautions.push_back(name + " is made for compatibility level \"" +
                                    platform::Failure::printable(maps->complevel) +
                                    "\" (its COMPLVL lump), which " + family.name +
                                    " does not read: it may not play as made. Woof! and DSDA-Doom "
                                    "start at that level.");
    }
}

std::string serialDriverMissing(const GameState& game) {
    return "sersetup.exe is the serial driver that comes with the game: Modem and Serial Link "
           "games start it from the game's folder, " +
           game.GameDir +
           ". Copy it there from the game's disks (it is in the same folder as the game on "
           "them), or pick \"Normal\" as Game Type.";
}

// The program state whose switches the response file holds: as it is,
// except that a DOS serial driver that calls dials the address with its
// port.
AppState dialledState(const AppState& state, const NetworkGame& network, bool native, int port) {
    AppState written = state;
    if (network.role != NetworkGame::Role::Call)
        return written;
    std::string why;
    const auto address = platform::parseAddress(network.address, port, &why);
    if (!address)
        throw platform::Failure(refusedAddress(network, why, port));
    if (!native && network.type == NetworkGame::Type::Modem)
        written.DialArg.number = platform::addressText(*address);
    return written;
}

// The response file's bytes: the launch's switches, and for a DOS game
// More Switches last, which it reads from there.
std::string responseContent(GameId game, const LaunchChoices& played, const AppState& written,
                            const std::vector<std::string>& more,
                            const platform::ProgramFacts& started) {
    std::vector<std::string> lines = responseSwitches(game, played, written);
    if (!more.empty() && started.is(platform::ProgramKind::Dos)) {
        std::string line;
        for (const std::string& word : more)
            line += " " + word;
        lines.push_back(line);
    }
    return responseBytes(lines);
}

// What the response file says is played: the Warp list of the WADs the
// launch loads, and for an engine that joins, none of the network rules of
// its own: it plays by the host's.
LaunchChoices playedChoices(GameId game, const LaunchChoices& choices, const AppState& state,
                            const GameState& where, NetworkSide side,
                            const platform::LaunchFacts& facts) {
    LaunchChoices played = choices;
    played.warps = warpList(game, state.WadArg, choices.extras.Files, where.GameDir, facts);
    for (const WarpEntry& entry : played.warps.entries)
        if (!entry.playable && entry.text == choices.warp)
            throw platform::Failure(
                "Warp to Level is " +
                platform::Failure::printable(
                    entry.text.substr(0, entry.text.size() - std::strlen(udmfMark))) +
                ", a map in the UDMF format, which no engine Bolt Rig knows plays: pick "
                "another map. Nothing was started.");
    if (side == NetworkSide::Joins) {
        played.extras.NetGame = NetGameRule::Cooperative;
        played.extras.TimeLimit = 0;
    }
    return played;
}

// What a recording writes beside its demo, and the switch a WAD that
// replaces sprites or flats needs where the engine merges them.
void planDemoRecordAndMerge(GameId game, const LaunchChoices& choices, const AppState& state,
                            const EngineFamily& family, const platform::LaunchFacts& facts,
                            platform::LaunchPlan& plan, platform::StartRequest& request) {
    if (choices.extras.Demo == DemoUse::Record)
        plan.demoRecord = platform::PlannedFile{choices.extras.DemoName + ".txt",
                                                demoFolder(game, state, facts) /
                                                    (choices.extras.DemoName + ".txt"),
                                                {},
                                                false};
    if (family.mergesSpritesAndFlats)
        for (const std::string& wad : wadsLoaded(state.WadArg, choices.extras.Files))
            if (facts.replacesSpritesOrFlats(facts.hostPath(wad)))
                request.wadSwitch = "-merge";
}

// What planLaunch has decided by the time a program is to start.
struct Decided {
    GameId game;
    const LaunchChoices& choices;
    const AppState& state;
    const platform::LaunchFacts& facts;
    GameState where;
    std::string command;
    std::string responseName;
    platform::ProgramFacts started;
    NetworkGame network;
    NetworkSide side;
    bool native;
    bool playersPort;
    int port;
    std::vector<std::string> more;
};

// The start of a launch whose response file is planned: what it loads
// checked, then the program, its arguments and what the player is told.
void planTheStart(const Decided& d, platform::StartRequest request, platform::LaunchPlan& plan) {
    const GameRow& table = gameRow(d.game);
    const EngineFamily& family = engineFamily(d.started, d.choices.extras.PlayedAs);
    checkRowsApply(d.game, d.choices, d.state, family);
    checkFiles(d.choices, d.state, d.started, d.command);
    checkFilesAreThePlayers(d.choices, d.state, d.started, d.facts, table.name);
    checkDosSaves(d.game, d.started, d.state, d.facts);
    const std::filesystem::path playedDemo =
        checkSaveAndDemo(d.game, d.choices, d.network, d.started, d.state, d.facts);
    request.commandLine = d.command;
    request.tail = std::string(DirectCommandSuffix);
    request.folder = d.where.GameDir;
    request.responseFile = d.responseName;
    request.responseBytes = plan.responseFile.content;
    request.network = d.network;
    // The serial driver links two; only an engine that hosts takes more.
    request.network.players = d.side == NetworkSide::Hosts ? d.choices.extras.Players : 2;
    request.playersSerialPort = d.playersPort;
    request.game = table.name;
    // One that picks its own IWAD is given none: it would get two.
    if (!family.givesItsOwnIwad)
        request.iwadNames = table.iwadNames;
    // An engine that writes the statistics of the levels played writes them
    // for the play record, in a folder of the launch's own; a demo played
    // back is not the player's play.
    const platform::LevelStatsWriting stats =
        d.started.is(platform::ProgramKind::Native) && !playsDemoBack(d.choices)
            ? family.levelStats[d.game]
            : platform::LevelStatsWriting::None;
    if (stats == platform::LevelStatsWriting::LevelStat)
        request.extraArguments.push_back("-levelstat");
    else if (stats == platform::LevelStatsWriting::StatDump)
        request.extraArguments.insert(request.extraArguments.end(),
                                      {"-statdump", platform::StatDumpFileName});
    for (std::string& argument : compatibilityArguments(
             d.game, d.choices, family,
             modCompatLevel(d.game, d.state.WadArg, d.choices.extras.Files, family, d.facts)))
        request.extraArguments.push_back(std::move(argument));
    for (std::string& argument : pistolStartArguments(
             d.game, d.choices, family, d.network.type != platform::NetworkGame::Type::None))
        request.extraArguments.push_back(std::move(argument));
    planModNeeds(d.game, d.choices, d.state, family, d.facts, plan, request);
    presetArguments(d.game, d.choices, family, d.started, plan, request, d.facts);
    if (d.started.is(platform::ProgramKind::Native))
        request.moreArguments = d.more;
    request.leaveOutWarp = playsDemoBack(d.choices) && !family.warpsDuringPlayback;
    request.playedDemo = playedDemo;
    plan.demoPlayed = playedDemo;
    planDemoRecordAndMerge(d.game, d.choices, d.state, family, d.facts, plan, request);
    platform::planStart(plan, request, d.started, d.facts);
    if (stats != platform::LevelStatsWriting::None) {
        plan.folder = d.facts.runsFolder();
        plan.folderKept = false;
        plan.folderOfItsOwn = true;
        plan.statsWriting = stats;
        plan.statsFile = stats == platform::LevelStatsWriting::LevelStat
                             ? platform::LevelStatFileName
                             : platform::StatDumpFileName;
    }
    // An engine that hosts and finds the port taken says so and waits in a
    // window of its own: its words are watched for.
    if (d.side == NetworkSide::Hosts && family.portTaken)
        plan.failureWords = {family.portTaken};

    if (!d.playersPort && waitsForOtherPlayer(d.network, d.native))
        plan.waitingMessage =
            waitingMessage(request.network, table.name, d.port, d.facts.localAddresses(), d.native);
}

} // namespace

const EngineFamily& familyOfLaunch(GameId game, const AppState& state,
                                   const platform::LaunchFacts& facts) {
    const GameExtras& extras = state.extrasOf(game);
    return engineFamily(facts.program(locatedProgram(launchedGame(state[game], extras.Engine))),
                        extras.PlayedAs);
}

platform::PlannedFile responseFileOf(GameId game, const AppState& state,
                                     const platform::LaunchFacts& facts) {
    const GameState where = launchedGame(state[game], state.extrasOf(game).Engine);
    return platform::responseFilePlace(responseFilePath(where),
                                       facts.program(locatedProgram(where)), facts);
}

std::vector<std::filesystem::path> demoFolders(GameId game, const AppState& state,
                                               const platform::LaunchFacts& facts) {
    std::vector<std::filesystem::path> folders{demoFolder(game, state, facts)};
    // The game's own folder, where it is another: only one no other user
    // may add a demo to decides what an engine plays.
    const std::filesystem::path gameFolder = facts.hostPath(state[game].GameDir);
    if (gameFolder != folders[0] && facts.engineFolder(gameFolder) == gameFolder)
        folders.push_back(gameFolder);
    return folders;
}

std::filesystem::path demoFolder(GameId game, const AppState& state,
                                 const platform::LaunchFacts& facts) {
    const GameState where = launchedGame(state[game], state.extrasOf(game).Engine);
    const std::filesystem::path gameFolder = facts.hostPath(where.GameDir);
    if (facts.program(locatedProgram(where)).is(platform::ProgramKind::Native))
        return facts.recordFolder(gameFolder);
    return gameFolder;
}

platform::LaunchPlan planLaunch(GameId game, const LaunchChoices& choices, const AppState& state,
                                const platform::LaunchFacts& facts) {
    // The plan asks about the same folders for every file it loads: each
    // is looked at once while it is made.
    const std::shared_ptr<void> lookingOnce = facts.lookOnce();
    // The engine picked in Extras starts in place of the located program.
    const GameState where = launchedGame(state[game], choices.extras.Engine);
    const std::string responseName = responseFilePath(where);
    const platform::ProgramFacts locatedFacts = facts.program(locatedProgram(where));
    const NetworkGame network = networkGame(choices.gameType, state);
    std::optional<std::string> command = launchCommand(where, choices.gameType);

    const bool native = locatedFacts.is(platform::ProgramKind::Native);
    if (command)
        refuseNetworkGame(where, locatedFacts, choices.extras.PlayedAs, network);
    platform::StartRequest request;
    platform::ProgramFacts started = locatedFacts;
    request.program = locatedProgram(where);
    if (!choices.extras.Engine.empty())
        request.whenMissing = "It is the engine picked in the Engine row of Extras: pick another "
                              "there, or \"As located in Setup\".";
    if (command && network.type != NetworkGame::Type::None) {
        if (native) {
            command = where.ExePath;
        } else {
            request.program = serialDriver(where);
            request.whenMissing = serialDriverMissing(where);
            started = facts.program(request.program);
        }
    }
    const std::vector<std::string> more = switchWords(choices.extras.MoreSwitches);
    if (const std::string why = whyNotMoreSwitches(more); !why.empty())
        throw platform::Failure(why + " Nothing was started.");
    // A DOS game through a serial port the player set up (a real modem,
    // their own link) dials and waits as the player has it.
    const bool playersPort = command && network.type != NetworkGame::Type::None &&
                             started.is(platform::ProgramKind::Dos) &&
                             facts.playersSerialPort(network.comPort);

    const int port = facts.meetingPort();
    const AppState written =
        command && !playersPort ? dialledState(state, network, native, port) : state;

    const NetworkSide side = networkSide(network, native);
    const LaunchChoices played = playedChoices(game, choices, state, where, side, facts);
    platform::LaunchPlan plan;
    plan.responseFile = platform::responseFilePlace(responseName, locatedFacts, facts);
    plan.responseFile.content = responseContent(game, played, written, more, started);
    if (!command)
        return plan;

    const Decided decided{game,    choices, state, facts,  where,       *command, responseName,
                          started, network, side,  native, playersPort, port,     more};
    planTheStart(decided, std::move(request), plan);
    return plan;
}

const CompatLevel* modCompatLevel(GameId game, const std::string& browsedWad,
                                  const std::vector<std::string>& files, const EngineFamily& family,
                                  const platform::LaunchFacts& facts) {
    if (!family.readsComplevel || !family.compatSwitch || !gameRow(game).hasCompatLevels)
        return nullptr;
    std::string asked;
    for (const std::string& wad : wadsLoaded(browsedWad, files))
        try {
            if (const auto maps = facts.wadMaps(facts.hostPath(wad));
                maps && !maps->complevel.empty())
                asked = maps->complevel;
        } catch (const platform::Failure&) {
            // a WAD no drive reaches: its lump asks nothing
        }
    for (char& c : asked)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const CompatLevel& level : family.compatLevels)
        if (level.complvl && asked == level.complvl)
            return &level;
    return nullptr;
}
