#pragma once

#include "platform/widgets/Form.h"
#include "state/AppState.h"

#include <array>
#include <functional>
#include <memory>

namespace platform {
class Host;
}

class ExtraFilesBrowser;
class ExtrasDialog;
class LaunchDialog;
class ModemDialog;
class ModTextView;
class RecordView;
class SerialDialog;
class WadBrowser;

// The dialogs of game launching, one instance each: the four launch dialogs
// and the connection and WAD dialogs they share.
class LaunchForms {
public:
    LaunchForms(AppState& state, platform::Host& host);
    ~LaunchForms();

    platform::FormSlot<LaunchDialog>& launch(GameId game) { return *launch_[indexOf(game)]; }
    platform::FormSlot<ModemDialog>& modem() { return *modem_; }
    platform::FormSlot<SerialDialog>& serial() { return *serial_; }
    platform::FormSlot<WadBrowser>& wad() { return *wad_; }
    platform::FormSlot<ExtrasDialog>& extras(GameId game) { return *extras_[indexOf(game)]; }
    platform::FormSlot<ExtraFilesBrowser>& extraFiles() { return *extraFiles_; }
    platform::FormSlot<ModTextView>& modText() { return *modText_; }
    platform::FormSlot<RecordView>& record() { return *record_; }
    // Whether a window is one of these dialogs.
    bool holds(const QWidget* window) const;

    // The window that messages go in front of once the dialog they are
    // about has gone (a launch's later news): the main window.
    QWidget* home() const { return home_; }
    void setHome(QWidget* home) { home_ = home; }

    // Shows, in the game's launch dialog if it is open, what the launch
    // loads beyond its seven rows, and in its Extras dialog whose rules a
    // network game plays by.
    void showExtrasInForce(GameId game);

    // Called when a preset is kept or deleted (the Game menu lists them).
    std::function<void()> onPresetsChanged;

private:
    std::array<std::unique_ptr<platform::FormSlot<LaunchDialog>>, GameCount> launch_;
    std::unique_ptr<platform::FormSlot<ModemDialog>> modem_;
    std::unique_ptr<platform::FormSlot<SerialDialog>> serial_;
    std::unique_ptr<platform::FormSlot<WadBrowser>> wad_;
    std::array<std::unique_ptr<platform::FormSlot<ExtrasDialog>>, GameCount> extras_;
    std::unique_ptr<platform::FormSlot<ExtraFilesBrowser>> extraFiles_;
    std::unique_ptr<platform::FormSlot<ModTextView>> modText_;
    std::unique_ptr<platform::FormSlot<RecordView>> record_;
    QWidget* home_ = nullptr;
};
