/*
 * Checks the address a player typed and turns a network game into what starts it: switches for an
 * engine, the text of a modem configuration, or a DOSBox serial setting. Both
 * engineNetworkArguments and dosBoxSerialSetting take the default port as a parameter, pass a Call
 * game's address through parseAddress and build their strings from the host and port it gives. The
 * rest reads the port from the environment, a serial value from a DOSBox configuration, and this
 * host's IPv4 addresses from the system. No function here keeps state between calls.
 */
#include "platform/engines/NetworkGame.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <vector>

namespace platform {

namespace {

constexpr int defaultMeetingPort = 2342;

// Maps ASCII letters alone, so the result does not depend on the locale and other bytes pass
// unchanged.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
}

// Why a host made of letters, digits, dots and dashes names no machine, or
// empty when it does: a dotted IPv4 address of four numbers from 0 to 255,
// or a name of DNS labels (letters, digits and dashes inside, none empty).
std::string notAMachine(std::string_view host) {
    std::vector<std::string_view> parts;
    // Splits at each dot and keeps empty parts: "a..b" gives "a", "" and "b", and a dot at the end
    // gives a last empty part, which the checks below then refuse.
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        parts.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    const bool numeric = host.find_first_not_of("0123456789.") == std::string_view::npos &&
                         host.find_first_of("0123456789") != std::string_view::npos;
    // Digits and dots alone mean an IPv4 address was intended, so "10.0.1" is refused here and not
    // taken for a name. A number without a dot has one part and is checked as a label instead.
    if (numeric && parts.size() > 1) {
        if (parts.size() != 4)
            return "an IPv4 address is four numbers from 0 to 255 with dots between them";
        // The length test comes before std::stoi: with at most three characters, all digits by
        // now, the conversion can neither throw nor overflow. "256" gets past the length and fails
        // the range.
        for (const std::string_view part : parts)
            if (part.empty() || part.size() > 3 || std::stoi(std::string(part)) > 255)
                return "\"" + std::string(part) +
                       "\" is not a number from 0 to 255, as each of an IPv4 address's four is";
        return {};
    }
    for (const std::string_view label : parts) {
        if (label.empty())
            return "a machine's name has no empty part between its dots, before the first or "
                   "after the last";
        if (label.front() == '-' || label.back() == '-')
            return "no part of a machine's name begins or ends with a dash";
        if (label.size() > 63)
            return "a part of a machine's name between dots is at most 63 characters long";
    }
    return {};
}

std::string trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(start, end - start + 1));
}

} // namespace

int meetingPort() {
    if (const char* text = std::getenv("BOLTRIG_MEETING_PORT"); text && *text) {
        char* end = nullptr;
        const long port = std::strtol(text, &end, 10);
        // The whole value must be a number: "2342x" leaves end at the x and gives the default. A
        // number too big for long comes back as the largest or smallest long, which the range
        // refuses.
        if (end && *end == '\0' && port >= 1 && port <= 65535)
            return int(port);
    }
    return defaultMeetingPort;
}

std::optional<Address> parseAddress(std::string_view text, int defaultPort, std::string* why) {
    // Each refusal leaves through here, so a null why is allowed; on success why is left as it
    // was.
    auto refuse = [&](const std::string& reason) -> std::optional<Address> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (text.empty())
        return refuse("no address was typed");
    if (text.find_first_of(" \t") != std::string_view::npos)
        return refuse("it holds a space");
    // The limit counts the whole text, so ":2342" takes 5 of the 64 characters.
    if (text.size() > maxAddressLength)
        return refuse("it is longer than " + std::to_string(maxAddressLength) + " characters");
    Address address;
    address.port = defaultPort;
    std::string_view host = text;
    // Splits at the first colon, so a second one lands in the port and is refused there as no
    // digit.
    if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        const std::string_view port = text.substr(colon + 1);
        // Five digits at most keep std::stoi within int: "99999" converts and is then refused by
        // the range, as "0" is.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse("the port after the colon must be a number from 1 to 65535");
        address.port = std::stoi(std::string(port));
        if (address.port < 1 || address.port > 65535)
            return refuse("the port after the colon must be a number from 1 to 65535");
    }
    if (host.empty())
        return refuse("it names no machine before the colon");
    // Must come before notAMachine, which takes for granted that only these characters are left.
    for (const char c : host)
        if (!isHostCharacter(c))
            return refuse(std::string("it holds the character '") + c +
                          "', and a machine's name or address is made of letters, digits, dots "
                          "and dashes");
    if (const std::string why = notAMachine(host); !why.empty())
        return refuse(why);
    address.host = std::string(host);
    return address;
}

