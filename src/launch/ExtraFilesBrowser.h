#pragma once

#include "platform/widgets/BrowserForm.h"

#include <functional>
#include <string>

namespace platform {
class Host;
}

// Picks a WAD or a DeHackEd patch for the Files row of Extras, in the look
// of the Wad Browser: a double-click hands the file to the dialog that
// opened it, and the browser stays open for the next one.
class ExtraFilesBrowser : public platform::BrowserForm {
    Q_OBJECT
public:
    explicit ExtraFilesBrowser(const platform::Host& host);
    // Starts in the current directory: the folder of the game last chosen.
    void load() override;

    // Where the next chosen files go.
    void chooseFor(std::function<void(const std::string& dosPath)> chosen);

protected:
    void fileDoubleClicked() override;

private:
    const platform::Host& host_;
    std::function<void(const std::string&)> chosen_;
};
