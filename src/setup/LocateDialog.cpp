#include "setup/LocateDialog.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/Look.h"

#include <QLabel>

namespace {

struct LocateNames {
    const char* objectName;
    const char* caption;
};

// The locate dialogs, in game order.
constexpr LocateNames locateNames[] = {{"mnuFind", "Find Location - Doom"},
                                       {"mnuFind2", "Find Location - Doom2"},
                                       {"mnuFind3", "Find Location - Heretic"},
                                       {"mnuFind4", "Find Location - Hexen"}};

} // namespace

LocateDialog::LocateDialog(GameId game, GameLocation& location, const platform::Host& host)
    : platform::BrowserForm(host, QString::fromLatin1(locateNames[indexOf(game)].caption),
                            QStringLiteral("Locate Directory"), 18, QStringLiteral("*.exe")),
      location_(location), host_(host) {
    setObjectName(QString::fromLatin1(locateNames[indexOf(game)].objectName));
}

void LocateDialog::load() {
    startAt(host_.currentDirectory());
}

void LocateDialog::fileClicked() {
    const std::string path = files()->dosFilePath();
    const std::string name = files()->dosFileName();
    // The location file holds one path a line, and a backslash separates names.
    if (path.find_first_of("\r\n") != std::string::npos || name.find('\\') != std::string::npos) {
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
}

void LocateDialog::forgetPick() {
    files()->clearSelection();
}
