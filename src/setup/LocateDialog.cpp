#include "setup/LocateDialog.h"

#include "platform/Host.h"
#include "platform/Look.h"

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
    startAt(QString::fromStdString(host_.currentDirectory()));
}

void LocateDialog::fileClicked() {
    location_.ExePath = files()->filePath().toStdString();
    location_.DirPath = files()->path().toStdString();
}

void LocateDialog::forgetPick() {
    files()->clearSelection();
}
