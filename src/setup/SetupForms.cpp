#include "setup/SetupForms.h"

#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"

SetupForms::SetupForms(platform::Host& host) {
    setup_ = std::make_unique<platform::FormSlot<SetupDialog>>(
        [this, &host] { return std::make_unique<SetupDialog>(*this, host); });
    for (GameId game : AllGames)
        locate_[indexOf(game)] =
            std::make_unique<platform::FormSlot<LocateDialog>>([this, game, &host] {
                return std::make_unique<LocateDialog>(game, locations_[indexOf(game)], host);
            });
}

SetupForms::~SetupForms() = default;
