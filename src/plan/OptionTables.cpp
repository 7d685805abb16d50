#include "plan/OptionTables.h"

#include "plan/LaunchChoices.h"
#include "plan/OptionRows.h"

#include <algorithm>
#include <array>

namespace {

// The position of text among entries, or -1.
int indexIn(const std::vector<std::string>& entries, std::string_view text) {
    const auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? -1 : int(it - entries.begin());
}

} // namespace

const std::vector<std::string>& gameTypeEntries() {
    static const std::vector<std::string> entries = {"Normal", "Modem", "Serial Link"};
    return entries;
}

const std::vector<std::string>& onOffEntries() {
    static const std::vector<std::string> entries = {"ON", "OFF"};
    return entries;
}

const std::vector<std::string>& turboEntries() {
    static const std::vector<std::string> entries = {"50",  "75",  "100", "125", "150",
                                                     "175", "200", "225", "250"};
    return entries;
}

std::string WarpArg(GameId game, std::string_view text) {
    const GameRow& table = gameRow(game);
    const int index = indexIn(table.warps, text);
    if (index <= 0)
        return table.warpFallback;
    const std::string& entry = table.warps[size_t(index)];
    if (table.warpRule == WarpRule::EpisodeMap)
        return std::string(" -warp ") + entry[1] + " " + entry[3];
    return " -warp " + entry.substr(0, entry.find(' '));
}

std::string SkillArg(GameId game, std::string_view text) {
    switch (indexIn(gameRow(game).skills, text)) {
    case 0:
        return " -skill 1";
    case 2:
        return " -skill 3";
    case 3:
        return " -skill 4";
    case 4:
        return " -skill 5";
    default:
        return " -skill 2";
    }
}

std::optional<std::string> FastArg(std::string_view text) {
    if (text == "ON")
        return " -Fast";
    return std::nullopt;
}

std::optional<std::string> TurboArg(std::string_view text) {
    if (indexIn(turboEntries(), text) < 0 || text == "100")
        return std::nullopt;
    return " -turbo " + std::string(text);
}

std::optional<std::string> MonstersArg(std::string_view text) {
    if (text == "OFF")
        return " -nomonsters";
    return std::nullopt;
}

std::vector<std::string> unlistedTextNotes(GameId game, const LaunchChoices& choices) {
    std::vector<std::string> notes;
    for (const OptionRow& row : optionRows()) {
        const std::string& text = choices.*row.text;
        if (!row.usedInstead || text.empty() || indexIn(row.entries(game, choices), text) >= 0)
            continue;
        notes.push_back(std::string(row.toldAs) + " '" + text + "' is no entry of the list: " +
                        row.usedInstead(game, choices) + " is used.");
    }
    return notes;
}
