/*
 * Fills one slot per dialog with a function that builds it, so that constructing LaunchForms
 * builds no dialog itself. Launch and Extras dialogs are kept per game, the others once for all
 * games. The dialogs that pick a connection or a WAD signal their choice back here, and the open
 * dialogs of every game are then refreshed from the shared state.
 */
#include "launch/LaunchForms.h"

#include "launch/ConnectionDialogs.h"
#include "launch/ExtraFilesBrowser.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "launch/ModTextView.h"
#include "launch/RecordView.h"
#include "launch/WadBrowser.h"

// The builders keep references to state and host and a pointer to this object, so both arguments
// must outlive it. Every slot must be filled here, because the accessors and holds() dereference
// them unchecked.
LaunchForms::LaunchForms(AppState& state, platform::Host& host) {
    for (GameId game : AllGames) {
        launch_[indexOf(game)] =
            std::make_unique<platform::FormSlot<LaunchDialog>>([game, &state, &host, this] {
                return std::make_unique<LaunchDialog>(game, state, host, *this);
            });
        extras_[indexOf(game)] =
            std::make_unique<platform::FormSlot<ExtrasDialog>>([game, &state, &host, this] {
                return std::make_unique<ExtrasDialog>(game, state, host, *this);
            });
    }
    // A connection chosen changes whose rules a network game plays by.
    auto everyGame = [this] {
        for (GameId game : AllGames)
            showExtrasInForce(game);
    };
    modem_ = std::make_unique<platform::FormSlot<ModemDialog>>([&state, everyGame] {
        auto dialog = std::make_unique<ModemDialog>(state);
        // Connected inside the builder, so that each newly built dialog gets its own connection.
        QObject::connect(dialog.get(), &ModemDialog::connectionChosen, everyGame);
        return dialog;
    });
    serial_ = std::make_unique<platform::FormSlot<SerialDialog>>([&state, everyGame] {
        auto dialog = std::make_unique<SerialDialog>(state);
        QObject::connect(dialog.get(), &SerialDialog::connectionChosen, everyGame);
        return dialog;
    });
    wad_ = std::make_unique<platform::FormSlot<WadBrowser>>([&state, &host, everyGame] {
        auto browser = std::make_unique<WadBrowser>(state, host);
        // The picked WAD is one value for all games, so every game's dialogs are refreshed.
        QObject::connect(browser.get(), &WadBrowser::wadChosen, everyGame);
        return browser;
    });
    extraFiles_ = std::make_unique<platform::FormSlot<ExtraFilesBrowser>>(
        [&host] { return std::make_unique<ExtraFilesBrowser>(host); });
    modText_ = std::make_unique<platform::FormSlot<ModTextView>>(
        [] { return std::make_unique<ModTextView>(); });
    record_ = std::make_unique<platform::FormSlot<RecordView>>(
        [] { return std::make_unique<RecordView>(); });
}

void LaunchForms::showExtrasInForce(GameId game) {
    // A slot without a dialog gives null and is skipped.
    if (LaunchDialog* dialog = launch(game).get())
        dialog->showExtrasInForce();
    if (ExtrasDialog* dialog = extras(game).get()) {
        dialog->showNetworkSide();
        dialog->showCommand();
    }
}

// Defined here, where the dialog types are complete: the header only declares them.
LaunchForms::~LaunchForms() = default;

bool LaunchForms::holds(const QWidget* window) const {
    for (const auto& slot : launch_)
        if (slot->holds(window))
            return true;
    for (const auto& slot : extras_)
        if (slot->holds(window))
            return true;
    return modem_->holds(window) || serial_->holds(window) || wad_->holds(window) ||
           extraFiles_->holds(window) || modText_->holds(window) || record_->holds(window);
}
