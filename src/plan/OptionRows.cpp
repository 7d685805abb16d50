#include "plan/OptionRows.h"

#include "plan/LaunchChoices.h"
#include "plan/OptionTables.h"
#include "plan/WarpList.h"

#include <algorithm>

namespace {

// A switch as a note names it, without the leading space it is written with.
std::string named(const std::string& switchText) {
    return switchText.empty() ? switchText : switchText.substr(1);
}

std::vector<std::string> gameTypes(GameId, const LaunchChoices&) {
    return gameTypeEntries();
}

std::vector<std::string> skills(GameId game, const LaunchChoices&) {
    return gameRow(game).skills;
}

std::string normal(GameId, const LaunchChoices&) {
    return "Normal";
}

std::string skillGiven(GameId game, const LaunchChoices&) {
    return gameRow(game).skills.at(1);
}

std::string skillUsed(GameId game, const LaunchChoices& choices) {
    return skillGiven(game, choices) + " (" + named(SkillArg(game, "")) + ")";
}

// With WADs loaded or levels named, the Warp box lists the maps, and falls
// back to the first map Files add. An entry of the game's own list names a
// map of the list too (a text kept before the titles changed).
std::vector<std::string> warps(GameId game, const LaunchChoices& choices) {
    if (choices.warps.entries.empty())
        return gameRow(game).warps;
    std::vector<std::string> texts;
    for (const WarpEntry& entry : choices.warps.entries)
        texts.push_back(entry.text);
    for (const std::string& own : gameRow(game).warps)
        if (warpLine(game, choices.warps, own) == WarpArg(game, own) &&
            std::find(texts.begin(), texts.end(), own) == texts.end())
            texts.push_back(own);
    return texts;
}

// The entry whose switch is the fallback's, where there is one.
std::string warpGiven(GameId game, const LaunchChoices& choices) {
    if (choices.warps.entries.empty())
        return gameRow(game).warps.at(0);
    for (const WarpEntry& entry : choices.warps.entries)
        if (entry.warpSwitch == choices.warps.fallback)
            return entry.text;
    return {};
}

// What an empty Warp says it plays: that entry; where the loaded maps have
// none and the box writes no switch (Doom's, whose engine starts its first
// map), the game's own entry that says so.
std::string warpEmptyGives(GameId game, const LaunchChoices& choices) {
    if (std::string entry = warpGiven(game, choices); !entry.empty())
        return entry;
    const std::string& own = gameRow(game).warps.at(0);
    if (choices.warps.fallback.empty() && WarpArg(game, own).empty())
        return own;
    return {};
}

// That entry, and the switch.
std::string warpUsed(GameId game, const LaunchChoices& choices) {
    const std::string fallback =
        choices.warps.entries.empty() ? gameRow(game).warpFallback : choices.warps.fallback;
    const std::string entry = warpGiven(game, choices);
    const std::string warpSwitch = named(fallback);
    return (entry.empty() ? entry : entry + " ") + "(" +
           (warpSwitch.empty() ? "no -warp switch" : warpSwitch) + ")";
}

std::vector<std::string> onOff(GameId, const LaunchChoices&) {
    return onOffEntries();
}

std::vector<std::string> turbos(GameId, const LaunchChoices&) {
    return turboEntries();
}

std::string off(GameId, const LaunchChoices&) {
    return "OFF";
}

std::string on(GameId, const LaunchChoices&) {
    return "ON";
}

std::string hundred(GameId, const LaunchChoices&) {
    return "100";
}

std::string offUsed(GameId game, const LaunchChoices& choices) {
    return off(game, choices) + " (no switch)";
}

std::string onUsed(GameId game, const LaunchChoices& choices) {
    return on(game, choices) + " (no switch)";
}

std::string turboUsed(GameId game, const LaunchChoices& choices) {
    return hundred(game, choices) + " (no switch)";
}

} // namespace

const std::array<OptionRow, OptionRowCount>& optionRows() {
    static const std::array<OptionRow, OptionRowCount> rows = {{
        {.caption = "Game Type",
         .toldAs = "Game Type",
         .boxName = "Combo1",
         .key = "gametype=",
         .text = &LaunchChoices::gameType,
         .entries = gameTypes,
         .usedInstead = nullptr,
         .emptyGives = normal,
         .appliesTo = nullptr},
        {.caption = "Skill Level",
         .toldAs = "Skill",
         .boxName = "Combo2",
         .key = "skill=",
         .text = &LaunchChoices::skill,
         .entries = skills,
         .usedInstead = skillUsed,
         .emptyGives = skillGiven,
         .appliesTo = nullptr},
        {.caption = "Warp to Level",
         .toldAs = "Warp to Level",
         .boxName = "Combo3",
         .key = "warp=",
         .text = &LaunchChoices::warp,
         .entries = warps,
         .usedInstead = warpUsed,
         .emptyGives = warpEmptyGives,
         .appliesTo = nullptr},
        {.caption = "Fast Monsters",
         .toldAs = "Fast Monsters",
         .boxName = "Combo4",
         .key = "fast=",
         .text = &LaunchChoices::fast,
         .entries = onOff,
         .usedInstead = offUsed,
         .emptyGives = off,
         .appliesTo = nullptr},
        {.caption = "Turbo",
         .toldAs = "Turbo",
         .boxName = nullptr,
         .key = "turbo=",
         .text = &LaunchChoices::turbo,
         .entries = turbos,
         .usedInstead = turboUsed,
         .emptyGives = hundred,
         .appliesTo = nullptr},
        {.caption = "Monsters",
         .toldAs = "Monsters",
         .boxName = "Combo6",
         .key = "monsters=",
         .text = &LaunchChoices::monsters,
         .entries = onOff,
         .usedInstead = onUsed,
         .emptyGives = on,
         .appliesTo = nullptr},
    }};
    return rows;
}

std::size_t optionRowOf(std::string LaunchChoices::*text) {
    for (std::size_t i = 0; i < OptionRowCount; ++i)
        if (optionRows()[i].text == text)
            return i;
    return OptionRowCount;
}

const char* boxNameOf(const OptionRow& row, GameId game) {
    return row.boxName ? row.boxName : gameRow(game).turboBoxName;
}

std::array<std::string, OptionRowCount> boxTexts(const LaunchChoices& choices) {
    std::array<std::string, OptionRowCount> texts;
    for (std::size_t i = 0; i < OptionRowCount; ++i)
        texts[i] = choices.*optionRows()[i].text;
    return texts;
}

void setBoxTexts(LaunchChoices& choices, const std::array<std::string, OptionRowCount>& texts) {
    for (std::size_t i = 0; i < OptionRowCount; ++i)
        choices.*optionRows()[i].text = texts[i];
}
