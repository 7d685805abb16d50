#include "platform/LaunchPlan.h"

#include "platform/Failure.h"
#include "platform/dos/DosBox.h"
#include "platform/dos/DriveMap.h"
#include "platform/engines/ResponseArguments.h"

#include <set>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string joined(const std::vector<std::string>& items, const std::string& last) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " " + last + " " : ", ") + items[i];
    return out;
}

// The DOS folder that holds a DOS path.
DosPath folderOf(DosPath path) {
    if (!path.names.empty())
        path.names.pop_back();
    return path;
}

// Checks that the program can be started on this host at all.
void checkProgram(const StartRequest& request, const ProgramFacts& program) {
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + inQuotes(request.commandLine) + ": " + why);
    };
    if (!program.refusal.empty())
        fail(program.refusal);
    if (!program.exists)
        fail("it names no program that exists." +
             (request.whenMissing.empty() ? std::string() : " " + request.whenMissing));
    switch (program.kind) {
    case ProgramKind::Native:
    case ProgramKind::Dos:
        return;
    case ProgramKind::WindowsPe:
        fail(request.program + " is a Windows program, which cannot be started on this system.");
    case ProgramKind::NotAProgram:
        break;
    }
    fail(request.program + " is not a program (no execute permission, and not a DOS program).");
}

// Where a game's IWAD can come from, for a player who has none.
std::string whereIwadsComeFrom(const StartRequest& request, const std::string& game) {
    std::string own, shareware;
    bool free = false;
    for (const std::string& name : request.iwadNames) {
        if (name.rfind("FREEDOOM", 0) == 0)
            free = true;
        else if (own.empty())
            own = name;
        else if (name.size() > 5 && name.compare(name.size() - 5, 5, "1.WAD") == 0)
            shareware = name;
    }
    std::string text = "An IWAD can come from your own copy of " + game + " (its " + own + ")";
    if (!shareware.empty())
        text += ", from its shareware episode, " + shareware + ", which may be shared freely";
    text += ", or from Debian's game-data-packager (sudo apt-get install game-data-packager), "
            "which makes a package of it from " +
            std::string(shareware.empty() ? "your copy. " : "either. ");
    if (free)
        text += "The free \"freedoom\" package (sudo apt-get install freedoom) plays in its "
                "place. ";
    return text + "Copy the IWAD into one of those folders.";
}

// A demo, as a native engine takes it: one recorded by its name as a full
// path in the folder it records in (the launcher's own where the game's
// folder is not the player's), one played back as the file found, no -warp while one is played
// back, and the request's arguments after the switches.
void demoArguments(LaunchPlan& plan, const StartRequest& request, const LaunchFacts& facts,
                   const fs::path& gameFolder) {
    const std::vector<std::string>& arguments = plan.arguments;
    auto isNumber = [](const std::string& word) {
        return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    };
    std::vector<std::string> kept;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (request.leaveOutWarp && arguments[i] == "-warp") {
            while (i + 1 < arguments.size() && isNumber(arguments[i + 1]))
                ++i;
            continue;
        }
        kept.push_back(arguments[i]);
        const bool demo =
            arguments[i] == "-record" || arguments[i] == "-playdemo" || arguments[i] == "-timedemo";
        if (demo && i + 1 < arguments.size()) {
            const bool played = arguments[i] != "-record" && !request.playedDemo.empty();
            kept.push_back(played ? request.playedDemo.string()
                                  : (facts.recordFolder(gameFolder) / arguments[i + 1]).string());
            ++i;
        }
    }
    kept.insert(kept.end(), request.extraArguments.begin(), request.extraArguments.end());
    plan.arguments = std::move(kept);
}

// Gives an engine the game's IWAD, the first found where the engine looks
// and no other user can change it; a failure that says where it looked.
void giveIwad(LaunchPlan& plan, const StartRequest& request, const LaunchFacts& facts,
              const fs::path& gameFolder, const std::string& game) {
    const std::vector<fs::path> folders = facts.iwadFolders(gameFolder);
    std::string passedOver;
    const auto iwad = facts.findIwad(request.iwadNames, folders, &passedOver);
    if (!iwad) {
        std::vector<std::string> places;
        for (const fs::path& folder : folders)
            places.push_back(folder.string());
        throw Failure("Cannot start " + game + " with " + request.program +
                      ": it is an engine that plays whichever game's IWAD it finds, and no IWAD "
                      "of " +
                      game + " was found. Bolt Rig looked for " + joined(request.iwadNames, "or") +
                      " (any letter case) in " + joined(places, "and") + ". " +
                      whereIwadsComeFrom(request, game) +
                      (passedOver.empty()
                           ? std::string()
                           : " It passed over an IWAD that is not yours alone: " + passedOver));
    }
    // An engine reads more than its IWAD from the IWAD's folder (Crispy
    // Doom NERVE.WAD, DSDA-Doom a .gwa): from one others may add to, it is
    // given a link in a folder of the launcher's own instead.
    fs::path given = *iwad;
    if (!facts.sharedFolder(iwad->parent_path()).empty()) {
        given = facts.keptIwad(*iwad);
        plan.links.push_back({given, *iwad});
    }
    plan.arguments = {"-iwad", given.string()};
}

