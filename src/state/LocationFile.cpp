#include "state/LocationFile.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/TrustedPlace.h"
#include "state/GameTable.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const std::string setupAdvice =
    " Until the file is mended, or Setup (under Info) writes it anew, the games cannot be opened.";

// A location file another user could change would decide what runs: it is
// not read, and not written where another user could change it afterwards.
// Each returns why, or nothing.
std::optional<std::string> unreadable(const std::filesystem::path& file, struct stat* reached) {
    const auto open = platform::openToOtherUsers(file, platform::thePlayer(), reached);
    if (!open)
        return std::nullopt;
    const bool writable = !platform::openToOtherUsersForWriting(file);
    return "Bolt Rig does not read its location file " + std::string(LocationFilePath) + " (" +
           file.string() + "): " + open->text() + " Until then the games cannot be opened" +
           (writable ? "; Setup (under Info) writes a file of your own in its place."
                     : ", and Setup cannot write the file there either.");
}

std::optional<std::string> unwritable(const std::filesystem::path& file) {
    const auto open = platform::openToOtherUsersForWriting(file);
    if (!open)
        return std::nullopt;
    return "Bolt Rig does not write its location file " + std::string(LocationFilePath) + " (" +
           file.string() + "): " + open->text();
}

} // namespace

std::string_view defaultExePath(GameId game) {
    return gameRow(game).defaultExePath;
}
std::string_view defaultDirPath(GameId game) {
    return gameRow(game).defaultDirPath;
}

namespace {

std::string readLocationFile(AppState& state, const platform::Host& host, bool create);

} // namespace

std::string ReadLocationFile(AppState& state, const platform::Host& host) {
    return readLocationFile(state, host, true);
}

std::string ReadLocationFileOnly(AppState& state, const platform::Host& host) {
    return readLocationFile(state, host, false);
}

namespace {

// Reads the file's passes of eight lines (the four games' commands, then
// their folders): the last pass holds. A pass cut short is a failure.
void readPasses(platform::TextFile& in, AppState& state, const std::string& name) {
    std::array<std::string, 8> pass;
    size_t linesRead = 0;
    while (!in.atEnd()) {
        for (auto& line : pass) {
            if (in.atEnd())
                throw platform::Failure(name + " ends in the middle of its eight lines (it holds " +
                                        std::to_string(linesRead) + " lines).");
            line = in.readLine();
            ++linesRead;
        }
        for (GameId game : AllGames) {
            state[game].ExePath = pass[indexOf(game)];
            state[game].DirPath = pass[4 + indexOf(game)];
        }
    }
}

std::string readLocationFile(AppState& state, const platform::Host& host, bool create) {
    for (auto& game : state.games)
        game = GameState{};
    const std::string name(LocationFilePath);
    try {
        const std::filesystem::path file = host.hostPath(LocationFilePath);
        struct stat checked {};
        if (const auto why = unreadable(file, &checked))
            return *why;
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() ==
            std::filesystem::file_type::not_found) {
            if (create)
                host.createIfMissing(LocationFilePath);
            return {};
        }

        platform::TextFile in = host.openInput(LocationFilePath, MaxLocationFileSize);
        // What is read is what was checked, not a file put in its place since.
        if (struct stat st{}; ::fstat(in.descriptor(), &st) != 0 || st.st_dev != checked.st_dev ||
                              st.st_ino != checked.st_ino)
            throw platform::Refusal("Bolt Rig does not read its location file " + name + " (" +
                                    file.string() +
                                    "): it was replaced while Bolt Rig opened it. Start Bolt "
                                    "Rig again; if this happens again, another user may be "
                                    "changing the folder it is in.");
        readPasses(in, state, name);
        in.close();
    } catch (const platform::Refusal& refusal) {
        // Not the file's fault: Setup would not mend it.
        for (auto& game : state.games)
            game = GameState{};
        return refusal.what();
    } catch (const platform::Failure& failure) {
        for (auto& game : state.games)
            game = GameState{};
        return failure.what() + setupAdvice;
    }

    for (GameId game : AllGames) {
        GameState& g = state[game];
        g.GameDir = g.DirPath;
        g.ExePath += DirectCommandSuffix;
        g.DirPath += SerialCommandSuffix;
    }
    return {};
}

} // namespace

void WriteLocationFile(GameLocations& locations, const platform::Host& host) {
    if (const auto why = unwritable(host.hostPath(LocationFilePath)))
        throw platform::Refusal(*why);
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
