#include "setup/LocateDialog.h"

#include "platform/Host.h"
#include "platform/Look.h"

#include <QLabel>

namespace {

const char* objectNameOf(GameId game) {
    switch (game) {
    case GameId::Doom:
        return "mnuFind";
    case GameId::Doom2:
        return "mnuFind2";
    case GameId::Heretic:
        return "mnuFind3";
    case GameId::Hexen:
        return "mnuFind4";
    }
    return "";
}

const char* captionOf(GameId game) {
    switch (game) {
    case GameId::Doom:
        return "Find Location - Doom";
    case GameId::Doom2:
        return "Find Location - Doom2";
    case GameId::Heretic:
        return "Find Location - Heretic";
    case GameId::Hexen:
        return "Find Location - Hexen";
    }
    return "";
}

} // namespace

LocateDialog::LocateDialog(GameId game, GameLocation& location, const platform::Host& host)
    : platform::BrowserForm(host, QString::fromLatin1(captionOf(game)),
                            QStringLiteral("Locate Directory"), QStringLiteral("*.exe")),
      location_(location), host_(host) {
    setObjectName(QString::fromLatin1(objectNameOf(game)));
    title()->setFont(platform::captionFont(18));
    platform::paintDarkRed(title());
}

void LocateDialog::load() {
    startAt(QString::fromStdString(host_.currentDirectory()));
}

void LocateDialog::fileClicked() {
    location_.ExePath = files()->filePath().toStdString();
    location_.DirPath = files()->path().toStdString();
}
