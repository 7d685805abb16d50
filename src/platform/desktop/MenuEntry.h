#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A desktop entry of the player's own in the desktop's application menu
// (the freedesktop.org Desktop Entry format), that starts a program with
// its words: $XDG_DATA_HOME/applications/<id>.desktop.
struct MenuEntry {
    std::string id;      // "org.boltrig.BoltRig.preset-eviternity-4f0c1a9e"
    std::string name;    // what the menu shows
    std::string comment; // what it does, in a sentence
    std::string icon;    // the icon's name
    // The program and its arguments, each word as it is to arrive.
    std::vector<std::string> command;
};

// How an entry names this program: "boltrig" where that is the program the
// search path finds, otherwise its own path (a build not installed).
std::string programForMenus();

// The folder the player's menu entries go in; empty when there is no data
// folder.
std::filesystem::path menuEntryFolder();

// Where an entry of that id lives; empty when there is no data folder.
std::filesystem::path menuEntryPlace(const std::string& id);

// An argument of an Exec key, as the Desktop Entry rules have it: in double
// quotes, with ", `, $ and \ after a backslash, and % written %%; then the
// rules of a string value (a backslash written \\).
std::string execArgument(const std::string& word);

// The entry's text: an application of the Game category, which starts
// the command and has no terminal.
std::string menuEntryText(const MenuEntry& entry);

// Writes the entry whole, safely (never through another user's link), the
// folder made where missing. A failure names the file and why.
void writeMenuEntry(const MenuEntry& entry);

// Removes an entry of the player's; one that is not there is no failure.
void removeMenuEntry(const std::string& id);

// Whether the player has an entry of that id.
bool hasMenuEntry(const std::string& id);

} // namespace platform
