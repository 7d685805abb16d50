#pragma once

#include <string>

// The name a preset's own folder and its desktop entry are made from:
// its letters and digits in lower-case ASCII, a dash for anything else,
// then a dash and eight hexadecimal digits of the whole name's SHA-1, so
// that names that differ only in other characters get folders of their own
// ("Doom II: Eviternity" -> "doom-ii-eviternity-4f0c1a9e").
std::string presetSlug(const std::string& name);
