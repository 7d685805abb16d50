#include "launch/ExtrasDialog.h"

#include "kept/ExtrasFile.h"
#include "launch/EngineRows.h"
#include "launch/ExtraFilesBrowser.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "launch/PresetRows.h"
#include "plan/PlayRules.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/files/SectionFile.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list box of fixed entries.
QComboBox* choiceBox(const QString& name, const std::vector<std::string>& entries,
                     QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const std::string& entry : entries)
        box->addItem(QString::fromStdString(entry));
    box->setMinimumContentsLength(20);
    return box;
}

} // namespace

QString networkNoteText(NetworkSide side) {
    switch (side) {
    case NetworkSide::Alone:
        return QStringLiteral("Network Game, Time Limit and Players apply when Game Type is "
                              "Modem or Serial Link.");
    case NetworkSide::Hosts:
        return QStringLiteral("This machine hosts: the players who join play by its Network "
                              "Game, Time Limit and Players.");
    case NetworkSide::Joins:
        return QStringLiteral("This machine joins the player who waits, and plays by that "
                              "game's Network Game, Time Limit and Players.");
    case NetworkSide::BothPick:
        return QStringLiteral("A DOS game's modem and serial links are for two players. Both "
                              "of you pick the same Network Game and Time Limit: each game "
                              "starts with its own.");
    }
    return {};
}

ExtrasDialog::ExtrasDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms)
    : game_(game), state_(state), host_(host), forms_(forms) {
    const GameRow& table = gameRow(game);
    setObjectName(QStringLiteral("mnuExtras"));
    setWindowTitle(QString::fromLatin1(table.name) + QStringLiteral(" Extras"));

    files_ = new QListWidget(this);
    platform::keepReadableUnfocused(files_);
    files_->setObjectName(QStringLiteral("lstFiles"));
    files_->setMinimumWidth(files_->fontMetrics().averageCharWidth() * 44);
    files_->setMinimumHeight(files_->fontMetrics().height() * 7);
    // WADs, patches and archives dropped on the list go where they are dropped.
    files_->viewport()->setAcceptDrops(true);
    files_->viewport()->installEventFilter(this);
    add_ = platform::captionButton(QStringLiteral("Add..."), QStringLiteral("cmdAdd"), this);
    up_ = platform::captionButton(QStringLiteral("Up"), QStringLiteral("cmdUp"), this);
    down_ = platform::captionButton(QStringLiteral("Down"), QStringLiteral("cmdDown"), this);
    remove_ = platform::captionButton(QStringLiteral("Remove"), QStringLiteral("cmdRemove"), this);
    goBack_ =
        platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("cmdExtrasBack"), this);

    savedGame_ = choiceBox(QStringLiteral("cboSavedGame"), {"None"}, this);
    demo_ = choiceBox(QStringLiteral("cboDemo"), demoEntries(), this);
    demoName_ = optionBox(QStringLiteral("cboDemoName"), 20, this);
    demoName_->installEventFilter(this);
    if (demoName_->lineEdit())
        demoName_->lineEdit()->installEventFilter(this);
    demosDue_ = new QTimer(this);
    demosDue_->setInterval(4);
    connect(demosDue_, &QTimer::timeout, this, [this] { takeListedDemos(false); });
    netGame_ = choiceBox(QStringLiteral("cboNetGame"), netGameEntries(game), this);
    timeLimit_ = choiceBox(QStringLiteral("cboTimeLimit"), timeLimitEntries(), this);
    players_ = choiceBox(QStringLiteral("cboPlayers"), playerEntries(), this);
    demoInfo_ = new QLabel(this);
    demoInfo_->setObjectName(QStringLiteral("lblDemoInfo"));
    demoInfo_->setWordWrap(true);
    networkNote_ = new QLabel(this);
    networkNote_->setObjectName(QStringLiteral("lblNetworkNote"));
    networkNote_->setWordWrap(true);
    if (!table.playerClasses.empty())
        class_ = choiceBox(QStringLiteral("cboClass"), table.playerClasses, this);
    engineRows_ = new EngineRows(game, state, host, forms, this);
    connect(engineRows_, &EngineRows::changed, this, [this] { remember(); });
    presetRows_ = new PresetRows(game, state, host, forms, this);
    connect(presetRows_, &PresetRows::changed, this, [this] {
        remember();
        showSavedGames(); // a preset keeps its saves apart
    });

    auto* columns = new QHBoxLayout;
    columns->setSpacing(24);
    columns->addLayout(layOutLaunchRows());
    columns->addLayout(layOutStartedRows(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addLayout(columns);
    layout->addWidget(goBack_, 0, Qt::AlignRight);
    orderTabs();
    connectControls();
    fixSize();
}

QGridLayout* ExtrasDialog::layOutLaunchRows() {
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add_, up_, down_, remove_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* filesRow = new QHBoxLayout;
    filesRow->addWidget(files_, 1);
    filesRow->addLayout(buttons);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Files", files_},        {"Saved Game", savedGame_}, {"Demo", demo_},
        {"Demo Name", demoName_}, {"Network Game", netGame_}, {"Time Limit", timeLimit_},
        {"Players", players_}};
    if (class_)
        rows.emplace_back("Class", class_);
    // The boxes one width, the widest's (an editable box draws wider than
    // a list of fixed entries of the same length), whatever the style.
    int boxWidth = 0;
    for (const auto& [caption, control] : rows)
        if (control != files_)
            boxWidth = std::max(boxWidth, control->sizeHint().width());
    int row = 0;
    for (const auto& [caption, control] : rows) {
        // A label on its box's centre line; the Files label at the list's top.
        grid->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), row, 0,
                        control == files_ ? Qt::AlignTop : Qt::AlignVCenter);
        if (control == files_) {
            grid->addLayout(filesRow, row, 1);
        } else {
            control->setFixedWidth(boxWidth);
            grid->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        }
        ++row;
        // Whose rules apply is said under the rows it concerns, and what a
        // demo holds under its own.
        if (control == players_)
            grid->addWidget(networkNote_, row++, 1);
        if (control == demoName_)
            grid->addWidget(demoInfo_, row++, 1);
    }
    return grid;
}

