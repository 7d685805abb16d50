/*
 * Lets the player browse to a game's program and writes the click straight into the GameLocation
 * it was given, which belongs to SetupForms. A click is checked first, then stored, then announced
 * through picked(), and only after that tested for whether DOSBox could run it. A name the
 * location file could not hold is refused with a Failure before anything is stored.
 */
#include "setup/LocateDialog.h"

#include "state/GameTable.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QLabel>

LocateDialog::LocateDialog(GameId game, GameLocation& location, const platform::Host& host)
    : platform::BrowserForm(host, QString::fromLatin1(gameRow(game).locateCaption),
                            QStringLiteral("Locate Directory"), 18, QStringLiteral("*.exe")),
      location_(location), host_(host) {
    setObjectName(QString::fromLatin1(gameRow(game).locateName));
}

void LocateDialog::load() {
    startAt(host_.currentDirectory());
}

void LocateDialog::fileClicked() {
    const std::string path = files()->dosFilePath();
    // Linux allows both characters in a file name. A line break would spread one path over two
    // lines and shift each later line of the file, which is read back by position; a file named
    // "a\b.exe" would read as b.exe in a folder a.
    const std::string name = files()->dosFileName();
    // The location file holds one path a line, and a backslash separates names.
    if (path.find_first_of("\r\n") != std::string::npos || name.find('\\') != std::string::npos) {
        // The selection is cleared before the throw, so the browser does not show as picked a file
        // that was not taken; location_ keeps what it held.
        forgetPick();
        throw platform::Failure(
            "Cannot take " + path + " as the game's location: " +
            (name.find('\\') != std::string::npos
                 ? "the name " + name + " holds a backslash, which separates names in a DOS path"
                 : std::string("its folder's or file's name holds a line break, and the location "
                               "file keeps one path a line")) +
            ". Nothing was taken; rename the folder or file, or pick another.");
    }
    location_.ExePath = path;
    location_.DirPath = files()->dosPath();
    // Found marks a location that did not come from a click here, so a pick made over one must
    // clear it, or Setup's label would go on saying "Found".
    location_.Found = false;
    // Emitted once all three fields are set, because the connected slot redraws Setup's label from
    // them at once.
    emit picked();
    // The pick counts; but a DOS game that DOSBox cannot run from there is
    // told now, while the player is still in Setup, as its launch would.
    const platform::ProgramFacts program = host_.program(path);
    // This only warns: the location is already stored and announced, and stays so. An empty answer
    // from dosBoxCannotRun means there is nothing to tell.
    if (program.is(platform::ProgramKind::Dos))
        if (const std::string why = platform::dosBoxCannotRun(path, host_); !why.empty())
            platform::showFailure(this, platform::Failure::printable(path) +
                                            " is taken as the game's location, but it is a DOS "
                                            "game that Bolt Rig cannot start from there: " +
                                            why);
}

void LocateDialog::forgetPick() {
    files()->clearSelection();
}
