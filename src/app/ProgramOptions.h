#pragma once

#include "state/AppState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks for. With no options the program starts as
// it always did; --game then opens one game as its menu entry would.
struct ProgramOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    std::optional<GameId> game;
    // WADs and patches to put in the game's Extras, as absolute host paths.
    QStringList files;
    // What to print before exiting: the help or version text on standard
    // output, or the error and the usage on standard error.
    QString output;
    int exitCode = 0;
};

// What a later start asks of the copy that runs: "open", or "open doom2"
// for --game doom2, then " file <path>" for each file (percent-encoded, so
// that a path is one word), then " token <token>" when the desktop gave the
// start one for bringing a window forward.
QByteArray runningCopyRequest(std::optional<GameId> game, const QByteArray& token = {},
                              const QStringList& files = {});
// The game a request asks to open, if any, its files and the token it carries.
std::optional<GameId> requestedGame(const QByteArray& request);
QStringList requestedFiles(const QByteArray& request);
QByteArray requestedToken(const QByteArray& request);

// Reads the command line (the program name first). Qt's own window-system
// options (-platform, -style, ...) are let through for Qt to take; anything
// else unknown is refused with exit status 2. Needs no display.
ProgramOptions parseProgramOptions(const QStringList& arguments);
