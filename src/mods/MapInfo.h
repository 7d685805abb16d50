#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The texts a WAD names its maps in, read as the engines read them and
// never trusted: anything they cannot say is left out, nothing is assumed.

// UMAPINFO (Woof!, DSDA-Doom and their kin): each "MAP MAP01 { levelname =
// "Entryway" ... }" block's title, by the map's lump name in upper case.
std::map<std::string, std::string> umapinfoTitles(std::string_view text);

// A DeHackEd patch's BEX [STRINGS] section (a DEHACKED lump, a .deh or .bex
// file): each map's name among strings of this prefix ("HUSTR_" for Doom
// and Doom II), "HUSTR_4 = MAP04: Containment Bay" naming MAP04 and
// "HUSTR_E1M1 = E1M1: Hangar" E1M1, by lump name, with the level's code
// and its colon taken off. A value that is only a code ("MAP01") names
// nothing; a later definition replaces an earlier one.
std::map<std::string, std::string> dehackedMapTitles(std::string_view text,
                                                     std::string_view prefix);

// Hexen's MAPINFO: "map 12 "SHADOW WOOD"" and the lines after it until the
// next map, of which "warptrans 14" is the number -warp takes for it. A
// map without one cannot be warped to (warp 0).
struct HexenMap {
    int map = 0;  // MAP12
    int warp = 0; // what -warp takes
    std::string title;
};
std::vector<HexenMap> hexenMapInfo(std::string_view text);
