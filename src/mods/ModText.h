#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The text file that comes with nearly every mod, in the template the
// idgames archive asks for ("Title                   : Tropical Dynamite").
// Read from outside and never trusted: bounded, decoded, and shown in a
// line only through platform::shownInLine.

// What the template's fields say, as UTF-8; empty where the text has no
// such field. A field's value runs on over the lines below it that are
// indented and are no field of their own (a two-line Title is one title);
// the Description over every line up to the next field or a rule of "="
// or "-", its paragraphs kept apart by a line break.
struct ModTextFields {
    std::string title;
    std::string author; // "Author" or "Authors"
    std::string releaseDate;
    std::string description;
    std::string advancedEngine; // "Advanced engine needed"
    std::string primaryPurpose;
    std::string game;
};
ModTextFields idgamesFields(std::string_view text);

// A mod's text: where it was read from ("/.../tropdyn.txt", or "WADINFO"
// for a lump of the WAD), the whole text as UTF-8, and its fields.
struct ModText {
    std::string source;
    std::string text;
    ModTextFields fields;
};

// What is read of a text file or a WADINFO lump at most; past it, the text
// is cut there.
inline constexpr std::size_t maxModText = 256 * 1024;

// The text of a mod file (a WAD or a patch, a host path): in the folder an
// archive was unpacked into (unpacked, the prefix's folder of them), the
// .txt member named like the file (any letter case), else the archive's
// only .txt; beside any other file, NAME.txt in any letter case; else the
// WAD's WADINFO lump. Nothing when none of them is there or can be read. A
// pipe or a device in a text file's place is none, and nothing blocks.
std::optional<ModText> modTextOf(const std::filesystem::path& file,
                                 const std::filesystem::path& unpacked);

// Whether a name is a text file's (".txt", any letter case).
bool isTextName(std::string_view name);
