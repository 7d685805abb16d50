#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files of a mod, as the Extras dialog's Files row holds them: WADs and
// DeHackEd patches, full DOS paths, in the order the game loads them (the
// last loaded wins).

// A patch changes the game's program (".deh", ".bex", Heretic's ".hhe");
// anything else the list holds is a WAD.
bool isPatch(std::string_view path);

// A PK3 package (".pk3", ".ipk3", ".pk7"): a zip or 7z of lumps in folders,
// which only engines of another family than the ones Bolt Rig starts load.
bool isPackage(std::string_view path);
// Why a package cannot be played, in the player's words ("it is a PK3
// package, ..."), to follow the name of what cannot be done with it.
std::string whyNoPackage();

// The lines that load WADs, all on one -file switch: the browsed WAD's line
// (" -file <path>" for the DOS path browsedWad, or empty when none was
// browsed) stays, and each WAD of files follows it as a line holding its
// path; with no browsed WAD, the first WAD of files takes that line's
// place. Always at least one line.
std::vector<std::string> wadLines(const std::string& browsedWad,
                                  const std::vector<std::string>& files);

// The lines that load the patches of files: " -deh <first>", then a line
// per further patch; none when there are none.
std::vector<std::string> patchLines(const std::vector<std::string>& files);

// The WADs a launch loads: the browsed one (a DOS path, or empty) and those
// of files, in order.
std::vector<std::string> wadsLoaded(const std::string& browsedWad,
                                    const std::vector<std::string>& files);

// True when a path can stand as a switch's argument on one line of a
// response file: it holds no line break or other control character.
bool fitsInResponseFile(const std::string& path);

// Why a file cannot be given to a game by the DOS path dosPath, in the
// player's words, or empty when it can: names (the file's name, or a host
// path's names) holding a backslash, which a DOS path takes for the end of
// a folder's name, or a path holding a line break or another control
// character, where the response file keeps one switch a line.
std::string whyNoDosPath(const std::string& dosPath, const std::string& names);

// The most files a DOS game loads on its one -file switch.
inline constexpr size_t maxDosFiles = 20;

// The most files a demo record may name (the browsed WAD and the Files in
// Extras): far more than a mod loads; a record naming more is no record.
inline constexpr size_t maxRecordedFiles = 1000;
