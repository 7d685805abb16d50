#include "setup/SetupForms.h"

#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"

SetupForms::SetupForms(platform::Host& host, const AppState& current,
                       std::function<void()> written) {
    setup_ = std::make_unique<platform::FormSlot<SetupDialog>>([this, &host, &current, written] {
        auto dialog = std::make_unique<SetupDialog>(*this, current, host);
        QObject::connect(dialog.get(), &SetupDialog::locationsWritten, written);
        return dialog;
    });
    for (GameId game : AllGames)
        locate_[indexOf(game)] =
            std::make_unique<platform::FormSlot<LocateDialog>>([this, game, &host] {
                auto dialog = std::make_unique<LocateDialog>(game, locations_[indexOf(game)], host);
                QObject::connect(dialog.get(), &LocateDialog::picked, [this] {
                    if (SetupDialog* setup = setup_->get())
                        setup->showLocations();
                });
                return dialog;
            });
}

SetupForms::~SetupForms() = default;

bool SetupForms::holds(const QWidget* window) const {
    for (const auto& slot : locate_)
        if (slot->holds(window))
            return true;
    return setup_->holds(window);
}
