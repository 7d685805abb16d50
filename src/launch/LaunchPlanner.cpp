#include "launch/LaunchPlanner.h"

#include "launch/EngineTable.h"
#include "launch/ExtraFiles.h"
#include "launch/MoreSwitches.h"
#include "launch/NetworkChoices.h"
#include "launch/OptionTables.h"
#include "launch/PlayRules.h"
#include "launch/Presets.h"
#include "launch/ResponseFile.h"
#include "launch/SavedGames.h"
#include "launch/SavesAndDemos.h"
#include "platform/Failure.h"
#include "state/GameTable.h"

#include "state/LocationFile.h"
#include <algorithm>

namespace {

using platform::NetworkGame;

// The port is the one planLaunch also hands to parseAddress, so the example in the message and the
// parsing use the same number. The modem and serial wordings differ in how the player gets back to
// the address question.
std::string refusedAddress(const NetworkGame& network, const std::string& why, int port) {
    const bool modem = network.type == NetworkGame::Type::Modem;
    return std::string(modem ? "Cannot dial \"" : "Cannot connect to \"") + network.address +
           "\": " + why +
           ". Type the other player's address: a machine's name or IPv4 address, such as "
           "192.168.1.20, optionally followed by a colon and a port, such as 192.168.1.20:" +
           std::to_string(port) + ". Pick \"" +
           (modem ? "Modem\" as Game Type again and choose Dial"
                  : "Serial Link\" as Game Type again") +
           " to type it anew. Nothing was started.";
}

// Refuses Extras files the started program cannot load, in the player's words.
void checkFiles(const LaunchChoices& choices, const AppState& state,
                const platform::ProgramFacts& started, const std::string& command) {
    const EngineFamily& family = engineFamily(started);
    auto refuse = [&](const std::string& why) {
        throw platform::Failure("Cannot start \"" + command + "\": " + why);
    };
    if (!family.takesPatches)
        for (const std::string& file : choices.extras.Files)
            if (isPatch(file))
                refuse(file + " is a DeHackEd patch, and " + family.name +
                       " takes none: a patch changes the game's program itself, which no switch "
                       "does for a DOS game. Remove it from the Files in Extras, or play the mod "
                       "with a native engine (" +
                       enginesThat(&EngineFamily::takesPatches) + "), which loads it with -deh.");
    const size_t wads = wadsLoaded(state.WadPath, choices.extras.Files).size();
    if (family.maxWads && wads > family.maxWads)
        refuse("it would load " + std::to_string(wads) + " WADs, and " + family.name +
               " loads at most " + std::to_string(family.maxWads) +
               " on its one -file switch. Remove some from the Files in Extras.");
}

// Refuses a WAD or patch the launch loads that another user owns or could
// change: a mod's file decides what the game does as much as its program.
// A DOS game finds its files by DOS names, letter case aside: another
// user's file of the same name beside one of the player's may be the one it
// opens.
void checkFilesAreThePlayers(const LaunchChoices& choices, const AppState& state,
                             const platform::ProgramFacts& started,
                             const platform::LaunchFacts& facts, const std::string& game) {
    std::vector<std::pair<std::string, std::string>> loaded; // the file, and where it is picked
    if (!state.WadPath.empty())
        loaded.emplace_back(state.WadPath, "the WAD picked with Browse...");
    for (const std::string& file : choices.extras.Files)
        loaded.emplace_back(file, "one of the Files in Extras");
    const bool dos = started.is(platform::ProgramKind::Dos);
    for (const auto& [file, picked] : loaded) {
        const std::filesystem::path host = facts.hostPath(file);
        std::string why;
        if (const auto hold = facts.othersCanChange(host))
            why = (hold->owner.empty() ? std::string() : "It belongs to " + hold->owner + ". ") +
                  hold->why;
        else if (dos)
            if (const auto theirs =
                    facts.otherUsersFile(host.parent_path(), host.filename().string()))
                why = theirs->path.string() + " beside it belongs to " + theirs->owner +
                      ", and a DOS game may open either: DOS names know no letter case.";
        if (!why.empty())
            throw platform::Failure(
                "Cannot start " + game + " with " + file + ", " + picked +
                ": Bolt Rig loads no file that another user could change. " + why +
                " Remove it from the launch (Files in Extras: Alt+X), or keep a copy of your own "
                "in a folder of your own. Nothing was started.");
    }
}

// Why a game must not write at a place (a folder, and a DOS name in it,
// letter case aside): a link someone made there, or another user's file or
// folder. Empty when it may. A folder others may add to is named too:
// there, anyone may put a link in the place of the file at any time.
std::string whyNotWritten(const std::filesystem::path& folder, const std::string& name,
                          const std::string& what, const platform::LaunchFacts& facts) {
    for (const platform::EntryFacts& entry : facts.entriesNamed(folder, name)) {
        const bool link = entry.kind == platform::EntryFacts::Kind::Link;
        if (!link && entry.othersOwner.empty())
            continue;
        std::string text = "the game writes " + what + " at " + entry.path.string() + ", and ";
        if (link)
            text += "that is a link" +
                    (entry.othersOwner.empty() ? std::string() : " of " + entry.othersOwner) +
                    ", which would send what the game writes elsewhere";
        else
            text += "that belongs to " + entry.othersOwner;
        text += ". Bolt Rig lets no game write through a link or into another user's file: "
                "remove it (or ask its owner to).";
        if (!facts.sharedFolder(folder).empty())
            text += " Others may add files to " + folder.string() +
                    ", so they can put a link in the place of any demo or saved game the game "
                    "writes there, at any time. Keep the game in a folder of your own, such as "
                    "C:\\GAMES, and locate it there with Setup (under Info).";
        return text;
    }
    return {};
}

// Refuses the places a DOS game writes its saved games in its folder (any
// slot: the player may save to any from the game's menu), where anything
// but the player's own is in the way.
void checkDosSaves(GameId game, const platform::ProgramFacts& started, const AppState& state,
                   const platform::LaunchFacts& facts) {
    if (!started.is(platform::ProgramKind::Dos))
        return;
    const EngineFamily& family = engineFamily(started);
    std::filesystem::path folder;
    try {
        folder = facts.hostPath(state[game].GameDir);
    } catch (const platform::Failure&) {
        return; // the start names an unmapped drive
    }
    const std::string name = gameRow(game).name;
    auto refuse = [&](const std::string& why) {
        throw platform::Failure("Cannot start " + name + ": " + why + " Nothing was started.");
    };
    for (int slot = 0; slot < family.saveSlots[game]; ++slot) {
        std::filesystem::path in = folder;
        std::string save = dosSaveName(game, slot);
        // A save in a folder of its own (Hexen's HEXNDATA): the folder first.
        if (const size_t cut = save.rfind('\\'); cut != std::string::npos) {
            const std::string sub = save.substr(0, cut);
            if (std::string why = whyNotWritten(folder, sub, "its saved games", facts);
                !why.empty())
                refuse(why);
            in = facts.hostPath(state[game].GameDir + "\\" + sub);
            save = save.substr(cut + 1);
        }
        if (std::string why = whyNotWritten(in, save, "its saved game " + save, facts);
            !why.empty())
            refuse(why);
    }
}

// Refuses a saved game or a demo the launch cannot play, in the player's
// words: before anything is written. Returns the demo file played back.
std::filesystem::path checkSaveAndDemo(GameId game, const LaunchChoices& choices,
                                       const NetworkGame& network,
                                       const platform::ProgramFacts& started, const AppState& state,
                                       const platform::LaunchFacts& facts) {
    const EngineFamily& family = engineFamily(started);
    const std::string name = gameRow(game).name;
    if (choices.extras.SavedGame >= 0) {
        if (network.type != NetworkGame::Type::None)
            throw platform::Failure(
                "A saved game is loaded only in a game played alone: pick \"Normal\" as Game "
                "Type, or \"None\" as Saved Game in Extras. Nothing was started.");
        if (!family.loadsSavedGames)
            throw platform::Failure(
                std::string(family.name) +
                " loads no saved game from its command line (it stops at once with \"Unknown "
                "command line option\" for -loadgame). Pick \"None\" as Saved Game in Extras and "
                "load the game from its menu, or locate " +
                enginesThat(&EngineFamily::loadsSavedGames) + " for " + name +
                " in Setup. Nothing was started.");
    }
    if (choices.extras.SavedGame >= 0)
        if (const auto file = savedGameFile(game, choices.extras.SavedGame, state, facts))
            if (const auto hold = facts.othersCanChange(*file))
                throw platform::Failure(
                    "Bolt Rig loads no saved game that another user could change: " + hold->why +
                    " Pick another in Saved Game (Extras), or \"None\". Nothing was started.");
    if (choices.extras.Demo == DemoUse::None)
        return {};
    if (const std::string why = demoNameProblem(choices.extras.DemoName); !why.empty())
        throw platform::Failure(why + " Nothing was started.");
    if (!playsDemoBack(choices)) {
        // The demo, and beside it the record of what it is recorded with.
        for (const char* ending : {".lmp", ".txt"})
            if (const std::string why =
                    whyNotWritten(demoFolder(game, state, facts), choices.extras.DemoName + ending,
                                  "the demo " + choices.extras.DemoName, facts);
                !why.empty())
                throw platform::Failure("Cannot record the demo " + choices.extras.DemoName + ": " +
                                        why +
                                        " Or type another name in Demo Name. Nothing was started.");
        return {};
    }
    std::vector<std::string> places;
    for (const std::filesystem::path& folder : demoFolders(game, state, facts)) {
        if (const auto file = facts.demoFile(folder, choices.extras.DemoName)) {
            if (const auto hold = facts.othersCanChange(*file))
                throw platform::Failure("Bolt Rig plays no demo that another user could change: " +
                                        hold->why + " Nothing was started.");
            return *file;
        }
        places.push_back(folder.string());
    }
    const std::string file = choices.extras.DemoName + ".LMP";
    throw platform::Failure(
        "There is no demo " + choices.extras.DemoName + " of " + name + " to play: " +
        (places.size() == 1 ? places[0] + " holds no " + file
                            : "neither " + places[0] + " nor " + places[1] + " holds " + file) +
        ". Pick one from the Demo Name list, or \"Record\" to make it. Nothing was started.");
}

// The compatibility level the engine is given, as an argument: the one
// picked in Extras, where the engine plays the game at it, or the one a
// recording needs. A level the engine would stop on is never given.
std::vector<std::string> compatibilityArguments(GameId game, const LaunchChoices& choices,
                                                const EngineFamily& family) {
    const GameRow& row = gameRow(game);
    const char* recording =
        choices.extras.Demo == DemoUse::Record ? family.recordComplevel[game] : nullptr;
    const std::string& level = choices.extras.Compatibility;
    if (level.empty()) {
        if (recording)
            return {family.compatSwitch, recording};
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

// This text travels in the request as whenMissing; it is not thrown at the point where the driver
// is chosen.
std::string serialDriverMissing(const GameState& game) {
    return "sersetup.exe is the serial driver that comes with the game: Modem and Serial Link "
           "games start it from the game's folder, " +
           game.GameDir +
           ". Copy it there from the game's disks (it is in the same folder as the game on "
           "them), or pick \"Normal\" as Game Type.";
}

// Refuses a network game the located program cannot play, and a modem
// game that neither answers nor dials.
void refuseNetworkGame(const GameState& where, const platform::ProgramFacts& located,
                       const NetworkGame& network) {
    // A native engine has no serial driver: it plays over the network
    // itself, so its serial command starts the engine.
    if (located.is(platform::ProgramKind::Native) && network.type != NetworkGame::Type::None &&
        !engineFamily(located).playsOverNetwork)
        throw platform::Failure(
            "Cannot start \"" + locatedProgram(where) + "\": " + engineFamily(located).name +
            " plays no network game (it stops at once with \"Unknown command line option\"). "
            "Pick \"Normal\" as Game Type to play alone, or locate an engine that plays over the "
            "network in Setup, such as " +
            enginesThatPlayOverNetwork() + ". Nothing was started.");
    // A modem either waits for a call or makes one; nothing says which.
    if (network.type == NetworkGame::Type::Modem && network.role == NetworkGame::Role::Neither)
        throw platform::Failure(
            "A Modem game needs Answer or Dial: pick \"Modem\" as Game Type again and choose "
            "Answer in Modem Settings to wait for the other player, or Dial to call them. Nothing "
            "was started.");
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
    played.warps = warpList(game, state.WadPath, choices.extras.Files, where.GameDir, facts);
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
        for (const std::string& wad : wadsLoaded(state.WadPath, choices.extras.Files))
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
    request.iwadNames = table.iwadNames;
    const EngineFamily& family = engineFamily(d.started);
    request.extraArguments = compatibilityArguments(d.game, d.choices, family);
    presetArguments(d.game, d.choices, family, d.started, plan, request, d.facts);
    if (d.started.is(platform::ProgramKind::Native))
        request.moreArguments = d.more;
    request.leaveOutWarp = playsDemoBack(d.choices) && !family.warpsDuringPlayback;
    request.playedDemo = playedDemo;
    plan.demoPlayed = playedDemo;
    planDemoRecordAndMerge(d.game, d.choices, d.state, family, d.facts, plan, request);
    platform::planStart(plan, request, d.started, d.facts);
    // An engine that hosts and finds the port taken says so and waits in a
    // window of its own: its words are watched for.
    if (d.side == NetworkSide::Hosts && family.portTaken)
        plan.failureWords = {family.portTaken};

    if (!d.playersPort && waitsForOtherPlayer(d.network, d.native))
        plan.waitingMessage =
            waitingMessage(request.network, table.name, d.port, d.facts.localAddresses(), d.native);
}

} // namespace

platform::PlannedFile responseFileOf(GameId game, const AppState& state,
                                     const platform::LaunchFacts& facts) {
    const GameState where = launchedGame(state[game], state.extrasOf(game).Engine);
    return platform::responseFilePlace(responseFilePath(where),
                                       facts.program(locatedProgram(where)), facts);
}

std::vector<std::filesystem::path> demoFolders(GameId game, const AppState& state,
                                               const platform::LaunchFacts& facts) {
    // The recording folder is always the first entry, so the comparison below can index it. For a
    // program that is not native it is the game's folder itself, and the list stays at one entry.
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
    // The engine picked in Extras starts in place of the located program.
    const GameState where = launchedGame(state[game], choices.extras.Engine);
    const std::string responseName = responseFilePath(where);
    const platform::ProgramFacts locatedFacts = facts.program(locatedProgram(where));
    const NetworkGame network = networkGame(choices.gameType, state);
    std::optional<std::string> command = launchCommand(where, choices.gameType);

    const bool native = locatedFacts.is(platform::ProgramKind::Native);
    if (command)
        refuseNetworkGame(where, locatedFacts, network);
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
