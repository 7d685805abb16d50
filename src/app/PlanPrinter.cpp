/*
 * Works out the launch that the command line's options ask for and hands back its text with an
 * exit status. printPlan sets up a PrintingHost, collects the files, settles which game is meant,
 * puts that game's Extras into the shared AppState and only then draws the dialog's choices from
 * it for planLaunch. The order matters: the choices are made from the Extras, so files added later
 * would be missing from them. A helper that cannot go on throws a platform::Failure, which
 * printPlan's one catch turns into the refusal.
 */
#include "app/PlanPrinter.h"

#include "kept/ExtrasFile.h"
#include "kept/LastLaunch.h"
#include "kept/Presets.h"
#include "mods/ExtraFiles.h"
#include "mods/ModArchives.h"
#include "mods/ModFiles.h"
#include "plan/LaunchPlanner.h"
#include "plan/SavedGames.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "state/GameTable.h"
#include "state/LocationFile.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace {

// The choices an empty launch dialog gets from Last Launch, or a normal
// game's; or those of a preset, which fills every box.
LaunchChoices lastChoices(GameId game, AppState& state, const platform::Host& host,
                          const Preset* preset) {
    LaunchChoices choices;
    choices.gameType = "Normal";
    // What Extras keeps, but for the saved game and the demo: those come
    // from the last launch, or are none.
    choices.extras = extrasAsLaunched(state.extrasOf(game), host);
    // Cleared before the branches below, and set again only in the one for the last launch, so a
    // preset's plan has neither saved game nor demo.
    choices.extras.SavedGame = -1;
    choices.extras.Demo = DemoUse::None;
    choices.extras.DemoName.clear();
    const std::optional<LastLaunch> last = preset ? std::nullopt : readLastLaunch(game, host);
    // The option rows' texts; Game Type empty, a normal game, as Launch starts.
    auto fillBoxes = [&](const std::array<std::string, OptionRowCount>& boxes) {
        setBoxTexts(choices, boxes);
        if (choices.gameType.empty())
            choices.gameType = "Normal";
    };
    if (preset) {
        fillBoxes(preset->boxes);
        // A kept WAD counts only while it is still a file and fits in a response file; otherwise
        // state.WadArg stays as it was.
        if (!preset->wad.empty() && fitsInResponseFile(preset->wad) && host.isFile(preset->wad)) {
            state.WadArg = preset->wad;
        }
    } else if (last) {
        fillBoxes(last->boxes);
        if (!last->wad.empty() && fitsInResponseFile(last->wad) && host.isFile(last->wad)) {
            state.WadArg = last->wad;
        }
        // The slot was kept as text: "3" picks the save whose slot is 3. If no listed save has
        // that number, SavedGame stays -1.
        for (const SavedGameEntry& save : savedGames(game, state, host))
            if (last->savedGame == std::to_string(save.slot))
                choices.extras.SavedGame = save.slot;
        // The index into DemoUseWords is also the DemoUse value, so the two must keep the same
        // order. Index 0 is passed over.
        for (size_t use = 1; use < DemoUseWords.size(); ++use)
            if (last->demo == DemoUseWords[use] && demoNameProblem(last->demoName).empty()) {
                choices.extras.Demo = DemoUse(use);
                choices.extras.DemoName = last->demoName;
            }
    }
    return choices;
}

} // namespace

std::vector<std::filesystem::path> givenFiles(const ProgramOptions& options,
                                              const platform::Host& host) {
    std::vector<std::filesystem::path> files;
    for (const QByteArray& file : options.files)
        files.emplace_back(file.toStdString());
    // The paths as given, so that the loop after the archives are opened tests only what came out
    // of them.
    std::unordered_set<std::string> checked;
    for (const std::filesystem::path& file : files) {
        if (std::string why = notAModFile(file, file.string()); !why.empty())
            throw platform::Failure(why);
        checked.insert(file.native());
    }
    std::vector<std::filesystem::path> opened = withArchivesOpened(files, host, false);
    // What an archive held is looked at as a file of its own.
    for (const std::filesystem::path& file : opened)
        if (!checked.count(file.native()))
            if (std::string why = notAModFile(file, file.string()); !why.empty())
                throw platform::Failure(why);
    return opened;
}

