#pragma once

#include "platform/engines/NetworkGame.h"
#include "state/AppState.h"

#include <string>
#include <string_view>
#include <vector>

// The network game a launch's Game Type asks for, from what the connection
// dialogs stored: Modem dials the number of DialArg or answers, on the port
// of ModemPortArg at the speed of BaudArg; Serial Link waits, or reaches
// PeerAddress when one was given, on the port of SerialPortArg. A port that
// was never chosen means COM1, as for the serial driver; a speed never
// chosen, 57600. "Normal" and anything else: no network game.
platform::NetworkGame networkGame(std::string_view gameType, const AppState& state);

// Whether a launch of this network game waits for the other player, who
// then reaches this machine: answering, a serial link without an address,
// and, for a native engine (which hosts unless it joins), a modem game with
// neither Dial nor Answer picked.
bool waitsForOtherPlayer(const platform::NetworkGame& game, bool nativeEngine);

// Whose settings a network game plays by, as this side sees it.
enum class NetworkSide {
    Alone, // no network game
    Hosts, // a native engine that waits: the players who join take its settings
    Joins, // a native engine that calls: it plays by the host's settings
    // A DOS game: the serial driver links two games, each started with its
    // own switches, so both players pick the same.
    BothPick,
};
NetworkSide networkSide(const platform::NetworkGame& game, bool nativeEngine);

// What the waiting player is told before the game takes the screen: to
// start first, and which address and port the other player must use.
// A native engine that hosts waits for game.players - 1 players; a DOS
// game's players must pick the same settings on both sides.
std::string waitingMessage(const platform::NetworkGame& game, const std::string& gameName, int port,
                           const std::vector<std::string>& addresses, bool nativeEngine);
