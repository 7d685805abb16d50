/*
 * Reads and writes the location file: four program paths in the order of the games, then their
 * four folders in the same order. Reading clears every game, fills the state from the lines, and
 * only then derives the commands by adding suffixes. A platform::Failure while reading clears the
 * games again and comes back as text for the player, whereas one while writing goes on to the
 * caller.
 */
#include "app/LocationFile.h"

#include "platform/Failure.h"
#include "platform/Host.h"

#include <filesystem>
#include <system_error>

namespace {

// Looked up by indexOf(game), so both tables must keep that order.
constexpr std::array<std::string_view, 4> DefaultExePaths = {
    "C:\\doom\\doom.exe", "C:\\doom2\\doom2.exe", "C:\\heretic\\heretic.exe",
    "C:\\hexen\\hexen.exe"};
constexpr std::array<std::string_view, 4> DefaultDirPaths = {"C:\\doom", "C:\\doom2", "C:\\heretic",
                                                             "C:\\hexen"};

const std::string setupAdvice =
    " Until the file is mended, or Setup (under Info) writes it anew, the games cannot be opened.";

} // namespace

std::string_view defaultExePath(GameId game) {
    return DefaultExePaths[indexOf(game)];
}
std::string_view defaultDirPath(GameId game) {
    return DefaultDirPaths[indexOf(game)];
}

std::string ReadLocationFile(AppState& state, const platform::Host& host) {
    for (auto& game : state.games)
        game = GameState{};
    const std::string name(LocationFilePath);
    try {
        const std::filesystem::path file = host.hostPath(LocationFilePath);
        std::error_code ec;
        // symlink_status does not follow links, so a link that leads nowhere counts as present and
        // goes on to openInput. A file that is truly absent is created, and the games stay empty
        // without suffixes.
        if (std::filesystem::symlink_status(file, ec).type() ==
            std::filesystem::file_type::not_found) {
            host.createIfMissing(LocationFilePath);
            return {};
        }

        platform::TextFile in = host.openInput(LocationFilePath);
        std::array<std::string, 8> pass;
        size_t linesRead = 0;
        // Each pass takes eight lines and overwrites the one before, so of 16 lines the last eight
        // count, while 11 lines fail in the second pass. An empty file skips the loop.
        while (!in.atEnd()) {
            for (auto& line : pass) {
                if (in.atEnd())
                    throw platform::Failure(name +
                                            " ends in the middle of its eight lines (it holds " +
                                            std::to_string(linesRead) + " lines).");
                line = in.readLine();
                ++linesRead;
            }
            for (GameId game : AllGames) {
                state[game].ExePath = pass[indexOf(game)];
                // The game at index 1 takes pass[1] as its program and pass[5] as its folder.
                state[game].DirPath = pass[4 + indexOf(game)];
            }
        }
        in.close();
    } catch (const platform::Failure& failure) {
        // A complete pass may have filled the games before a later one failed.
        for (auto& game : state.games)
            game = GameState{};
        return failure.what() + setupAdvice;
    }

    for (GameId game : AllGames) {
        GameState& g = state[game];
        // Copied before the suffix is added below, because GameDir must stay a plain folder.
        g.GameDir = g.DirPath;
        g.ExePath += DirectCommandSuffix;
        g.DirPath += SerialCommandSuffix;
    }
    return {};
}

// Games not located get their default paths in the caller's locations as well as in the file.
void WriteLocationFile(GameLocations& locations, const platform::Host& host) {
    platform::TextFile out = host.openReplacing(LocationFilePath);
    for (GameId game : AllGames) {
        GameLocation& location = locations[indexOf(game)];
        if (!location.Located)
            location.ExePath = defaultExePath(game);
        out.writeLine(location.ExePath);
    }
    for (GameId game : AllGames) {
        GameLocation& location = locations[indexOf(game)];
        if (!location.Located)
            location.DirPath = defaultDirPath(game);
        out.writeLine(location.DirPath);
    }
    out.close();
}
