#pragma once

#include "mods/ExtraFiles.h"
#include "platform/widgets/BrowserForm.h"
#include "state/AppState.h"

namespace platform {
class Host;
}

// Picks one extra WAD file for the next launch. It is loaded once and only
// ever hidden, so it keeps its place between uses.
class WadBrowser : public platform::BrowserForm {
    Q_OBJECT
public:
    WadBrowser(AppState& state, const platform::Host& host);
    // Starts in the current directory: the folder of the game last chosen.
    void load() override;

signals:
    // A WAD was chosen for the next launch.
    void wadChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void fileDoubleClicked() override;

private:
    AppState& state_;
    const platform::Host& host_;
};
