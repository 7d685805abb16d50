#include "launch/LaunchForms.h"

#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"

LaunchForms::LaunchForms(AppState& state, platform::Host& host) {
    for (GameId game : AllGames)
        launch_[indexOf(game)] =
            std::make_unique<platform::FormSlot<LaunchDialog>>([game, &state, &host, this] {
                return std::make_unique<LaunchDialog>(game, state, host, *this);
            });
    modem_ = std::make_unique<platform::FormSlot<ModemDialog>>(
        [&state] { return std::make_unique<ModemDialog>(state); });
    serial_ = std::make_unique<platform::FormSlot<SerialDialog>>(
        [&state] { return std::make_unique<SerialDialog>(state); });
    wad_ = std::make_unique<platform::FormSlot<WadBrowser>>(
        [&state, &host] { return std::make_unique<WadBrowser>(state, host); });
}

LaunchForms::~LaunchForms() = default;
