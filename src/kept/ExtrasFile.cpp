/*
 * Keeps each game's Extras between runs as lines of key=value, in a file with a section for each
 * game. extrasLines and readExtrasLine are the two directions of one format and have to be changed
 * together. readExtras and writeExtras carry a game's section between that file and AppState, and
 * both first refuse a place that is open to other users. readExtras returns its reason as text,
 * while writeExtras throws a Failure. addModFiles joins the two: it reads, appends to Files and
 * writes.
 */
#include "kept/ExtrasFile.h"

#include "kept/Presets.h"
#include "mods/ExtraFiles.h"
#include "mods/ModFiles.h"
#include "plan/EngineTable.h"
#include "plan/OptionTables.h"
#include "plan/PlayRules.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/SectionFile.h"
#include "platform/files/TrustedPlace.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file of a few paths a game: anything larger is no file of this kind,
// and none is written larger (thousands of WADs with long paths fit).
constexpr size_t maxExtrasSize = 1024 * 1024;

// Each key includes its equals sign, so a line matches only when its key ends there, and the rest
// of the line is the value.
const std::string fileKey = "file=";

// The rows of fixed entries, each stored as a word or a number.
const std::string netGameKey = "netgame=";
const std::string timeLimitKey = "timelimit=";
const std::string playersKey = "players=";
const std::string classKey = "class=";
const std::string engineKey = "engine=";
const std::string playedAsKey = "playedas=";
const std::string compatKey = "compat=";
const std::string switchesKey = "switches=";
const std::string presetKey = "preset=";
const std::string ownSettingsKey = "ownsettings=";
const std::string pistolStartKey = "pistolstart=";

// The most of More Switches that is kept: a line of words, not a file.
constexpr size_t maxSwitches = 1024;
// The index of a word here is the one that netGameAt takes and netGameIndex gives, so the order
// must follow theirs.
constexpr const char* netGameWords[] = {"cooperative", "deathmatch", "deathmatch2"};

// The value after key on a line, or nothing when the line has another key.
std::optional<std::string> valueOf(const std::string& line, const std::string& key) {
    // Looking backwards from position 0 can match only at the start of the line, so a key inside a
    // path is not taken for one.
    if (line.rfind(key, 0) != 0)
        return std::nullopt;
    return line.substr(key.size());
}

// A small number as written, or -1 for anything else.
int numberIn(const std::string& text) {
    // Three digits at most keep std::stoi from overflowing: "999" is read, "1000" gives -1.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

} // namespace

// Takes one line into extras. A line with an unknown key or a refused value matches no branch and
// changes nothing, so one bad line costs only itself. file= lines add up in order; for the other
// keys a later accepted line replaces an earlier one. The checks matter because the file can be
// edited by hand.
void readExtrasLine(GameId game, const std::string& line, GameExtras& extras) {
    if (const auto file = valueOf(line, fileKey); file && !file->empty())
        extras.Files.push_back(*file);
    else if (const auto word = valueOf(line, netGameKey)) {
        for (int i = 0; i < int(std::size(netGameWords)); ++i)
            if (*word == netGameWords[i])
                extras.NetGame = netGameAt(game, i);
    } else if (const auto minutes = valueOf(line, timeLimitKey))
        extras.TimeLimit = timeLimitAt(timeLimitIndex(numberIn(*minutes)));
    else if (const auto players = valueOf(line, playersKey))
        extras.Players = playersAt(playersIndex(numberIn(*players)));
    else if (const auto playerClass = valueOf(line, classKey))
        extras.PlayerClass = classIndex(game, numberIn(*playerClass));
    else if (const auto engine = valueOf(line, engineKey);
             engine && platform::isDosAbsolute(*engine) && fitsInResponseFile(*engine))
        extras.Engine = *engine;
    else if (const auto family = valueOf(line, playedAsKey);
             family && !family->empty() && familyWord(familyOfProgram({}, *family)) == *family)
        extras.PlayedAs = *family;
    else if (const auto level = valueOf(line, compatKey);
             level && level->size() <= 16 &&
             level->find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.") == std::string::npos)
        extras.Compatibility = *level;
    else if (const auto words = valueOf(line, switchesKey);
             words && words->size() <= maxSwitches && fitsInResponseFile(*words))
        extras.MoreSwitches = *words;
    else if (const auto preset = valueOf(line, presetKey);
             preset && presetNameProblem(*preset).empty())
        extras.Preset = *preset;
    else if (const auto own = valueOf(line, ownSettingsKey))
        extras.OwnSettings = *own == "1";
    else if (const auto pistol = valueOf(line, pistolStartKey))
        extras.PistolStart = *pistol == "1";
}

// Writes only what differs from a new GameExtras, so Extras left as they were give no lines at
// all. Reading works with this, as readExtras starts from the same defaults.
std::vector<std::string> extrasLines(GameId game, const GameExtras& extras) {
    std::vector<std::string> lines;
    for (const std::string& file : extras.Files)
        lines.push_back(fileKey + file);
    const GameExtras defaults;
    if (extras.NetGame != defaults.NetGame)
        lines.push_back(netGameKey + netGameWords[netGameIndex(extras.NetGame)]);
    if (extras.TimeLimit != defaults.TimeLimit)
        lines.push_back(timeLimitKey + std::to_string(extras.TimeLimit));
    if (extras.Players != defaults.Players)
        lines.push_back(playersKey + std::to_string(extras.Players));
    // Class 0 is the one left out; it is what remains when no class line is read.
    if (const int playerClass = classIndex(game, extras.PlayerClass))
        lines.push_back(classKey + std::to_string(playerClass));
    if (!extras.Engine.empty())
        lines.push_back(engineKey + extras.Engine);
    if (!extras.PlayedAs.empty())
        lines.push_back(playedAsKey + extras.PlayedAs);
    if (!extras.Compatibility.empty())
        lines.push_back(compatKey + extras.Compatibility);
    // Cut to the length readExtrasLine accepts. A longer line would be written but refused whole
    // at the next read: 1100 characters are kept as the first 1024.
    if (!extras.MoreSwitches.empty())
        lines.push_back(switchesKey + extras.MoreSwitches.substr(0, maxSwitches));
    if (!extras.Preset.empty())
        lines.push_back(presetKey + extras.Preset);
    if (extras.OwnSettings)
        lines.push_back(ownSettingsKey + "1");
    if (extras.PistolStart)
        lines.push_back(pistolStartKey + "1");
    return lines;
}

namespace {

fs::path placeOf(const platform::Host& host) {
    return host.driveMap().prefix() / ExtrasFileName;
}

} // namespace

// Returns an empty string when the Extras were read, else the reason in words for the player.
std::string readExtras(GameId game, AppState& state, const platform::Host& host) {
    GameExtras& extras = state.extrasOf(game);
    // Cleared before anything can fail, so after a refusal the game has default Extras and not
    // those of an earlier read.
    extras = GameExtras{};
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsers(place))
        return "Bolt Rig does not read what it remembers of the Extras (" + place.string() +
               "): " + open->text();
    try {
        platform::Sections sections = platform::readSections(place, maxExtrasSize);
        // A game without a section gets an empty one from operator[], and so keeps the defaults.
        for (const std::string& line : sections[gameRow(game).word])
            readExtrasLine(game, line, extras);
    } catch (const platform::Failure& failure) {
        return std::string(failure.what()) +
               " Bolt Rig remembers no Extras until it is mended or removed.";
    }
    return {};
}

