#include "launch/ConnectionDialogs.h"

#include "launch/OptionBox.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace {

const QStringList comPorts = {"Com1", "Com2", "Com3", "Com4"};

// Adds a row of a caption and its box; the caption is the box's label.
void addRow(QGridLayout* grid, int row, const QString& caption, QComboBox* box, QWidget* parent) {
    auto* label = platform::rowLabel(caption, box, parent);
    label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
}

} // namespace

int comPortOf(std::string_view text) {
    for (int port = 1; port <= 3; ++port)
        if (text == "Com" + std::to_string(port))
            return port;
    return 4;
}

Uart uartOf(std::string_view text) {
    return text == "8250" ? Uart::Chip8250 : Uart::Chip16550;
}

std::optional<int> baudOf(std::string_view text) {
    for (const int speed : {9600, 14400, 38400, 57600})
        if (text == std::to_string(speed))
            return speed;
    return std::nullopt;
}

const char* const ModemDialog::DialPrompt = "Please enter to phone number you are calling.";
const char* const ModemDialog::DialHint =
    "A phone number for a DOS game's modem, or the address of the other player's computer "
    "(such as 192.168.1.20, or a name) for a game over the network: both work.";
const char* const SerialDialog::AddressPrompt =
    "Please enter the address of the other player's computer, or leave it empty to wait for the "
    "other player.";

ModemDialog::ModemDialog(AppState& state) : state_(state) {
    setObjectName(QStringLiteral("mnuModem"));
    setWindowTitle(QStringLiteral("Modem Settings"));
    niche_ = optionBox(QStringLiteral("Combo8"), 10, this);
    port_ = optionBox(QStringLiteral("Combo9"), 10, this);
    uart_ = optionBox(QStringLiteral("Combo10"), 10, this);
    baud_ = optionBox(QStringLiteral("Combo11"), 10, this);
    goBack_ = platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 16);
    grid->addWidget(goBack_, 0, 1, Qt::AlignRight);
    grid->addWidget(platform::titleLabel(QStringLiteral("Modem Setup"), 18, this), 1, 0, 1, 2,
                    Qt::AlignHCenter);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(14);
    addRow(rows, 1, QStringLiteral("Niche"), niche_, this);
    addRow(rows, 2, QStringLiteral("Com Port"), port_, this);
    addRow(rows, 3, QStringLiteral("UART"), uart_, this);
    addRow(rows, 4, QStringLiteral("Baud Rate"), baud_, this);
    grid->addLayout(rows, 2, 0, 1, 2);
    setTabOrder(niche_, port_);
    setTabOrder(port_, uart_);
    setTabOrder(uart_, baud_);
    setTabOrder(baud_, goBack_);
    niche_->setFocus();
    connect(goBack_, &QPushButton::clicked, this, &ModemDialog::goBack);
    fixSize();
}

void ModemDialog::load() {
    fillOptionBox(niche_, QStringList{"Dial", "Answer"});
    fillOptionBox(port_, comPorts);
    fillOptionBox(uart_, QStringList{"8250", "16550"});
    fillOptionBox(baud_, QStringList{"9600", "14400", "38400", "57600"});
}

void ModemDialog::goBack() {
    const QString niche = niche_->currentText();
    if (niche == "Dial") {
        const QString number = platform::askForText(this, QString::fromLatin1(DialPrompt) + "\n\n" +
                                                              QString::fromLatin1(DialHint));
        state_.DialArg = {DialMode::Dial, number.toStdString()};
    } else if (niche == "Answer") {
        state_.DialArg = {DialMode::Answer, {}};
    }
    state_.ModemPortArg = comPortOf(port_->currentText().toStdString());
    state_.UartArg = uartOf(uart_->currentText().toStdString());
    if (const auto baud = baudOf(baud_->currentText().toStdString()))
        state_.BaudArg = *baud;
    emit connectionChosen();
    unload();
}

SerialDialog::SerialDialog(AppState& state) : state_(state) {
    setObjectName(QStringLiteral("mnuSerial"));
    setWindowTitle(QStringLiteral("Serial"));
    port_ = optionBox(QStringLiteral("Combo1"), 10, this);
    goBack_ = platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 16);
    grid->addWidget(platform::titleLabel(QStringLiteral("Serial Setup"), 18, this), 0, 0, 1, 2);
    grid->addWidget(goBack_, 0, 2, Qt::AlignRight);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(14);
    addRow(rows, 1, QStringLiteral("Com Port"), port_, this);
    grid->addLayout(rows, 1, 0, 1, 3);
    setTabOrder(port_, goBack_);
    port_->setFocus();
    connect(goBack_, &QPushButton::clicked, this, &SerialDialog::goBack);
    fixSize();
}

void SerialDialog::load() {
    fillOptionBox(port_, comPorts);
}

void SerialDialog::goBack() {
    state_.SerialPortArg = comPortOf(port_->currentText().toStdString());
    const QString address = platform::askForText(this, QString::fromLatin1(AddressPrompt));
    state_.PeerAddress = address.toStdString();
    emit connectionChosen();
    unload();
}
