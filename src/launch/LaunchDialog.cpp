#include "launch/LaunchDialog.h"

#include "launch/ConnectionDialogs.h"
#include "launch/GamePicture.h"
#include "launch/LaunchForms.h"
#include "launch/NetworkChoices.h"
#include "launch/OptionBox.h"
#include "launch/OptionTables.h"
#include "launch/WadBrowser.h"
#include "platform/Failure.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/Host.h"
#include "platform/widgets/Look.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

LaunchDialog::LaunchDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms)
    : game_(game), table_(optionTable(game)), state_(state), host_(host), forms_(forms) {
    setObjectName(QString::fromLatin1(table_.dialogName));
    setWindowTitle(QString::fromLatin1(table_.caption));

    gameType_ = optionBox(QStringLiteral("Combo1"), 24, this);
    skill_ = optionBox(QStringLiteral("Combo2"), 24, this);
    warp_ = optionBox(QStringLiteral("Combo3"), 24, this);
    fast_ = optionBox(QStringLiteral("Combo4"), 24, this);
    turbo_ = optionBox(QString::fromLatin1(table_.turboBoxName), 24, this);
    monsters_ = optionBox(QStringLiteral("Combo6"), 24, this);
    browse_ =
        platform::captionButton(QStringLiteral("Browse..."), QStringLiteral("Command3"), this);
    launch_ = platform::captionButton(QString::fromLatin1(table_.launchCaption),
                                      QStringLiteral("Command2"), this);
    goBack_ = platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setPixmap(gamePicture(game));
    picture_->setAccessibleName(QStringLiteral("%1 picture").arg(windowTitle()));

    QPalette face = launch_->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    face.setColor(QPalette::ButtonText, Qt::black);
    launch_->setPalette(face);
    launch_->setMinimumHeight(40);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Game Type", gameType_}, {"Skill Level", skill_}, {"Warp to Level", warp_},
        {"Fast Monsters", fast_}, {"Turbo", turbo_},       {"Monsters", monsters_},
        {"Wad Browser", browse_}};
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = platform::rowLabel(QString::fromLatin1(caption), control, this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    }
    auto* right = new QVBoxLayout;
    right->addWidget(picture_, 0, Qt::AlignHCenter);
    right->addStretch(1);
    right->addWidget(launch_);
    right->addWidget(goBack_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addLayout(grid);
    layout->addLayout(right);

    QWidget* order[] = {gameType_, skill_,  warp_,   fast_,  turbo_,
                        monsters_, browse_, launch_, goBack_};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    gameType_->setFocus();

    connect(gameType_, &QComboBox::activated, this, &LaunchDialog::gameTypePicked);
    connect(browse_, &QPushButton::clicked, this,
            [this] { platform::guarded(this, [this] { forms_.wad().show(); }); });
    connect(launch_, &QPushButton::clicked, this, &LaunchDialog::launch);
    connect(goBack_, &QPushButton::clicked, this, &LaunchDialog::goBack);
    fixSize();
}

LaunchDialog::~LaunchDialog() = default;

void LaunchDialog::load() {
    state_.WadArg.clear();
    // The program that reads the file is the game itself; its serial
    // driver lives beside it.
    responseFile_.emplace(host_, responseFilePath(state_[game_]), state_[game_].ExePath);
    responseFile_->create();
    fillOptionBox(gameType_, gameTypeEntries());
    fillOptionBox(skill_, table_.skills);
    fillOptionBox(warp_, table_.warps);
    fillOptionBox(fast_, onOffEntries());
    fillOptionBox(turbo_, turboEntries());
    fillOptionBox(monsters_, onOffEntries());
}

LaunchChoices LaunchDialog::choices() const {
    return {gameType_->currentText().toStdString(), skill_->currentText().toStdString(),
            warp_->currentText().toStdString(),     fast_->currentText().toStdString(),
            turbo_->currentText().toStdString(),    monsters_->currentText().toStdString()};
}

void LaunchDialog::gameTypePicked(int index) {
    const QString picked = gameType_->itemText(index);
    platform::guarded(this, [&] {
        if (picked == "Modem")
            forms_.modem().show();
        else if (picked == "Serial Link")
            forms_.serial().show();
    });
}

void LaunchDialog::launch() {
    const LaunchChoices picked = choices();
    const GameState& game = state_[game_];
    platform::StartOptions options;
    options.game = table_.name;
    options.iwadNames = table_.iwadNames;
    options.network = networkGame(picked.gameType, state_);
    std::optional<std::string> command = launchCommand(game, picked.gameType);

    // The response file is written from the program state, except that a
    // DOS serial driver dials the address with its port.
    AppState written = state_;
    bool native = false;
    bool playersPort = false;
    if (command && options.network.type != platform::NetworkGame::Type::None) {
        // A native engine has no serial driver: it plays over the network itself.
        native = host_.programKind(game.ExePath) == platform::ProgramKind::Native;
        if (native)
            command = game.ExePath;
        // A DOS game through a serial port the player set up (a real modem,
        // their own link) dials and waits as the player has it.
        playersPort = !native && host_.playersSerialPort(options.network.comPort);
        if (options.network.role == platform::NetworkGame::Role::Call && !playersPort) {
            std::string why;
            const auto address =
                platform::parseAddress(options.network.address, platform::meetingPort(), &why);
            if (!address) {
                // Nothing is written or started; the dialog stays for another try.
                platform::showFailure(this, refusedAddress(options.network, why));
                return;
            }
            if (!native && options.network.type == platform::NetworkGame::Type::Modem)
                written.DialArg = " -dial " + platform::addressText(*address);
        }
    }

    try {
        responseFile_->write(responseSwitches(game_, picked, written));
    } catch (const platform::Failure& failure) {
        platform::showFailure(parentWidget(), failure.what());
        unload();
        return;
    }
    if (command) {
        // Start in this game's own folder, whichever game was chosen last.
        auto start = [&host = host_, folder = game.GameDir, line = *command, options] {
            platform::guarded(nullptr, [&] {
                host.changeDirectory(folder);
                host.start(line, options);
            });
        };
        if (!playersPort && waitsForOtherPlayer(options.network, native))
            askToStartFirst(waitingMessage(options.network, table_.name, platform::meetingPort(),
                                           platform::localAddresses()),
                            start);
        else
            start();
    }
    unload();
}

std::string LaunchDialog::refusedAddress(const platform::NetworkGame& network,
                                         const std::string& why) {
    const bool modem = network.type == platform::NetworkGame::Type::Modem;
    return std::string(modem ? "Cannot dial \"" : "Cannot connect to \"") + network.address +
           "\": " + why +
           ". Type the other player's address: a machine's name or IPv4 address, such as "
           "192.168.1.20, optionally followed by a colon and a port, such as 192.168.1.20:" +
           std::to_string(platform::meetingPort()) + ". Pick \"" +
           (modem ? "Modem\" as Game Type again and choose Dial"
                  : "Serial Link\" as Game Type again") +
           " to type it anew. Nothing was started.";
}

void LaunchDialog::askToStartFirst(const std::string& message, const std::function<void()>& start) {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Bolt Rig"),
                                QString::fromStdString(message),
                                QMessageBox::Ok | QMessageBox::Cancel, parentWidget());
    box->setObjectName(QStringLiteral("waitingMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::Ok);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    connect(box, &QMessageBox::buttonClicked, box, [ok, start](QAbstractButton* clicked) {
        if (clicked == ok)
            start();
    });
    box->open();
}

void LaunchDialog::goBack() {
    // The response file stays as it is.
    unload();
}
