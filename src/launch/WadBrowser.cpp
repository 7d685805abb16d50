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

void WadBrowser::showEvent(QShowEvent* event) {
    // What is highlighted is what the next launch passes: a dialog's load
    // empties the choice, which the lists must not contradict.
    const std::string& path = state_.WadArg;
    std::string name;
    if (!path.empty()) {
        const size_t slash = path.rfind('\\');
        const std::string folder = path.substr(0, slash == 2 ? 3 : slash);
        if (slash != std::string::npos && folder == files()->dosPath())
            name = path.substr(slash + 1);
    }
    files()->selectFile(name);
    platform::BrowserForm::showEvent(event);
}

void WadBrowser::fileDoubleClicked() {
    const std::string path = files()->dosFilePath();
    if (path.empty())
        return;
    // A native engine takes the path whole, spaces and all; a DOS game
    // cannot reach such a path, which its launch says.
    if (const std::string why = whyNoDosPath(path, files()->dosFileName()); !why.empty())
        throw platform::Failure("The WAD " + path + " cannot be passed to the game: " + why +
                                ". Move or rename it, and choose it again.");
    state_.WadArg = path;
    hide();
    emit wadChosen();
}
