/*
 * Turns down a launch by throwing a platform::Failure whose text ends up before the player, or
 * lets it through by simply returning. The functions keep no state between them: each gets the
 * choices, the program state or the host facts it needs as arguments, and asks the host only
 * through the LaunchFacts. Most rules hang on the EngineFamily of the program to be started, whose
 * fields say which patches, WAD counts, saved games and network games it takes. Places the game
 * writes go through whyNotWritten, while files it reads go through othersCanChange. Two functions
 * hand something back: refusedAddress its message, and checkSaveAndDemo the demo file to play.
 */
#include "plan/LaunchRefusals.h"

#include "mods/ExtraFiles.h"
#include "plan/EngineTable.h"
#include "plan/LaunchPlanner.h"
#include "plan/OptionRows.h"
#include "plan/ResponseFile.h"
#include "plan/SavedGames.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "state/GameTable.h"

using platform::NetworkGame;

namespace {

// Why a game must not write at a place (a folder, and a DOS name in it,
// letter case aside): a link someone made there, or another user's file or
// folder. Empty when it may. A folder others may add to is named too:
// there, anyone may put a link in the place of the file at any time.
std::string whyNotWritten(const std::filesystem::path& folder, const std::string& name,
                          const std::string& what, const platform::LaunchFacts& facts) {
    // Several entries can answer to one DOS name on a host that tells letter case apart, so each
    // is looked at and the first bad one decides. With DOOMSAV0.DSG of the player's and
    // doomsav0.dsg of another user in the folder, the second is the one reported.
    for (const platform::EntryFacts& entry : facts.entriesNamed(folder, name)) {
        const bool link = entry.kind == platform::EntryFacts::Kind::Link;
        // An empty othersOwner means no other user owns the entry. A plain file or folder is then
        // fine, but a link is refused even when it is the player's own, since the write would land
        // wherever it points.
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
        // This is added only to a refusal already decided by an entry above. Removing that one
        // entry would not be enough in a shared folder, so the player is also told to move the
        // game.
        if (!facts.sharedFolder(folder).empty())
            text += " Others may add files to " + folder.string() +
                    ", so they can put a link in the place of any demo or saved game the game "
                    "writes there, at any time. Keep the game in a folder of your own, such as "
                    "C:\\GAMES, and locate it there with Setup (under Info).";
        return text;
    }
    return {};
}

} // namespace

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

// Whether a row matters is found by experiment, not by knowing which texts mean OFF: the switches
// are built with the row's text and again with it blank, and only a difference is refused. The
// first offending row throws, so the player hears of one row at a time.
void checkRowsApply(GameId game, const LaunchChoices& choices, const AppState& state,
                    const EngineFamily& family) {
    for (const OptionRow& row : optionRows()) {
        // A row without an appliesTo test suits every family.
        if (!row.appliesTo || row.appliesTo(game, family))
            continue;
        // Only a text that writes the switch is refused: OFF, or a text
        // that is no entry, writes nothing.
        LaunchChoices without = choices;
        // row.text is a pointer to a member of LaunchChoices, so this blanks just that one field,
        // in a copy; the caller's choices stay as they were.
        without.*row.text = {};
        if (responseSwitches(game, choices, state) == responseSwitches(game, without, state))
            continue;
        // May come out empty when no engine takes the row for this game; the message then drops
        // both the list and the advice to change engine.
        const std::string takers =
            enginesWhere([&](const EngineFamily& other) { return row.appliesTo(game, other); });
        throw platform::Failure(
            std::string(row.caption) + " \"" + platform::Failure::printable(choices.*row.text) +
            "\" does nothing in " + family.name +
            (takers.empty() ? std::string()
                            : ": " + std::string(gameRow(game).name) + " takes it in " + takers) +
            ". Pick another entry in " + row.caption +
            (takers.empty() ? std::string() : ", or one of those engines in Extras (Engine)") +
            ". Nothing was started.");
    }
}

// Judges the files against the family alone and does not look at them on disk. Patches are checked
// before the WAD count, so a launch that fails both is told of the patch first.
void checkFiles(const LaunchChoices& choices, const AppState& state,
                const platform::ProgramFacts& started, const std::string& command) {
    const EngineFamily& family = engineFamily(started, choices.extras.PlayedAs);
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
    // The WAD picked with Browse counts along with those in Extras, because both end up on the
    // same -file switch.
    const size_t wads = wadsLoaded(state.WadArg, choices.extras.Files).size();
    // A maxWads of zero means no limit. With a limit of 20, 20 WADs pass and 21 are refused.
    if (family.maxWads && wads > family.maxWads)
        refuse("it would load " + std::to_string(wads) + " WADs, and " + family.name +
               " loads at most " + std::to_string(family.maxWads) +
               " on its one -file switch. Remove some from the Files in Extras.");
}