void planNative(LaunchPlan& plan, const StartRequest& request, const ProgramFacts& program,
                const LaunchFacts& facts) {
    // An engine is not given the command line's response file: the message
    // names the game and the program instead.
    const std::string game = request.game.empty() ? "the game" : request.game;
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + game + " with " + request.program + ": " + why);
    };
    if (!program.whyOthersCanChangeIt.empty())
        fail(program.whyOthersCanChangeIt);
    const int port = facts.meetingPort();
    const fs::path gameFolder = facts.hostPath(request.folder);
    plan.folder = facts.engineFolder(gameFolder);
    plan.folderKept = plan.folder != gameFolder;

    // An engine plays whichever IWAD it finds first: it is given the game's.
    if (!request.iwadNames.empty())
        giveIwad(plan, request, facts, gameFolder, game);

    // The switches themselves, from the bytes just decided: not every
    // engine reads a response file. An engine has no serial driver, so a
    // network game leaves that driver's switches out.
    const bool network = request.network.type != NetworkGame::Type::None;
    try {
        for (std::string& argument : responseArguments(
                 request.responseBytes,
                 [network](std::string_view word) { return network && isSerialDriverSwitch(word); },
                 [&facts](const std::string& dos) { return facts.hostPath(dos).string(); }))
            plan.arguments.push_back(argument == "-file" ? request.wadSwitch : std::move(argument));
    } catch (const Failure& failure) {
        fail(failure.what());
    }
    plan.environment = facts.wadFoldersClosedToOthers();
    demoArguments(plan, request, facts, gameFolder);
    for (std::string& argument : engineNetworkArguments(request.network, port))
        plan.arguments.push_back(std::move(argument));
    plan.arguments.insert(plan.arguments.end(), request.moreArguments.begin(),
                          request.moreArguments.end());
    plan.start = LaunchPlan::Start::Program;
    plan.program = program.host;
}

// Checks that DOSBox can run a DOS program in a folder and reach every
// path it must; returns the drives it mounts (all but Z: and those that
// cannot be mounted and are not used). A failure says what cannot be reached.
std::vector<DosBoxMount> dosBoxMounts(const DosPath& program, const DosPath& directory,
                                      const std::vector<DosPath>& reached,
                                      const LaunchFacts& facts) {
    // DOSBox keeps drive Z: for its own programs.
    for (const DosPath& path : {program, directory})
        if (path.drive == 'Z')
            throw Failure(program.text() +
                          " is a DOS program on drive Z:, which DOSBox keeps for itself. Put DOS "
                          "games on another drive, such as C:.");
    std::set<char> used;
    for (const DosPath& path : reached)
        used.insert(path.drive);
    std::vector<DosBoxMount> mounts;
    std::set<char> mounted;
    for (const DriveFacts& drive : facts.drives()) {
        if (drive.letter == 'Z')
            continue;
        // A drive that cannot be mounted is left out, unless the game uses it.
        if (!drive.unusable.empty()) {
            if (used.count(drive.letter))
                throw Failure(drive.unusable);
            continue;
        }
        // DOSBox reads a drive's root when it mounts it: one that others may
        // fill is mounted only for a launch that needs it.
        if (!drive.shared.empty() && !used.count(drive.letter))
            continue;
        mounts.emplace_back(drive.letter, drive.root);
        mounted.insert(drive.letter);
    }
    for (const DosPath& path : reached)
        if (const std::string why = unreachableInDosBox(path, mounted); !why.empty())
            throw Failure(dosBoxCannotReach(path, why));
    return mounts;
}

