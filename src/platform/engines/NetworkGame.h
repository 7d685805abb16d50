#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A game between two launchers over the network, as the launch dialogs'
// Modem and Serial Link game types mean it on this host.
struct NetworkGame {
    enum class Type { None, Modem, SerialLink };
    // Wait: this machine waits for the other player (answers, or hosts).
    // Call: it reaches the other player at address (dials, or joins).
    // Neither: a modem game for which neither Dial nor Answer was picked.
    enum class Role { Neither, Wait, Call };

    Type type = Type::None;
    Role role = Role::Neither;
    std::string address; // for Call: the other player's address, as typed
    int comPort = 1;     // the serial port the serial driver uses, 1 to 4
    int speed = 57600;   // the modem's speed, for a modem game
    int players = 2;     // how many play, when this machine hosts
};

// The TCP and UDP port games started by the launcher meet on: 2342, the
// Doom network port, unless BOLTRIG_MEETING_PORT names another.
int meetingPort();

// A host and port to reach.
struct Address {
    std::string host;
    int port = 0;
};

// The longest address DOSBox's modem dials.
inline constexpr size_t maxAddressLength = 64;

// Reads an address as the player typed it: a host name (DNS labels of
// letters, digits and inner dashes, none empty) or a dotted IPv4 address
// (four numbers from 0 to 255), optionally followed by ":port"; without a
// port it is the meeting port. Text that cannot be dialled or connected to
// as it stands (empty, spaces, more than maxAddressLength characters,
// anything else in the host, a port outside 1 to 65535) gives nothing, and
// why says what is wrong.
std::optional<Address> parseAddress(std::string_view text, int defaultPort, std::string* why);

// "host:port", as a dial line and -connect take it.
std::string addressText(const Address& address);

// What the serial driver reads from MODEM.CFG: the modem's init string, its
// hang-up string and the speed, each on a line.
std::string modemConfiguration(int speed);

// Whether a response-file switch is one of the serial driver's (-dial,
// -answer, -com1 to -com4 in any case, -8250, -16550 and the speeds).
bool isSerialDriverSwitch(std::string_view word);

// The network switches of an engine of the Chocolate Doom family: hosting a
// private game, hosting one that is announced (which the launcher never
// asks for, but an engine takes), joining, the port, and how many play.
inline constexpr const char* PrivateServerSwitch = "-privateserver";
inline constexpr const char* PublicServerSwitch = "-server";
inline constexpr const char* ConnectSwitch = "-connect";
inline constexpr const char* PortSwitch = "-port";
inline constexpr const char* NodesSwitch = "-nodes";
inline constexpr std::array<const char*, 5> EngineNetworkSwitches = {
    PrivateServerSwitch, PublicServerSwitch, ConnectSwitch, PortSwitch, NodesSwitch};

// The network switches an engine of the Chocolate Doom family starts with: waiting
// (or a modem game with neither role) hosts a private game on the
// meeting port, for game.players; calling joins the game at the address.
std::vector<std::string> engineNetworkArguments(const NetworkGame& game, int port);

// The DOSBox setting of a serial port that carries a network game, such as
// "modem listenport:2342" or "nullmodem server:192.0.2.7 port:2342"; none
// for a modem game with neither role. Call addresses must have been checked
// with parseAddress.
std::optional<std::string> dosBoxSerialSetting(const NetworkGame& game, int port);

// The value a DOSBox configuration gives serialN in its [serial] section,
// as written (the last one wins), or empty when it gives none.
std::string configuredSerialPort(std::string_view configuration, int comPort);

// Whether a player's own serial port setting leaves the port free for the
// launcher: unset, "dummy" or "disabled".
bool serialPortIsFree(std::string_view setting);

// This machine's addresses on the local networks (IPv4, not loopback), for
// telling the other player where to reach it.
std::vector<std::string> localAddresses();

} // namespace platform
