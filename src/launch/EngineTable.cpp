#include "launch/EngineTable.h"

#include "launch/ExtraFiles.h"

#include <array>

namespace {

constexpr EngineFamily dosGame{
    .name = "a DOS game",
    .namePrefix = "",
    .wholeName = false,
    // A DeHackEd patch rewrites the DOS program itself; the game takes none.
    .takesPatches = false,
    .maxWads = maxDosFiles,
    .mergesSpritesAndFlats = false,
};

constexpr std::array<EngineFamily, 5> nativeFamilies = {{
    {.name = "Chocolate Doom",
     .namePrefix = "chocolate-",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = true},
    {.name = "Crispy Doom",
     .namePrefix = "crispy-",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false},
    {.name = "Woof!",
     .namePrefix = "woof",
     .wholeName = true,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false},
    {.name = "DSDA-Doom",
     .namePrefix = "dsda-doom",
     .wholeName = true,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false},
    // Anything else: an engine that does what the original games do.
    {.name = "a native engine",
     .namePrefix = "",
     .wholeName = false,
     .takesPatches = true,
     .maxWads = 0,
     .mergesSpritesAndFlats = false},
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
