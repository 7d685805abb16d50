#pragma once

#include <string>
#include <string_view>
#include <vector>

// Extras' More Switches row: words an engine is given after everything
// else, split at blanks as typed (no shell, no quotes). A switch the
// launcher writes itself is refused: two of them would fight.

// The words of a More Switches text.
std::vector<std::string> switchWords(std::string_view text);

// Why the words cannot be given, naming the row that sets the switch and
// what to do, or empty when they can.
std::string whyNotMoreSwitches(const std::vector<std::string>& words);
