#include "setup/SetupForms.h"

#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"

SetupForms::SetupForms(platform::Host& host, std::function<void()> written) {
    setup_ = std::make_unique<platform::FormSlot<SetupDialog>>([this, &host, written] {
        auto dialog = std::make_unique<SetupDialog>(*this, host);
        QObject::connect(dialog.get(), &SetupDialog::locationsWritten, written);
        return dialog;
    });
    for (GameId game : AllGames)
        locate_[indexOf(game)] =
            std::make_unique<platform::FormSlot<LocateDialog>>([this, game, &host] {
                return std::make_unique<LocateDialog>(game, locations_[indexOf(game)], host);
            });
}

SetupForms::~SetupForms() = default;
