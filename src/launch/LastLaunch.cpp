#include "launch/LastLaunch.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/SectionFile.h"
#include "platform/files/TrustedPlace.h"
#include "state/GameTable.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A few short lines a game: anything larger is no file of this kind.
constexpr size_t maxLastLaunchSize = 64 * 1024;

// The keys of the six boxes, in their order, then the others'.
constexpr std::array<const char*, 6> boxKeys = {
    "gametype=", "skill=", "warp=", "fast=", "turbo=", "monsters="};
const std::string wadKey = "wad=";

// The most of a box's text that is kept: every entry of every list fits, and
// four games of such lines stay far below the file's size.
constexpr size_t maxBoxText = 255;

// A text cut to at most maxBoxText bytes, not inside a UTF-8 character.
std::string bounded(std::string text) {
    if (text.size() <= maxBoxText)
        return text;
    size_t end = maxBoxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Each kept text with its key.
std::vector<std::pair<std::string, std::string*>> keyed(LastLaunch& launch) {
    // The pointers lead into the caller's launch, so the list is good only while that object lives
    // and stays where it is.
    std::vector<std::pair<std::string, std::string*>> texts;
    for (size_t i = 0; i < boxKeys.size(); ++i)
        texts.emplace_back(boxKeys[i], &launch.boxes[i]);
    texts.emplace_back(wadKey, &launch.wad);
    texts.emplace_back("savedgame=", &launch.savedGame);
    texts.emplace_back("demo=", &launch.demo);
    texts.emplace_back("demoname=", &launch.demoName);
    return texts;
}

fs::path placeOf(const platform::Host& host) {
    return host.driveMap().prefix() / LastLaunchFileName;
}

} // namespace

std::optional<LastLaunch> readLastLaunch(GameId game, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsers(place))
        throw platform::Refusal("Bolt Rig does not read what it keeps of the last launches (" +
                                place.string() + "): " + open->text());
    const platform::Sections sections = platform::readSections(place, maxLastLaunchSize);
    const auto section = sections.find(gameRow(game).word);
    if (section == sections.end())
        return std::nullopt;
    // A section that lacks some of the keys still gives a launch, with those texts left empty.
    LastLaunch launch;
    for (const auto& [key, text] : keyed(launch))
        if (const auto value = platform::valueIn(section->second, key))
            *text = *value;
    return launch;
}

void writeLastLaunch(GameId game, const LastLaunch& launch, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsersForWriting(place))
        throw platform::Refusal("Bolt Rig does not keep this launch for \"Last Launch\" (" +
                                place.string() + "): " + open->text());
    std::vector<std::string> lines;
    LastLaunch kept = launch;
    for (std::string& box : kept.boxes)
        box = bounded(box);
    for (const auto& [key, text] : keyed(kept)) {
        // A box's text is one line; a line break typed into it matches no
        // entry either way.
        std::string value = *text;
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        lines.push_back(key + value);
    }
    platform::replaceSection(place, maxLastLaunchSize,
                             "What each game's last launch in Bolt Rig used, a section a game.",
                             gameWords(), gameRow(game).word, std::move(lines));
}