// Collects the browsed WAD and the Extras files into one list, each with the words that tell the
// player where it was picked, then puts them through the same tests. The first file that fails
// stops the launch.
void checkFilesAreThePlayers(const LaunchChoices& choices, const AppState& state,
                             const platform::ProgramFacts& started,
                             const platform::LaunchFacts& facts, const std::string& game) {
    std::vector<std::pair<std::string, std::string>> loaded; // the file, and where it is picked
    if (!state.WadArg.empty())
        loaded.emplace_back(state.WadArg, "the WAD picked with Browse...");
    for (const std::string& file : choices.extras.Files)
        loaded.emplace_back(file, "one of the Files in Extras");
    const bool dos = started.is(platform::ProgramKind::Dos);
    for (const auto& [file, picked] : loaded) {
        const std::filesystem::path host = facts.hostPath(file);
        std::string why;
        // The hold may come without an owner, for instance where the trouble is not who owns the
        // file; the message then gives only its reason. The search for a namesake beside the file
        // runs only for a DOS program and only when the file itself passed, as a native engine
        // opens exactly the path it is given.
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

// Tests every slot's file name, and the subfolder where the name has one, through whyNotWritten.
// Nothing needs to exist yet: a slot with no entry in its place passes.
void checkDosSaves(GameId game, const platform::ProgramFacts& started, const AppState& state,
                   const platform::LaunchFacts& facts) {
    if (!started.is(platform::ProgramKind::Dos))
        return;
    // No played-as family is passed, unlike in checkFiles, so the DOS program is judged by its own
    // facts.
    const EngineFamily& family = engineFamily(started, {});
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
    // A family with no slots for this game skips the loop; with 6 slots, 0 to 5 are tested.
    for (int slot = 0; slot < family.saveSlots[game]; ++slot) {
        std::filesystem::path in = folder;
        std::string save = dosSaveName(game, slot);
        // A save in a folder of its own (Hexen's HEXNDATA): the folder first.
        if (const size_t cut = save.rfind('\\'); cut != std::string::npos) {
            // The name splits at its last backslash: for "HEXNDATA\A.B" the cut is 8, sub is
            // "HEXNDATA" and the rest is "A.B". The folder must be tested before the file, since a
            // link there would send every save in it elsewhere.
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

// Settles the saved game first, then the demo. The result is empty when no demo is used and also
// when one is recorded; only playback gives a path, so a caller can tell playback by it.
std::filesystem::path checkSaveAndDemo(GameId game, const LaunchChoices& choices,
                                       const NetworkGame& network,
                                       const platform::ProgramFacts& started, const AppState& state,
                                       const platform::LaunchFacts& facts) {
    const EngineFamily& family = engineFamily(started, choices.extras.PlayedAs);
    const std::string name = gameRow(game).name;
    // A negative SavedGame means none was picked; slot 0 is a real slot, hence the comparison with
    // zero.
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
    // A slot for which no file is found is not refused here; only a file that exists and that
    // others could change is.
    if (choices.extras.SavedGame >= 0)
        if (const auto file = savedGameFile(game, choices.extras.SavedGame, state, facts))
            if (const auto hold = facts.othersCanChange(*file))
                throw platform::Failure(
                    "Bolt Rig loads no saved game that another user could change: " + hold->why +
                    " Pick another in Saved Game (Extras), or \"None\". Nothing was started.");
    if (choices.extras.Demo == DemoUse::None)
        return {};
    // The name is tested before it is joined to an ending and a folder below, so both recording
    // and playback work with a name already accepted.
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
    // The first folder that holds the demo decides. If that file could be changed by another user
    // the launch is refused, and the next folder is not tried in its stead.
    for (const std::filesystem::path& folder : demoFolders(game, state, facts)) {
        if (const auto file = facts.demoFile(folder, choices.extras.DemoName)) {
            if (const auto hold = facts.othersCanChange(*file))
                throw platform::Failure("Bolt Rig plays no demo that another user could change: " +
                                        hold->why + " Nothing was started.");
            return *file;
        }
        // Kept only so that the message can name the folders searched; demoFolders gives the
        // recording folder and at times the game's folder, hence the wording for one or two.
        places.push_back(folder.string());
    }
    const std::string file = choices.extras.DemoName + ".LMP";
    throw platform::Failure(
        "There is no demo " + choices.extras.DemoName + " of " + name + " to play: " +
        (places.size() == 1 ? places[0] + " holds no " + file
                            : "neither " + places[0] + " nor " + places[1] + " holds " + file) +
        ". Pick one from the Demo Name list, or \"Record\" to make it. Nothing was started.");
}

// The two tests are independent: the first concerns native engines only, while the second holds
// for DOS programs as well. A native engine without network play that is set to an undecided modem
// game is told of the engine first, as choosing Answer or Dial would not help it.
void refuseNetworkGame(const GameState& where, const platform::ProgramFacts& located,
                       const std::string& playedAs, const NetworkGame& network) {
    // A native engine has no serial driver: it plays over the network
    // itself, so its serial command starts the engine.
    if (located.is(platform::ProgramKind::Native) && network.type != NetworkGame::Type::None &&
        !engineFamily(located, playedAs).playsOverNetwork)
        throw platform::Failure(
            "Cannot start \"" + locatedProgram(where) +
            "\": " + engineFamily(located, playedAs).name +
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
