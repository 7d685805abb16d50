#pragma once

#include <array>
#include <string>
#include <vector>

// The four games, in the order of the location file's lines and of every
// per-game table.
enum class GameId { Doom, Doom2, Heretic, Hexen };

inline constexpr std::array<GameId, 4> AllGames = {GameId::Doom, GameId::Doom2, GameId::Heretic,
                                                   GameId::Hexen};
// How many games there are: every per-game array has this many rows.
inline constexpr std::size_t GameCount = AllGames.size();

inline constexpr size_t indexOf(GameId game) {
    return static_cast<size_t>(game);
}

// A value for each game, given in AllGames' order: exactly one a game, or
// the program does not build, so that a game added to the list cannot get
// a zero in a table that was not brought up to date.
template <typename T> class ByGame {
public:
    template <typename... Values>
    requires(sizeof...(Values) == GameCount) constexpr ByGame(Values... values)
        : values_{T(values)...} {}
    constexpr const T& operator[](GameId game) const { return values_[indexOf(game)]; }

private:
    std::array<T, GameCount> values_;
};

// Where one game lives and how it is started, as read from the location file.
struct GameState {
    std::string ExePath; // the direct launch command: executable + " @Bolt_Rig.cfg"
    std::string DirPath; // the serial launch command: directory + "\sersetup.exe @Bolt_Rig.cfg"
    std::string GameDir; // the directory line as read, before anything was appended
};

// How a network game is played: together, or against each other (the
// second deathmatch rules, where items come back, in Doom and Doom II).
enum class NetGameRule { Cooperative, Deathmatch, AltDeath };

// What a launch does with a demo: nothing, record one, play one back, or
// play one back as fast as the machine can and time it.
enum class DemoUse { None, Record, PlayBack, TimeIt };

// What a game's Extras dialog holds, kept across launches and starts;
// the saved game and the demo only until the next launch.
struct GameExtras {
    // WADs and DeHackEd patches, full DOS paths, in the order they load.
    std::vector<std::string> Files;
    NetGameRule NetGame = NetGameRule::Cooperative;
    int TimeLimit = 0;   // minutes a deathmatch level lasts; 0: no limit
    int Players = 2;     // how many a native engine that waits hosts, 2 to 4
    int PlayerClass = 0; // Hexen: 0 Fighter, 1 Cleric, 2 Mage
    int SavedGame = -1;  // the slot loaded; -1: none
    DemoUse Demo = DemoUse::None;
    std::string DemoName; // 1 to 8 letters or digits, without ".lmp"
    // A native engine started instead of the located program (a DOS
    // path); empty: the program located in Setup.
    std::string Engine;
    // The engine family a native program whose name Bolt Rig does not know
    // is played as (its word: "crispy-doom"); empty: a vanilla engine.
    std::string PlayedAs;
    // The engine's compatibility level ("mbf21", "3"); empty: its default.
    std::string Compatibility;
    // Words the engine is given after everything else, as typed.
    std::string MoreSwitches;
    // The preset in force (its name), whose launches keep their saves, and
    // with OwnSettings their engine's settings, in a folder of its own;
    // empty: none.
    std::string Preset;
    bool OwnSettings = false;
    // Every map started with a pistol and nothing else, as a megawad is
    // often played (the engine's -pistolstart).
    bool PistolStart = false;
};

// How a modem game reaches the other player, as picked under Niche: not
// picked yet, Dial (with what was typed for it), or Answer.
enum class DialMode { NotChosen, Dial, Answer };
struct DialSetting {
    DialMode mode = DialMode::NotChosen;
    std::string number; // Dial: the number or address, exactly as typed
    bool operator==(const DialSetting&) const = default;
};

// The modem's serial chip, as picked under UART.
enum class Uart { NotChosen, Chip8250, Chip16550 };

// The program-wide record through which the dialogs talk to each other.
struct AppState {
    std::array<GameState, GameCount> games;
    std::array<GameExtras, GameCount> extras;

    // What the connection dialogs chose, kept for the rest of the run. The
    // response file writes each as its switch (" -dial 555", " -COM2",
    // " -16550", " -9600", " -com1"); one never chosen as an empty line.
    // Nothing here is switch text: the response file alone writes that.
    DialSetting DialArg;
    int ModemPortArg = 0; // COM1 to COM4; 0: never chosen
    Uart UartArg = Uart::NotChosen;
    int BaudArg = 0;       // 9600, 14400, 38400 or 57600; 0: never chosen
    int SerialPortArg = 0; // COM1 to COM4; 0: never chosen
    // The WAD picked in the WAD browser for the next launch, a DOS path;
    // empty: none. The response file writes it as " -file <path>".
    std::string WadArg;
    // Where a serial-link game reaches the other player ("host" or
    // "host:port"); empty when this machine waits. Not a switch: it is
    // never written into a response file.
    std::string PeerAddress;

    GameState& operator[](GameId game) { return games[indexOf(game)]; }
    const GameState& operator[](GameId game) const { return games[indexOf(game)]; }
    GameExtras& extrasOf(GameId game) { return extras[indexOf(game)]; }
    const GameExtras& extrasOf(GameId game) const { return extras[indexOf(game)]; }
};
