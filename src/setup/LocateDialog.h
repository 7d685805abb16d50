#pragma once

#include "platform/widgets/BrowserForm.h"
#include "state/LocationFile.h"

namespace platform {
class Host;
}

// Finds one game's executable: a click on a file takes it, with its folder,
// as the game's location. Loaded by Setup and only ever hidden, it keeps its
// drive, folder and selection for the rest of the run.
class LocateDialog : public platform::BrowserForm {
    Q_OBJECT
public:
    LocateDialog(GameId game, GameLocation& location, const platform::Host& host);
    void load() override;
    // Shows no file as picked, as Setup's fresh values have none.
    void forgetPick();

signals:
    // The player clicked a program: it is the game's location now.
    void picked();

protected:
    void fileClicked() override;

private:
    GameLocation& location_;
    const platform::Host& host_;
};
