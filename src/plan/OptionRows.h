#pragma once

#include "state/GameTable.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

struct EngineFamily;
struct LaunchChoices;

// The launch dialog's option rows, in its order: the one list that the
// dialog's boxes, a launch's choices, what Last Launch and presets keep of
// them and the notes on text that is no entry all come from. A new row is
// a new line here (and its text in LaunchChoices, its switch in the
// response file).
struct OptionRow {
    const char* caption; // the row's label: "Skill Level"
    const char* toldAs;  // its name where Launch tells of its text: "Skill"
    // The box's object name; null where it differs by game (Turbo's).
    const char* boxName;
    // The key its text is kept by in last-launch.ini and presets.ini.
    const char* key;
    // Where a launch holds the box's text.
    std::string LaunchChoices::*text;
    // The entries the box lists for a game and a launch (Warp's follow the
    // WADs loaded).
    std::vector<std::string> (*entries)(GameId game, const LaunchChoices& choices);
    // What a launch uses for a text that is no entry, as Launch tells it
    // ("OFF (no switch)"); null where such a text is not told (Game Type's
    // other text starts nothing).
    std::string (*usedInstead)(GameId game, const LaunchChoices& choices);
    // The entry whose switch the box gives while it is empty ("Normal",
    // "OFF", the first map): what the empty box says it plays. Empty where
    // no entry gives that switch (loaded maps that lack the fallback's).
    std::string (*emptyGives)(GameId game, const LaunchChoices& choices);
    // Whether its switch does what it says in a game played by an engine
    // family; null: in every one. A launch whose engine it does not apply
    // to refuses a text that writes the switch, before anything starts,
    // naming the engines it applies to.
    bool (*appliesTo)(GameId game, const EngineFamily& family);
};

inline constexpr std::size_t OptionRowCount = 6;

const std::array<OptionRow, OptionRowCount>& optionRows();

// The place in optionRows() of the row whose text a launch holds there.
std::size_t optionRowOf(std::string LaunchChoices::*text);

// The object name of a row's box in a game's dialog.
const char* boxNameOf(const OptionRow& row, GameId game);

// The texts of a launch's boxes, in the rows' order, and back.
std::array<std::string, OptionRowCount> boxTexts(const LaunchChoices& choices);
void setBoxTexts(LaunchChoices& choices, const std::array<std::string, OptionRowCount>& texts);
