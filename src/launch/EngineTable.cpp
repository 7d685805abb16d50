#include "launch/EngineTable.h"

#include "launch/ExtraFiles.h"

#include <array>
#include <vector>

namespace {

constexpr EngineFamily dosGame{
    .name = "a DOS game",
    .namePrefix = "",
    .wholeName = false,
    // A DeHackEd patch rewrites the DOS program itself; the game takes none.
    .takesPatches = false,
    .maxWads = maxDosFiles,
    .mergesSpritesAndFlats = false,
    .playsOverNetwork = true,
    .loadsSavedGames = true,
    .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
    .warpsDuringPlayback = true,
};

constexpr std::array<EngineFamily, 5> nativeFamilies = {{
    {.name = "Chocolate Doom",
     .namePrefix = "chocolate-",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = true,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .warpsDuringPlayback = false},
    {.name = "Crispy Doom",
     .namePrefix = "crispy-",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .warpsDuringPlayback = false},
    {.name = "Woof!",
     .namePrefix = "woof",
     .wholeName = true,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .recordComplevel = {"vanilla", "vanilla", nullptr, nullptr},
     .warpsDuringPlayback = false},
    {.name = "DSDA-Doom",
     // dsda-heretic and dsda-hexen are links to dsda-doom.
     .namePrefix = "dsda-",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = false,
     .loadsSavedGames = false,
     .recordComplevel = {"3", "2", nullptr, nullptr},
     .warpsDuringPlayback = false},
    // Anything else: an engine that does what the original games do.
    {.name = "a native engine",
     .namePrefix = "",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false,
     .playsOverNetwork = true,
     .loadsSavedGames = true,
     .recordComplevel = {nullptr, nullptr, nullptr, nullptr},
     .warpsDuringPlayback = false},
}};
static_assert(nativeFamilies.back().namePrefix[0] == '\0', "the last family takes any name");

} // namespace

const EngineFamily& engineFamily(const platform::ProgramFacts& program) {
    if (program.kind == platform::ProgramKind::Dos)
        return dosGame;
    const std::string name = program.host.filename().string();
    for (const EngineFamily& family : nativeFamilies) {
        const std::string_view pattern = family.namePrefix;
        if (family.wholeName ? name == pattern : name.rfind(pattern, 0) == 0)
            return family;
    }
    return nativeFamilies.back();
}

std::string enginesThatPlayOverNetwork() {
    std::vector<std::string> names;
    for (const EngineFamily& family : nativeFamilies)
        if (family.playsOverNetwork && family.namePrefix[0] != '\0')
            names.emplace_back(family.name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}
