#pragma once

#include "platform/widgets/Form.h"
#include "state/LocationFile.h"

#include <array>
#include <functional>
#include <memory>

namespace platform {
class Host;
}

class SetupDialog;
class LocateDialog;

// Setup's dialogs and the values they collect. Setup works on values of
// its own: nothing here changes the launch commands the program read at
// startup; only writing the location file (and starting again) does.
class SetupForms {
public:
    // written: what the program does once Setup has written the location
    // file (it ends).
    // current: the locations the program read at its start.
    SetupForms(platform::Host& host, const AppState& current, std::function<void()> written);
    ~SetupForms();

    platform::FormSlot<SetupDialog>& setup() { return *setup_; }
    platform::FormSlot<LocateDialog>& locate(GameId game) { return *locate_[indexOf(game)]; }
    GameLocations& locations() { return locations_; }
    // Whether a window is one of these dialogs.
    bool holds(const QWidget* window) const;

private:
    GameLocations locations_;
    std::unique_ptr<platform::FormSlot<SetupDialog>> setup_;
    std::array<std::unique_ptr<platform::FormSlot<LocateDialog>>, GameCount> locate_;
};
