/*
 * Keeps the presets as sections of one text file. linesOf writes a preset as the lines of its
 * section and presetOf reads them back, so a key changed in one has to change in the other. Saving
 * and deleting follow one path: check who can change the file, read every section, change one,
 * write them all. They work on the sections as read, not on parsed presets, so a section presetOf
 * passes over is still carried into the new file.
 */
#include "kept/Presets.h"

#include "kept/ExtrasFile.h"
#include "kept/LastLaunch.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/SectionFile.h"
#include "platform/files/TextFile.h"
#include "platform/files/TrustedPlace.h"
#include "state/GameTable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Some hundred presets of a few long lines each; a file larger than this
// is no file of this kind, and none is written larger.
constexpr size_t maxPresetsSize = 1024 * 1024;
// Counted in bytes, not letters: a letter that takes two bytes in UTF-8 uses up two of them.
constexpr size_t maxNameLength = 64;

const std::string gameKey = "game=";
const std::string wadKey = "wad=";

const char* const comment = "The presets of Bolt Rig's Extras dialogs, a section a preset.";

fs::path placeOf(const platform::Host& host) {
    return host.driveMap().prefix() / PresetsFileName;
}

// Presets decide what games load: a file another user could have changed
// is neither read nor carried into a new one.
void refuseUntrusted(const fs::path& place, const std::string& doing) {
    // The second test is made only when the first finds nothing, and the text of whichever answers
    // ends the message. doing is the verb put into it, such as "read" or "change".
    auto open = platform::openToOtherUsers(place);
    if (!open)
        open = platform::openToOtherUsersForWriting(place);
    if (open)
        throw platform::Refusal("Bolt Rig does not " + doing + " its presets (" + place.string() +
                                "): " + open->text());
}

std::vector<std::string> linesOf(const Preset& preset) {
    std::vector<std::string> lines{gameKey + gameRow(preset.game).word};
    // presetOf puts each box through keptBoxText as well, so a line edited by hand is treated like
    // a saved one.
    for (size_t i = 0; i < OptionRowCount; ++i)
        lines.push_back(optionRows()[i].key + keptBoxText(preset.boxes[i]));
    // An empty WAD gets no line, and presetOf reads a missing line as empty.
    if (!preset.wad.empty())
        lines.push_back(wadKey + preset.wad);
    // Cleared in a copy, since the name is already the section's own and the caller's preset must
    // stay as it is.
    GameExtras kept = preset.extras;
    kept.Preset.clear();
    for (std::string& line : extrasLines(preset.game, kept))
        lines.push_back(std::move(line));
    return lines;
}

// Gives nothing for a name savePreset would refuse or a game it does not know; readPresets then
// goes on with the next section.
std::optional<Preset> presetOf(const std::string& name, const std::vector<std::string>& lines) {
    if (!presetNameProblem(name).empty())
        return std::nullopt;
    Preset preset;
    preset.name = name;
    // Without a game line, word is empty and equals no game's word, so the section is passed over
    // instead of falling to the default game.
    const auto word = platform::valueIn(lines, gameKey);
    const auto game = std::find_if(AllGames.begin(), AllGames.end(),
                                   [&](GameId each) { return word == gameRow(each).word; });
    if (game == AllGames.end())
        return std::nullopt;
    preset.game = *game;
    for (size_t i = 0; i < OptionRowCount; ++i)
        preset.boxes[i] = keptBoxText(platform::valueIn(lines, optionRows()[i].key).value_or(""));
    preset.wad = platform::valueIn(lines, wadKey).value_or("");
    // The game has to be set by now, as it is passed along with each line. The lines already used
    // above are passed too.
    for (const std::string& line : lines)
        readExtrasLine(preset.game, line, preset.extras);
    preset.extras.Preset.clear();
    return preset;
}

// Taken from the sections after the change, so that a new preset is in the list to be written and
// a deleted one is not.
std::vector<std::string> namesOf(const platform::Sections& sections) {
    std::vector<std::string> names;
    for (const auto& [name, lines] : sections)
        names.push_back(name);
    return names;
}

