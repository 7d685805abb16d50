#pragma once

#include "state/GameTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lists every game shares.
const std::vector<std::string>& gameTypeEntries(); // "Normal", "Modem", "Serial Link"
const std::vector<std::string>& onOffEntries();    // "ON", "OFF"
const std::vector<std::string>& turboEntries();    // "50" ... "250"

// The switch each box's text gives. Matching is exact and case-sensitive;
// any other text takes the fallback. WarpArg and SkillArg always give a text
// (Doom's warp may be empty); the others give nothing for no switch.
std::string WarpArg(GameId game, std::string_view text);
std::string SkillArg(GameId game, std::string_view text);
std::optional<std::string> FastArg(std::string_view text);
std::optional<std::string> TurboArg(std::string_view text);
std::optional<std::string> MonstersArg(std::string_view text);

struct LaunchChoices;

// What Launch tells of box texts that are no entry of their list, one
// sentence a box: the text and the entry whose switch is used instead.
// Empty boxes are not told, nor Game Type, whose other text starts nothing.
std::vector<std::string> unlistedTextNotes(GameId game, const LaunchChoices& choices);
