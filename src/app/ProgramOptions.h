#pragma once

#include "state/AppState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

// What the command line asks for. With no options the program starts as
// it always did; --game then opens one game as its menu entry would.
struct ProgramOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    std::optional<GameId> game;
    // WADs and patches to put in the game's Extras, as absolute host paths,
    // the host's bytes as they came (a name need not be UTF-8).
    QByteArrayList files;
    // Prints the plan of the game's launch, starting and writing nothing.
    bool printPlan = false;
    // Prints the card of the files (--print-card): what they hold, and
    // writes their title picture (--picture OUT.png) and a map's picture
    // (--map MAP OUT.png) where asked, and nothing else. The paths are
    // absolute, the map's name in capitals.
    bool printCard = false;
    // Prints the play record of the files, a preset's or the game's
    // (--print-record), writing nothing.
    bool printRecord = false;
    // Opens the library (--library), adding each FILE to it as a folder.
    bool library = false;
    QByteArray picturePath;
    std::string mapName;
    QByteArray mapPath;
    // A preset to open (--preset) or to launch at once (--play), by name.
    std::string preset;
    bool play = false;
    // What Qt is given to start with: the program's name and Qt's own
    // options that came before the first FILE. A FILE never reaches Qt.
    QByteArrayList qtArguments;
    // What to print before exiting: the help or version text on standard
    // output, or the error and the usage on standard error.
    QString output;
    int exitCode = 0;
};

// What a later start asks of the copy that runs: "open", or "open doom2"
// for --game doom2, "open library" for --library, or "open preset <name>" for --preset and "open
// play <name>" for --play (the name in hexadecimal), then " file <path>" for each file
// (percent-encoded, so that a path is one word), then " token <token>" when the desktop gave the
// start one for bringing a window forward.
QByteArray runningCopyRequest(std::optional<GameId> game, const QByteArray& token = {},
                              const QByteArrayList& files = {}, const std::string& preset = {},
                              bool play = false, bool library = false);
// Whether a request asks to open the library ("open library"), its files
// the folders to add.
bool requestedLibrary(const QByteArray& request);
// The preset a request asks to open or to play, if any.
struct PresetRequest {
    std::string name;
    bool play = false;
};
std::optional<PresetRequest> requestedPreset(const QByteArray& request);
// The game a request asks to open, if any, its files and the token it carries.
std::optional<GameId> requestedGame(const QByteArray& request);
QByteArrayList requestedFiles(const QByteArray& request);
QByteArray requestedToken(const QByteArray& request);

// Reads the command line (the program name first), as the host's bytes.
// Anything that names an entry of the file system is a FILE, whatever it
// starts with: a file named "-stylesheet=x.wad" is a file, never an
// option. After "--" everything is a FILE. Qt's own window-system options
// (-platform, -style, ...) are taken for Qt only before the first FILE;
// anything else unknown is refused with exit status 2. Needs no display.
ProgramOptions parseProgramOptions(const QByteArrayList& arguments);
// The same, for text (tests).
ProgramOptions parseProgramOptions(const QStringList& arguments);
