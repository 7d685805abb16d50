#include "launch/LaunchPlanner.h"

#include "app/LocationFile.h"
#include "launch/NetworkChoices.h"
#include "launch/OptionTables.h"
#include "platform/Failure.h"

namespace {

using platform::NetworkGame;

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

std::string serialDriverMissing(const GameState& game) {
    return "sersetup.exe is the serial driver that comes with the game: Modem and Serial Link "
           "games start it from the game's folder, " +
           game.GameDir +
           ". Copy it there from the game's disks (it is in the same folder as the game on "
           "them), or pick \"Normal\" as Game Type.";
}

} // namespace

platform::PlannedFile responseFileOf(GameId game, const AppState& state,
                                     const platform::LaunchFacts& facts) {
    const GameState& where = state[game];
    return platform::responseFilePlace(responseFilePath(where),
                                       facts.program(locatedProgram(where)), facts);
}

platform::LaunchPlan planLaunch(GameId game, const LaunchChoices& choices, const AppState& state,
                                const platform::LaunchFacts& facts) {
    const LaunchOptionTable& table = optionTable(game);
    const GameState& where = state[game];
    const std::string responseName = responseFilePath(where);
    const platform::ProgramFacts locatedFacts = facts.program(locatedProgram(where));
    const NetworkGame network = networkGame(choices.gameType, state);
    std::optional<std::string> command = launchCommand(where, choices.gameType);

    // A native engine has no serial driver: it plays over the network
    // itself, so its serial command starts the engine.
    const bool native = locatedFacts.is(platform::ProgramKind::Native);
    platform::StartRequest request;
    platform::ProgramFacts started = locatedFacts;
    request.program = locatedProgram(where);
    if (command && network.type != NetworkGame::Type::None) {
        if (native) {
            command = where.ExePath;
        } else {
            request.program = serialDriver(where);
            request.whenMissing = serialDriverMissing(where);
            started = facts.program(request.program);
        }
    }
    // A DOS game through a serial port the player set up (a real modem,
    // their own link) dials and waits as the player has it.
    const bool playersPort = command && network.type != NetworkGame::Type::None &&
                             started.is(platform::ProgramKind::Dos) &&
                             facts.playersSerialPort(network.comPort);

    // The response file holds the program state's switches, except that a
    // DOS serial driver dials the address with its port.
    AppState written = state;
    const int port = facts.meetingPort();
    if (command && network.role == NetworkGame::Role::Call && !playersPort) {
        std::string why;
        const auto address = platform::parseAddress(network.address, port, &why);
        if (!address)
            throw platform::Failure(refusedAddress(network, why, port));
        if (!native && network.type == NetworkGame::Type::Modem)
            written.DialArg = " -dial " + platform::addressText(*address);
    }

    platform::LaunchPlan plan;
    plan.responseFile = platform::responseFilePlace(responseName, locatedFacts, facts);
    plan.responseFile.content = responseBytes(responseSwitches(game, choices, written));
    if (!command)
        return plan;

    request.commandLine = *command;
    request.tail = std::string(DirectCommandSuffix);
    request.folder = where.GameDir;
    request.responseFile = responseName;
    request.responseBytes = plan.responseFile.content;
    request.network = network;
    request.playersSerialPort = playersPort;
    request.game = table.name;
    request.iwadNames = table.iwadNames;
    platform::planStart(plan, request, started, facts);

    if (!playersPort && waitsForOtherPlayer(network, native))
        plan.startFirst = waitingMessage(network, table.name, port, facts.localAddresses());
    return plan;
}
