#pragma once

#include "platform/files/Database.h"

#include <filesystem>

// library.sqlite in the prefix: the play record's tables and the library's,
// in one schema, migrated forward a version at a time. Opened as
// platform::Database opens any: never where another user could change it,
// a damaged one moved aside.

inline constexpr const char* LibraryFileName = "library.sqlite";

std::filesystem::path libraryPlace(const std::filesystem::path& prefix);

// Opens it (made where it is not) at the schema's newest version.
platform::Database::Opened openLibraryDatabase(const std::filesystem::path& prefix);