void planDosBox(LaunchPlan& plan, const StartRequest& request, const LaunchFacts& facts) {
    auto fail = [&](const std::string& why) {
        throw Failure("Cannot start " + inQuotes(request.commandLine) + ": " + why);
    };
    const DosPath directory = parseDosPath(request.folder);
    const DosPath programPath = resolveDosPath(request.folder, request.program);

    // Every DOS path the program must reach: its folder, itself, its
    // response file and each DOS path in it.
    std::vector<DosPath> reached{directory, programPath,
                                 resolveDosPath(request.folder, request.responseFile)};
    for (const std::string& word : responseArguments(request.responseBytes, nullptr,
                                                     [](const std::string& dos) { return dos; }))
        if (isDosAbsolute(word))
            reached.push_back(parseDosPath(word));
    DosBoxRun run;
    try {
        run.mounts = dosBoxMounts(programPath, directory, reached, facts);
    } catch (const Failure& failure) {
        fail(failure.what());
    }
    plan.program = facts.dosBox();
    if (plan.program.empty())
        fail(programPath.text() +
             " is a DOS program, which runs in DOSBox, and DOSBox is not installed. Install the "
             "Debian package \"dosbox\" (sudo apt-get install dosbox).");

    // A serial port the player set up is theirs: the launcher adds nothing to it.
    const NetworkGame& network = request.network;
    if (network.type != NetworkGame::Type::None && !request.playersSerialPort) {
        if (const auto setting = dosBoxSerialSetting(network, facts.meetingPort()))
            run.serialSettings.emplace_back("serial" + std::to_string(network.comPort), *setting);
    }
    run.currentDirectory = directory.text();
    run.commandLine = programPath.text() + request.tail;
    try {
        plan.dosBoxConfiguration = dosBoxConfiguration(run);
        plan.privateFolder = facts.privateFolder();
    } catch (const Refusal&) {
        throw;
    } catch (const Failure& failure) {
        fail(failure.what());
    }

    // The serial driver reads the modem's strings from the game's folder
    // when it dials or answers; one the player has is theirs.
    if (network.type == NetworkGame::Type::Modem && network.role != NetworkGame::Role::Neither) {
        // DOS names know no letter case: DOSBox may give the driver any
        // file of that name, so none may be another user's.
        if (const auto theirs = facts.otherUsersFile(facts.hostPath(directory.text()), "MODEM.CFG"))
            throw Failure(othersModemConfiguration(request.commandLine, *theirs));
        const std::string name =
            directory.text() + (directory.names.empty() ? "" : "\\") + "MODEM.CFG";
        plan.newFile = PlannedFile{name, facts.hostPath(name), modemConfiguration(network.speed)};
    }
    plan.start = LaunchPlan::Start::DosBox;
    plan.arguments = {"-userconf"};
    plan.folder = facts.hostPath(directory.text());
}

} // namespace

std::string othersModemConfiguration(const std::string& commandLine, const OtherUsersFile& theirs) {
    return "Cannot start " + inQuotes(commandLine) +
           ": the serial driver reads how the modem dials from MODEM.CFG in the game's folder, "
           "and " +
           theirs.path.string() + " there belongs to " + theirs.owner +
           ". Bolt Rig lets no file of another user's decide what the serial driver reads. Remove "
           "it (or ask its owner to), or copy the game into a folder of your own.";
}

PlannedFile responseFilePlace(const std::string& dosPath, const ProgramFacts& reader,
                              const LaunchFacts& facts) {
    PlannedFile file{dosPath, facts.hostPath(dosPath), {}};
    const bool dos = reader.is(ProgramKind::Dos);
    // Another user's file in its place is left alone. A native engine is
    // given the file by its path, so only an entry of just that name is in
    // the way; the folder's other names do not matter.
    const bool othersInTheWay = !dos && facts.otherUsersEntry(file.place);
    if (!othersInTheWay && facts.mayReplace(file.place))
        return file;
    // A DOS game reads the file in its folder; anything else (a native
    // engine, or a program that is missing, which the start then reports)
    // is given the switches from a file kept elsewhere.
    if (dos) {
        const DosPath path = parseDosPath(dosPath);
        throw Refusal(
            "Cannot write " + path.text() + ": you may not write that file in its folder " +
            folderOf(path).text() + " (" + file.place.parent_path().string() +
            "). The game there is a DOS game: it reads the options you pick from " +
            file.place.filename().string() +
            " in its own folder and keeps your saved games there, so Bolt Rig must be able to "
            "write in that folder. Copy the game into a folder of your own on drive C (such as "
            "C:\\GAMES), then locate it there with Setup (under Info), or make the folder "
            "writable for you.");
    }
    file.place = facts.keptResponseFile(file.place);
    file.kept = true;
    return file;
}

std::string dosBoxCannotRun(const std::string& program, const LaunchFacts& facts) {
    try {
        const DosPath path = parseDosPath(program);
        const DosPath directory = folderOf(path);
        dosBoxMounts(path, directory, {directory, path}, facts);
    } catch (const Failure& failure) {
        return failure.what();
    }
    return {};
}

void planStart(LaunchPlan& plan, const StartRequest& request, const ProgramFacts& program,
               const LaunchFacts& facts) {
    plan.commandLine = request.commandLine;
    checkProgram(request, program);
    if (program.kind == ProgramKind::Native)
        planNative(plan, request, program, facts);
    else
        planDosBox(plan, request, facts);
}

} // namespace platform
