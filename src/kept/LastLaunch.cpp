/*
 * Remembers one launch for each game as a section of key and text lines, and fills a LastLaunch
 * from them again. Reading and writing both go through keyed, so a key stands for the same field
 * in both directions and a new field needs only one more entry there. Both test the place for
 * other users' access first and throw a Refusal if it is open to them.
 */
#include "kept/LastLaunch.h"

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

const std::string wadKey = "wad=";

// Each kept text with its key.
std::vector<std::pair<std::string, std::string*>> keyed(LastLaunch& launch) {
    // The pointers lead into the launch that was passed in, so the list must not outlive it.
    std::vector<std::pair<std::string, std::string*>> texts;
    for (size_t i = 0; i < OptionRowCount; ++i)
        texts.emplace_back(optionRows()[i].key, &launch.boxes[i]);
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

std::string keptBoxText(std::string text) {
    if (text.size() > MaxBoxText) {
        size_t end = MaxBoxText;
        // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the first byte of the
        // character at the cut, which is then dropped whole. With a two-byte character at 254 and
        // 255, end goes from 255 to 254 and 254 bytes are kept.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text.resize(end);
    }
    // A box's text is one line; a line break typed into it matches no
    // entry either way.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::optional<LastLaunch> readLastLaunch(GameId game, const platform::Host& host) {
    const fs::path place = placeOf(host);
    if (const auto open = platform::openToOtherUsers(place))
        throw platform::Refusal("Bolt Rig does not read what it keeps of the last launches (" +
                                place.string() + "): " + open->text());
    const platform::Sections sections = platform::readSections(place, maxLastLaunchSize);
    const auto section = sections.find(gameRow(game).word);
    if (section == sections.end())
        return std::nullopt;
    LastLaunch launch;
    // A key that the section lacks leaves its field empty; only a missing section counts as no
    // launch at all.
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
    // A copy, because keyed needs a launch it can point into for writing and the boxes are
    // shortened in place.
    LastLaunch kept = launch;
    for (std::string& box : kept.boxes)
        box = keptBoxText(box);
    // The boxes are one line already; this covers the WAD, the saved game and the demo's texts,
    // which are not shortened. A line break left in a value would put its rest on a line of its
    // own, to be read as another entry.
    for (const auto& [key, text] : keyed(kept)) {
        std::string value = *text;
        std::replace_if(
            value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        lines.push_back(key + value);
    }
    platform::replaceSection(place, maxLastLaunchSize,
                             "What each game's last launch in Bolt Rig used, a section a game.",
                             gameWords(), gameRow(game).word, std::move(lines));
}
