#pragma once

#include "platform/widgets/Form.h"

#include "state/AppState.h"

#include <array>

class QLabel;
class QPushButton;
class SetupForms;

namespace platform {
class Host;
}

// Setup: a button per game opens its locate dialog, with the game's location
// shown under it; "Find Engines" locates the games not picked by hand at the
// engines this system has; the last button writes the location file for all
// four games and ends the program.
class SetupDialog : public platform::Form {
    Q_OBJECT
public:
    // current: the locations the program read at its start, shown until a
    // game is picked.
    SetupDialog(SetupForms& forms, const AppState& current, const platform::Host& host);

    // Loads the four locate dialogs hidden and starts every game afresh.
    void load() override;

    // Shows under each game's button what writing would keep for it.
    void showLocations();

    static const char* const WriteCaption;

signals:
    // The location file was written: the program ends, and reads it at its
    // next start.
    void locationsWritten();

protected:
    void frameClosed() override;

private:
    void write();
    void findEngines();

    SetupForms& forms_;
    const AppState& current_;
    const platform::Host& host_;
    std::array<QLabel*, GameCount> locationLabels_{};
};