void addInMemory(const std::vector<std::filesystem::path>& files, const platform::DriveMap& drives,
                 std::vector<std::string>& list) {
    for (const std::filesystem::path& file : files) {
        const auto dos = drives.toDos(file);
        if (!dos)
            throw platform::Failure("Cannot add " + file.string() +
                                    ": no drive of Bolt Rig's reaches it.");
        if (const std::string why = whyNoDosPath(*dos, file.string()); !why.empty())
            throw platform::Failure("Cannot add " + file.string() + ": " + why + ".");
        // The search covers what the list held on entry too, so a file already among the game's
        // Files is not repeated.
        if (std::find(list.begin(), list.end(), *dos) == list.end())
            list.push_back(*dos);
    }
}

namespace {

platform::DriveMap drivesAsTheyAre() {
    platform::DriveMap drives(platform::DriveMap::defaultPrefix());
    if (!drives.refusal().empty())
        throw platform::Failure(drives.refusal());
    return drives;
}

} // namespace

// Members are built in the order they are declared, so drives must stay ahead of host, which is
// made from it. A refused drive map throws from here, which is why printPlan creates this object
// inside its try.
PrintingHost::PrintingHost() : drives(drivesAsTheyAre()), host(drives) {
    host.setPlanningOnly();
    lookingOnce = host.lookOnce();
    locationProblem = ReadLocationFileOnly(state, host);
}

int printPlan(const ProgramOptions& options, std::string& out) {
    try {
        PrintingHost printing;
        const platform::DriveMap& drives = printing.drives;
        platform::Host& host = printing.host;
        AppState& state = printing.state;
        if (!printing.locationProblem.empty())
            throw platform::Failure(printing.locationProblem);
        const std::vector<std::filesystem::path> files = givenFiles(options, host);
        std::optional<GameId> game = options.game;
        // Declared outside the block because preset is found in it and is still read by
        // lastChoices further down.
        std::vector<Preset> presets;
        const Preset* preset = nullptr;
        if (!options.preset.empty()) {
            presets = readPresets(host);
            preset = findPreset(presets, options.preset);
            if (!preset) {
                out = "boltrig: " + unknownPresetText(options.preset, presets) + "\n";
                return 2;
            }
            game = preset->game;
        }
        if (!game)
            game = gameOfFiles(files);
        if (!game) {
            out = "boltrig: --print-plan needs --game: no game was named, and the files do not "
                  "tell one.\n";
            return 2;
        }
        if (preset)
            state.extrasOf(*game) = extrasOfPreset(*preset);
        else if (const std::string why = readExtras(*game, state, host); !why.empty())
            throw platform::Failure(why);
        // Has to follow the step above: filling the Extras from a preset assigns them whole and
        // would drop files added before.
        addInMemory(files, drives, state.extrasOf(*game).Files);
        const std::string& folder = state[*game].GameDir;
        // True for an empty folder and for one of blanks alone, so both count as not located.
        if (folder.find_first_not_of(' ') == std::string::npos)
            throw platform::Failure(std::string(gameRow(*game).name) +
                                    " is not located: run Setup (under Info).");
        host.changeDirectory(folder);
        const LaunchChoices choices = lastChoices(*game, state, host, preset);
        out = platform::planText(planLaunch(*game, choices, state, host));
        return 0;
    } catch (const platform::Failure& failure) {
        // A refusal goes into out like a plan does; only the status 1 tells them apart. Other
        // kinds of exception pass through to the caller.
        out = std::string("Refused: ") + failure.what() + "\n";
        return 1;
    }
}
