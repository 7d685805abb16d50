#include "plan/NetworkChoices.h"

namespace {

// A port never chosen is COM1, as for the serial driver.
int portOrFirst(int port) {
    return port ? port : 1;
}

} // namespace

platform::NetworkGame networkGame(std::string_view gameType, const AppState& state) {
    using platform::NetworkGame;
    NetworkGame game;
    if (gameType == "Modem") {
        game.type = NetworkGame::Type::Modem;
        game.comPort = portOrFirst(state.ModemPortArg);
        game.speed = state.BaudArg ? state.BaudArg : 57600;
        if (state.DialArg.mode == DialMode::Dial) {
            game.role = NetworkGame::Role::Call;
            game.address = state.DialArg.number;
        } else if (state.DialArg.mode == DialMode::Answer) {
            game.role = NetworkGame::Role::Wait;
        }
    } else if (gameType == "Serial Link") {
        game.type = NetworkGame::Type::SerialLink;
        game.comPort = portOrFirst(state.SerialPortArg);
        game.role = state.PeerAddress.empty() ? NetworkGame::Role::Wait : NetworkGame::Role::Call;
        game.address = state.PeerAddress;
    }
    return game;
}

bool waitsForOtherPlayer(const platform::NetworkGame& game, bool nativeEngine) {
    using platform::NetworkGame;
    if (game.type == NetworkGame::Type::None || game.role == NetworkGame::Role::Call)
        return false;
    return game.role == NetworkGame::Role::Wait || nativeEngine;
}

NetworkSide networkSide(const platform::NetworkGame& game, bool nativeEngine) {
    using platform::NetworkGame;
    if (game.type == NetworkGame::Type::None)
        return NetworkSide::Alone;
    if (!nativeEngine)
        return NetworkSide::BothPick;
    return game.role == NetworkGame::Role::Call ? NetworkSide::Joins : NetworkSide::Hosts;
}

std::string waitingMessage(const platform::NetworkGame& game, const std::string& gameName, int port,
                           const std::vector<std::string>& addresses, bool nativeEngine) {
    const std::string portText = ":" + std::to_string(port);
    std::string where;
    if (addresses.empty()) {
        where = "127.0.0.1" + portText +
                " (this machine has no network address now, so only a player on this same "
                "machine can join)";
    } else {
        for (size_t i = 0; i < addresses.size(); ++i)
            where += (i ? " or " : "") + addresses[i] + portText;
    }
    const bool many = nativeEngine && game.players > 2;
    const std::string how =
        game.type == platform::NetworkGame::Type::Modem
            ? "picks Modem as Game Type and Dial, and when asked for the phone number types"
            : "picks Serial Link as Game Type, and when asked for the other player's address "
              "types";
    // Nothing but the port keeps a stranger from the seat: said before it opens.
    const std::string anyone =
        " Anyone who can reach port " + std::to_string(port) + " of this computer may take " +
        (many ? "a seat" : "the other seat") + ", so start it when the other " +
        (many ? "players are" : "player is") + " ready to join.";
    if (many) {
        const int others = game.players - 1;
        return gameName + " waits for " + std::to_string(others) + " other players, a game of " +
               std::to_string(game.players) + ", so start it first. Each other player " + how +
               " this machine's address: " + where + ". Press OK to start; the game begins when " +
               (others == 2 ? std::string("both") : "all " + std::to_string(others)) +
               " have joined, and their games play by the settings of this one." + anyone;
    }
    std::string text = gameName +
                       " waits for the other player, so start it first. The other "
                       "player " +
                       how + " this machine's address: " + where +
                       ". Press OK to start; the game begins when the other player has joined";
    if (nativeEngine)
        return text + ", and their game plays by the settings of this one." + anyone;
    // Each DOS game is started with its own switches, and the serial
    // driver, not who waits, decides whose level and rules both play.
    return text +
           ". Both of you pick the same level, skill, Fast Monsters, Network Game and "
           "Time Limit: each game starts with its own settings, and settings that differ "
           "make the games drift apart." +
           anyone;
}