QGridLayout* ExtrasDialog::layOutStartedRows() {
    // Beside them, what is started: Engine, Compatibility, More Switches
    // and Command, with Copy under it.
    auto* started = new QGridLayout;
    started->setVerticalSpacing(10);
    started->setHorizontalSpacing(14);
    int line = 0;
    // A preset first: it holds all the rest.
    started->addWidget(platform::rowLabel(QStringLiteral("Preset"), presetRows_->presetBox(), this),
                       line, 0, Qt::AlignVCenter);
    started->addWidget(presetRows_->presetBox(), line++, 1);
    auto* presetButtons = new QHBoxLayout;
    presetButtons->setSpacing(6);
    for (QPushButton* button : presetRows_->buttons())
        presetButtons->addWidget(button);
    presetButtons->addStretch(1);
    started->addLayout(presetButtons, line++, 1);
    started->addWidget(presetRows_->ownSettingsBox(), line++, 1);
    for (const auto& [caption, control] : engineRows_->rows()) {
        const bool tall = control == engineRows_->rows().back().control;
        started->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), line, 0,
                           tall ? Qt::AlignTop : Qt::AlignVCenter);
        started->addWidget(control, line++, 1);
    }
    started->addWidget(engineRows_->copyButton(), line, 1, Qt::AlignRight);
    started->setRowStretch(line + 1, 1);
    return started;
}

void ExtrasDialog::orderTabs() {
    std::vector<QWidget*> order = {files_, add_,      up_,      down_,      remove_, savedGame_,
                                   demo_,  demoName_, netGame_, timeLimit_, players_};
    if (class_)
        order.push_back(class_);
    for (QWidget* control : presetRows_->tabOrder())
        order.push_back(control);
    for (QWidget* control : engineRows_->tabOrder())
        order.push_back(control);
    order.push_back(goBack_);
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    files_->setFocus();
}

