#include "launch/WadBrowser.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/Look.h"

#include <QLabel>

WadBrowser::WadBrowser(AppState& state, const platform::Host& host)
    : platform::BrowserForm(host, QStringLiteral(".Wad Browser"), QStringLiteral(".Wad Browser"),
                            15.75, QStringLiteral("*.wad")),
      state_(state), host_(host) {
    setObjectName(QStringLiteral("mnuWad"));
}

void WadBrowser::load() {
    startAt(QString::fromStdString(host_.currentDirectory()));
}

bool fitsInResponseFile(const QString& path) {
    for (const QChar c : path)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

void WadBrowser::fileDoubleClicked() {
    const QString path = files()->filePath();
    if (path.isEmpty())
        return;
    if (!fitsInResponseFile(path))
        throw platform::Failure("The WAD " + path.toStdString() +
                                " cannot be passed to the game: the games split their switches "
                                "at spaces, so a WAD's path must hold no spaces. Move or rename "
                                "it, and choose it again.");
    state_.WadArg = " -file " + path.toStdString();
    hide();
}