std::string addressText(const Address& address) {
    return address.host + ":" + std::to_string(address.port);
}

std::string modemConfiguration(int speed) {
    // DOSBox's modem answers "OK" to ATZ; ATH0 hangs up.
    return "ATZ\r\nATH0\r\n" + std::to_string(speed) + "\r\n";
}

bool isSerialDriverSwitch(std::string_view word) {
    const std::string w = lowered(word);
    // The whole word has to match: "-COM1" does, "-com10" does not.
    for (const char* serial : {"-dial", "-answer", "-com1", "-com2", "-com3", "-com4", "-8250",
                               "-16550", "-9600", "-14400", "-38400", "-57600"})
        if (w == serial)
            return true;
    return false;
}

std::vector<std::string> engineNetworkArguments(const NetworkGame& game, int port) {
    if (game.type == NetworkGame::Type::None)
        return {};
    if (game.role == NetworkGame::Role::Call) {
        std::string why;
        // The parsed form always carries a port: "myhost" with port 2342 becomes "myhost:2342".
        // Text that does not parse is handed on as typed.
        const auto address = parseAddress(game.address, port, &why);
        return {ConnectSwitch, address ? addressText(*address) : game.address};
    }
    // The game begins when that many have joined.
    return {PrivateServerSwitch, NodesSwitch, std::to_string(game.players), PortSwitch,
            std::to_string(port)};
}

std::optional<std::string> dosBoxSerialSetting(const NetworkGame& game, int port) {
    const bool call = game.role == NetworkGame::Role::Call;
    std::optional<Address> address;
    if (call)
        address = parseAddress(game.address, port, nullptr);
    switch (game.type) {
    case NetworkGame::Type::None:
        return std::nullopt;
    case NetworkGame::Type::Modem:
        if (game.role == NetworkGame::Role::Neither)
            return std::nullopt;
        // Dialling needs no listening port (0 listens on none).
        return "modem listenport:" + std::to_string(call ? 0 : port);
    case NetworkGame::Type::SerialLink:
        if (call && address)
            return "nullmodem server:" + address->host + " port:" + std::to_string(address->port);
        return "nullmodem port:" + std::to_string(port);
    }
    return std::nullopt;
}

std::string configuredSerialPort(std::string_view configuration, int comPort) {
    const std::string key = "serial" + std::to_string(comPort);
    std::string value;
    bool inSerial = false;
    size_t start = 0;
    // The last line needs no newline: its end is the size, so start becomes size + 1 and the loop
    // stops.
    while (start <= configuration.size()) {
        size_t end = configuration.find('\n', start);
        if (end == std::string_view::npos)
            end = configuration.size();
        // Trimming also takes the "\r" of a DOS line ending, which would otherwise stay in the
        // value.
        const std::string line = trimmed(configuration.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Any other section's heading turns this off again, so a "serial1=" outside [serial]
            // is not read.
            inSerial = lowered(line).rfind("[serial]", 0) == 0;
            continue;
        }
        const size_t equals = line.find('=');
        // Assigned without leaving the loop, so a later line replaces an earlier one, even with an
        // empty value.
        if (inSerial && equals != std::string::npos &&
            lowered(trimmed(line.substr(0, equals))) == key)
            value = trimmed(line.substr(equals + 1));
    }
    return value;
}

bool serialPortIsFree(std::string_view setting) {
    const std::string s = lowered(trimmed(setting));
    // Only the first word decides, so parameters after "dummy" do not matter; without a blank the
    // whole text is the type.
    const std::string type = s.substr(0, s.find_first_of(" \t"));
    return type.empty() || type == "dummy" || type == "disabled";
}

std::vector<std::string> localAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) != 0)
        return addresses;
    for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before its family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET ||
            !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING) ||
            (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        // The text is copied into the vector, so it outlives the list that is freed below.
        if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            addresses.emplace_back(text);
    }
    ::freeifaddrs(all);
    return addresses;
}

} // namespace platform