void ExtrasDialog::connectControls() {
    connect(add_, &QPushButton::clicked, this, [this] {
        platform::guarded(this, [this] {
            ExtraFilesBrowser& browser = forms_.extraFiles().load();
            browser.chooseFor([this](const std::string& path) { addFile(path); });
            platform::placeOver(&browser, this);
            forms_.extraFiles().show();
        });
    });
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(+1); });
    connect(remove_, &QPushButton::clicked, this, &ExtrasDialog::remove);
    connect(goBack_, &QPushButton::clicked, this, &ExtrasDialog::hide);
    for (QComboBox* box : {netGame_, timeLimit_, players_, class_})
        if (box)
            connect(box, &QComboBox::activated, this, &ExtrasDialog::picked);
    connect(savedGame_, &QComboBox::activated, this, [this](int index) {
        state_.extrasOf(game_).SavedGame = savedGame_->itemData(index).toInt();
        forms_.showExtrasInForce(game_);
    });
    // A demo is for the next launch only: kept in the program's state, not
    // remembered in the file.
    connect(demo_, &QComboBox::activated, this, [this](int index) {
        state_.extrasOf(game_).Demo = DemoUse(index);
        demoName_->setEnabled(index > 0);
        forms_.showExtrasInForce(game_);
        showDemoInfo();
    });
    connect(demoName_, &QComboBox::editTextChanged, this, [this](const QString& name) {
        state_.extrasOf(game_).DemoName = name.toStdString();
        forms_.showExtrasInForce(game_);
        showDemoInfo();
    });
    // In the list, as in a file manager: Delete removes, Ctrl+Up and
    // Ctrl+Down move the current file.
    auto* del =
        new QShortcut(QKeySequence(Qt::Key_Delete), files_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, &ExtrasDialog::remove);
    auto* earlier = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up), files_, nullptr, nullptr,
                                  Qt::WidgetShortcut);
    connect(earlier, &QShortcut::activated, this, [this] { move(-1); });
    auto* later = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), files_, nullptr, nullptr,
                                Qt::WidgetShortcut);
    connect(later, &QShortcut::activated, this, [this] { move(+1); });
}

void ExtrasDialog::load() {
    showFiles(0);
    const GameExtras& extras = state_.extrasOf(game_);
    netGame_->setCurrentIndex(netGameIndex(extras.NetGame));
    timeLimit_->setCurrentIndex(timeLimitIndex(extras.TimeLimit));
    players_->setCurrentIndex(playersIndex(extras.Players));
    if (class_)
        class_->setCurrentIndex(classIndex(game_, extras.PlayerClass));
    engineRows_->load();
    presetRows_->load();
    showNetworkSide();
}

void ExtrasDialog::showCommand() {
    if (isVisible())
        engineRows_->showCommand();
}

void ExtrasDialog::showEvent(QShowEvent* event) {
    showNetworkSide();
    showLaunchRows();
    engineRows_->showCommand();
    platform::Form::showEvent(event);
}

void ExtrasDialog::showNetworkSide() {
    NetworkSide side = NetworkSide::Alone;
    if (LaunchDialog* launch = forms_.launch(game_).get())
        side = launch->networkSide();
    const GameExtras& extras = state_.extrasOf(game_);
    const bool ours = side != NetworkSide::Joins;
    netGame_->setEnabled(ours);
    // The games end a level on time only in a deathmatch.
    timeLimit_->setEnabled(ours && extras.NetGame != NetGameRule::Cooperative);
    // A DOS game's serial driver links two; shown as it will play.
    const bool dos = side == NetworkSide::BothPick;
    players_->setEnabled(ours && !dos);
    players_->setCurrentIndex(playersIndex(dos ? 2 : extras.Players));
    networkNote_->setText(networkNoteText(side));
}

void ExtrasDialog::picked() {
    GameExtras& extras = state_.extrasOf(game_);
    extras.NetGame = netGameAt(game_, netGame_->currentIndex());
    extras.TimeLimit = timeLimitAt(timeLimit_->currentIndex());
    if (players_->isEnabled())
        extras.Players = playersAt(players_->currentIndex());
    if (class_)
        extras.PlayerClass = classIndex(game_, class_->currentIndex());
    remember(); // which also shows the rows as the network side has them
}

bool ExtrasDialog::remember() {
    forms_.showExtrasInForce(game_);
    try {
        writeExtras(game_, state_, host_);
    } catch (const platform::TooLarge& failure) {
        platform::showFailure(this, failure.what());
        return false;
    } catch (const platform::Failure& failure) {
        platform::showFailure(this, failure.what());
    }
    return true;
}
