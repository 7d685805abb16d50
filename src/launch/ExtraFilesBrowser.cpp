#include "launch/ExtraFilesBrowser.h"

#include "launch/WadBrowser.h"
#include "mods/ModFiles.h"
#include "platform/Failure.h"
#include "platform/Host.h"

#include <optional>

ExtraFilesBrowser::ExtraFilesBrowser(const platform::Host& host)
    : platform::BrowserForm(host, QStringLiteral("Add Files"), QStringLiteral("Add Files"), 15.75,
                            QStringLiteral("*.wad;*.deh;*.bex;*.hhe;*.zip")),
      host_(host) {
    setObjectName(QStringLiteral("mnuExtraFiles"));
}

void ExtraFilesBrowser::load() {
    // Mods are the player's: the browser starts in their home, not where
    // the game or its engine is (/usr/games). Only hidden afterwards, it
    // keeps the folder last used.
    const std::optional<std::string> home = host_.homeFolder();
    startAt(home ? *home : host_.currentDirectory());
}

void ExtraFilesBrowser::chooseFor(std::function<void(const std::string&)> chosen) {
    chosen_ = std::move(chosen);
}

void ExtraFilesBrowser::fileDoubleClicked() {
    const std::string path = files()->dosFilePath();
    if (path.empty() || !chosen_)
        return;
    if (const std::string why = whyNoDosPath(path, files()->dosFileName()); !why.empty())
        throw platform::Failure("Cannot add " + path + ": " + why +
                                ". Move or rename it, and add it again.");
    if (const std::string why = notAModFile(host_.hostPath(path), path); !why.empty())
        throw platform::Failure(why);
    chosen_(path);
}