// Every section as read, for a write that changes one: a file that cannot
// be read holds the player's presets, and is not written over.
platform::Sections sectionsToChange(const fs::path& place) {
    // The Failure thrown on from here is what stops savePreset and deletePreset before they reach
    // writeSections.
    try {
        return platform::readSections(place, maxPresetsSize);
    } catch (const platform::Failure& failure) {
        throw platform::Failure(std::string(failure.what()) +
                                " Bolt Rig leaves it as it is and writes nothing over it, so that "
                                "no preset it holds is lost. Move it aside (or remove it) for "
                                "Bolt Rig to start a new one.");
    }
}

} // namespace

std::string presetNameProblem(const std::string& name) {
    if (name.empty())
        return "A preset needs a name: type one in Preset.";
    if (name.size() > maxNameLength)
        return "A preset's name is " + std::to_string(maxNameLength) +
               " bytes at most: type a shorter one in Preset.";
    // The name becomes the section's heading, which a line break would split in two.
    if (platform::hasControlCharacter(name))
        return "A preset's name is one line of text, with no control character.";
    // front and back need at least one character; the test for an empty name above provides it.
    if (name.front() == ' ' || name.back() == ' ')
        return "A preset's name neither starts nor ends with a blank.";
    return {};
}

std::vector<Preset> readPresets(const platform::Host& host) {
    const fs::path place = placeOf(host);
    refuseUntrusted(place, "read");
    std::vector<Preset> presets;
    for (const auto& [name, lines] : platform::readSections(place, maxPresetsSize))
        if (auto preset = presetOf(name, lines))
            presets.push_back(std::move(*preset));
    return presets;
}

std::string unknownPresetText(const std::string& name, const std::vector<Preset>& presets) {
    std::string text =
        "Bolt Rig keeps no preset named \"" + platform::Failure::printable(name) + "\". ";
    if (presets.empty())
        return text + "It keeps none yet: fill a launch dialog and its Extras, type a name in "
                      "Extras' Preset row and press Save Preset.";
    text += "Its presets are ";
    // The first name gets nothing before it, the last " and ", those between a comma: three
    // presets read "A", "B" and "C". The test for the first comes before that for the last, so a
    // single preset gets no " and ".
    for (size_t i = 0; i < presets.size(); ++i)
        text += std::string(i == 0                    ? ""
                            : i + 1 == presets.size() ? " and "
                                                      : ", ") +
                "\"" + presets[i].name + "\"";
    return text + " (names match letter case and all).";
}

// The pointer leads into the caller's vector and holds only as long as that vector lives
// unchanged.
const Preset* findPreset(const std::vector<Preset>& presets, const std::string& name) {
    const auto it = std::find_if(presets.begin(), presets.end(),
                                 [&](const Preset& preset) { return preset.name == name; });
    return it == presets.end() ? nullptr : &*it;
}

// Sets the preset's name, which linesOf leaves out of the file, and clears what belongs to one
// launch, whatever the preset's extras held.
GameExtras extrasOfPreset(const Preset& preset) {
    GameExtras extras = preset.extras;
    extras.Preset = preset.name;
    extras.SavedGame = -1;
    extras.Demo = DemoUse::None;
    extras.DemoName.clear();
    return extras;
}

void savePreset(const Preset& preset, const platform::Host& host) {
    // Checked before the file is touched, so no section is written that presetOf would pass over
    // for its name.
    if (const std::string why = presetNameProblem(preset.name); !why.empty())
        throw platform::Failure(why);
    const fs::path place = placeOf(host);
    refuseUntrusted(place, "keep");
    platform::Sections sections = sectionsToChange(place);
    // Replaces the whole section or adds a new one; no line of an older preset of this name is
    // left.
    sections[preset.name] = linesOf(preset);
    platform::writeSections(place, maxPresetsSize, comment, namesOf(sections), sections);
}

void deletePreset(const std::string& name, const platform::Host& host) {
    const fs::path place = placeOf(host);
    refuseUntrusted(place, "change");
    platform::Sections sections = sectionsToChange(place);
    // A name that is not there erases nothing, and the file is written again all the same. The
    // name is not checked, so a section with a name savePreset would refuse can be removed too.
    sections.erase(name);
    platform::writeSections(place, maxPresetsSize, comment, namesOf(sections), sections);
}
