#pragma once

#include <string>

namespace platform {

// Text from outside (a map's title, a file's name, a line of a record, a
// preset's name) as it is shown within a line of the program's own: its
// bidirectional controls (U+202A to U+202E, U+2066 to U+2069, U+200E,
// U+200F, U+061C) removed, so that it cannot turn the rest of the line
// around, and control characters and bytes that are no UTF-8 shown as
// escapes ("\x0a"), as messages show them. Text with none of those is
// shown as it is.
std::string shownInLine(const std::string& text);

// The same text with its bidirectional controls removed and nothing else
// changed, where what is shown is also kept as the text of a list's entry.
std::string withoutBidiControls(const std::string& text);

} // namespace platform
