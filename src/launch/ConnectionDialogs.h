#pragma once

#include "platform/widgets/Form.h"
#include "state/AppState.h"

#include <optional>
#include <string>
#include <string_view>

class QComboBox;
class QPushButton;

// The settings the connection dialogs take from their lists' texts.
// Matching is exact; each states its fallback.
int comPortOf(std::string_view text);             // "Com1".."Com3" give 1..3, else 4
Uart uartOf(std::string_view text);               // "8250", else the 16550
std::optional<int> baudOf(std::string_view text); // nothing for other text

// Modem play: dial or answer, port, UART and speed. "Go Back" stores the
// settings in the program state and unloads the dialog; so do Escape and
// the frame's close button.
class ModemDialog : public platform::Form {
    Q_OBJECT
public:
    explicit ModemDialog(AppState& state);
    void load() override;

    static const char* const DialPrompt;
    // Under it: what the box takes, which is more than a phone number.
    static const char* const DialHint;

signals:
    // The player went back with a connection chosen (stored in the state).
    void connectionChosen();

protected:
    void frameClosed() override { goBack(); }

private:
    void goBack();

    AppState& state_;
    QComboBox* niche_;
    QComboBox* port_;
    QComboBox* uart_;
    QComboBox* baud_;
    QPushButton* goBack_;
};

// Serial-link play: the port. "Go Back" stores it, then asks for
// the other player's address (none: this machine waits), and unloads; so do
// Escape and the frame's close button.
class SerialDialog : public platform::Form {
    Q_OBJECT
public:
    explicit SerialDialog(AppState& state);
    void load() override;

    static const char* const AddressPrompt;

signals:
    void connectionChosen();

protected:
    void frameClosed() override { goBack(); }

private:
    void goBack();

    AppState& state_;
    QComboBox* port_;
    QPushButton* goBack_;
};