// Replaces this game's section with what state holds now. A caller that has not read the Extras
// first would write over what the file remembered.
void writeExtras(GameId game, const AppState& state, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsersForWriting(place))
        throw platform::Failure("Bolt Rig does not write what it remembers of the Extras (" +
                                place.string() + "): " + open->text());
    platform::replaceSection(place, maxExtrasSize,
                             "What Bolt Rig's Extras dialogs hold, a section a game.", gameWords(),
                             gameRow(game).word, extrasLines(game, state.extrasOf(game)));
}

// Works on a copy, so a file that is gone is left out of the launch but stays in the Extras. Only
// the state Gone removes an entry; files in another state are kept.
GameExtras extrasAsLaunched(const GameExtras& extras, const platform::Host& host) {
    GameExtras launched = extras;
    std::erase_if(launched.Files, [&](const std::string& file) {
        return host.listedFile(file).state == platform::Host::ListedFile::State::Gone;
    });
    return launched;
}

// Returns an empty string on success, else the reason. The paths are turned into DOS paths before
// state is touched, so a failure there leaves the Extras as they were.
std::string addModFiles(GameId game, const std::vector<fs::path>& given, AppState& state,
                        const platform::Host& host, const platform::WorkRunner& run) {
    // The files added are looked at once each, with their folders.
    const std::shared_ptr<void> lookingOnce = host.lookOnce();
    std::vector<std::string> adding;
    try {
        adding = modFilesAsDos(given, host, run);
    } catch (const platform::Failure& failure) {
        return failure.what();
    }
    // Read anew from the file, so that the write below keeps what is there and does not go by what
    // state happened to hold.
    if (std::string why = readExtras(game, state, host); !why.empty())
        return why;
    std::vector<std::string>& list = state.extrasOf(game).Files;
    const std::vector<std::string> before = list;
    // The list grows as it is searched, so repeats among the new files are dropped too: A.WAD with
    // B.WAD, A.WAD and B.WAD added becomes A.WAD, B.WAD. Paths are compared exactly as spelled.
    for (const std::string& dos : adding)
        if (std::find(list.begin(), list.end(), dos) == list.end())
            list.push_back(dos);
    try {
        writeExtras(game, state, host);
    } catch (const platform::TooLarge& failure) {
        // Over the size limit, the list in state goes back to what was read, so that it agrees
        // with the words "Nothing was added."
        list = before;
        return std::string(failure.what()) + " Nothing was added.";
    } catch (const platform::Failure& failure) {
        return failure.what();
    }
    return {};
}
