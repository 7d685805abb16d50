#pragma once

#include "platform/widgets/Form.h"

class QPushButton;
class SetupForms;

namespace platform {
class Host;
}

// Setup: a button per game opens its locate dialog; the last button writes
// the location file for all four games and ends the program.
class SetupDialog : public platform::Form {
    Q_OBJECT
public:
    SetupDialog(SetupForms& forms, const platform::Host& host);

    // Loads the four locate dialogs hidden and starts every game afresh.
    void load() override;

    static const char* const WriteCaption;

signals:
    // The location file was written: the program ends, and reads it at its
    // next start.
    void locationsWritten();

protected:
    void frameClosed() override;

private:
    void write();

    SetupForms& forms_;
    const platform::Host& host_;
};
