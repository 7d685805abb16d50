#include "launch/WadBrowser.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/Look.h"

#include <QLabel>

WadBrowser::WadBrowser(AppState& state, const platform::Host& host)
    : platform::BrowserForm(host, QStringLiteral(".Wad Browser"), QStringLiteral(".Wad Browser"),
                            15.75, QStringLiteral("*.wad")),
      state_(state), host_(host) {
    setObjectName(QStringLiteral("mnuWad"));
}

void WadBrowser::load() {
    startAt(host_.currentDirectory());
}

bool fitsInResponseFile(const std::string& path) {
    for (const char c : path)
        if (c == ' ' || (static_cast<unsigned char>(c) < 0x20) || c == 0x7f)
            return false;
    return true;
}

void WadBrowser::fileDoubleClicked() {
    const std::string path = files()->dosFilePath();
    if (path.empty())
        return;
    if (!fitsInResponseFile(path))
        throw platform::Failure("The WAD " + path +
                                " cannot be passed to the game: the games split their switches "
                                "at spaces, so a WAD's path must hold no spaces. Move or rename "
                                "it, and choose it again.");
    state_.WadArg = " -file " + path;
    hide();
}
