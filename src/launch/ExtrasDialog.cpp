#include "launch/ExtrasDialog.h"

#include "kept/ExtrasFile.h"
#include "launch/EngineRows.h"
#include "launch/ExtraFilesBrowser.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "launch/PresetRows.h"
#include "plan/EngineTable.h"
#include "plan/PlayRules.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/files/SectionFile.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/FittedLabel.h"
#include "platform/widgets/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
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
    // Saved Game is built with the single entry None, so a least width of 20 characters leaves
    // room for the entries put in later.
    box->setMinimumContentsLength(20);
    return box;
}

// A page that asks for the room its rows take, however large (a scroll
// area asks for no more than a few dozen lines): it scrolls only when the
// dialog is held smaller than that by the screen.
class PageArea : public QScrollArea {
public:
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
};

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
    // Reached only by a value outside the four sides. With no default case in the switch, a
    // compiler can warn when a side is added.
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
    files_->setMinimumHeight(files_->fontMetrics().height() * 5);
    // WADs, patches and archives dropped on the list go where they are dropped.
    files_->viewport()->setAcceptDrops(true);
    files_->viewport()->installEventFilter(this);
    add_ = platform::captionButton(QStringLiteral("Add..."), QStringLiteral("cmdAdd"), this);
    up_ = platform::captionButton(QStringLiteral("Up"), QStringLiteral("cmdUp"), this);
    down_ = platform::captionButton(QStringLiteral("Down"), QStringLiteral("cmdDown"), this);
    remove_ = platform::captionButton(QStringLiteral("Remove"), QStringLiteral("cmdRemove"), this);
    text_ = platform::captionButton(QStringLiteral("Text..."), QStringLiteral("cmdText"), this);
    text_->setToolTip(QStringLiteral("The text file that came with the file picked"));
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
    // Two lines, whatever the demo: the dialog keeps its size.
    demoInfo_ = new platform::FittedLabel(2, this);
    demoInfo_->setObjectName(QStringLiteral("lblDemoInfo"));
    // Three lines, whichever side's rules it says: the dialog keeps its size.
    networkNote_ = new platform::FittedLabel(3, this);
    networkNote_->setObjectName(QStringLiteral("lblNetworkNote"));
    if (!table.playerClasses.empty())
        class_ = choiceBox(QStringLiteral("cboClass"), table.playerClasses, this);
    pistolStart_ = new QCheckBox(QStringLiteral("Pistol Start"), this);
    pistolStart_->setObjectName(QStringLiteral("chkPistolStart"));
    playRecord_ = new platform::FittedLabel(2, this);
    playRecord_->setObjectName(QStringLiteral("lblPlayRecord"));
    record_ =
        platform::captionButton(QStringLiteral("Record..."), QStringLiteral("cmdRecord"), this);
    record_->setToolTip(QStringLiteral("Each map of the mod in Files: finished, best time, kills, "
                                       "items and secrets"));
    playRecord_->setBuddy(record_);
    engineRows_ = new EngineRows(game, state, host, forms, this);
    connect(engineRows_, &EngineRows::changed, this, [this] {
        remember();
        showPistolStart(); // another engine may have none
    });
    presetRows_ = new PresetRows(game, state, host, forms, this);
    connect(presetRows_, &PresetRows::changed, this, [this] {
        remember();
        showSavedGames(); // a preset keeps its saves apart
        showPistolStart();
    });

    // Pages, so that the dialog fits a small screen at a large scale: what
    // the launch plays, the network game, the engine, and presets.
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("tabExtras"));
    pages_->setAccessibleName(QStringLiteral("Extras pages"));
    addPage(QStringLiteral("&Play"), layOutLaunchRows());
    addPage(QStringLiteral("&Network"), layOutNetworkRows());
    addPage(QStringLiteral("&Engine"), layOutEngineRows());
    addPage(QStringLiteral("P&resets"), layOutPresetRows());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(pages_);
    layout->addWidget(goBack_, 0, Qt::AlignRight);
    orderTabs();
    connectControls();
    fixSize();
}

void ExtrasDialog::addPage(const QString& title, QGridLayout* rows) {
    // A page scrolls when the screen is smaller than it, never the dialog.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(rows);
    layout->addStretch(1);
    auto* scroll = new PageArea;
    scroll->setObjectName(QStringLiteral("page") + QString(title).remove('&'));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    pages_->addTab(scroll, title);
}

namespace {

// Rows of label and box, the boxes one width, the widest's (an editable box
// draws wider than a list of fixed entries of the same length), whatever
// the style.
QGridLayout* rowGrid() {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(14);
    grid->setColumnStretch(2, 1);
    return grid;
}

int widestBox(const std::vector<std::pair<const char*, QWidget*>>& rows) {
    int width = 0;
    for (const auto& [caption, control] : rows)
        width = std::max(width, control->sizeHint().width());
    return width;
}

} // namespace

QGridLayout* ExtrasDialog::layOutLaunchRows() {
    // The list's buttons two abreast, so that they are no taller than the
    // list: what changes the list, then what moves in it, then the text.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    buttons->addWidget(add_, 0, 0);
    buttons->addWidget(remove_, 0, 1);
    buttons->addWidget(up_, 1, 0);
    buttons->addWidget(down_, 1, 1);
    buttons->addWidget(text_, 2, 0, 1, 2);
    buttons->setRowStretch(3, 1);
    auto* filesRow = new QHBoxLayout;
    filesRow->setSpacing(8);
    filesRow->addWidget(files_, 1);
    filesRow->addLayout(buttons);

    auto* grid = rowGrid();
    std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Saved Game", savedGame_}, {"Demo", demo_}, {"Demo Name", demoName_}};
    if (class_)
        rows.emplace_back("Class", class_);
    const int boxWidth = std::max(widestBox(rows), widestBox({{"", netGame_}}));
    rows.insert(rows.begin(), {"Files", files_});
    int row = 0;
    for (const auto& [caption, control] : rows) {
        // A label on its box's centre line; the Files label at the list's top.
        grid->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), row, 0,
                        control == files_ ? Qt::AlignTop : Qt::AlignVCenter);
        if (control == files_) {
            grid->addLayout(filesRow, row, 1, 1, 2);
        } else {
            control->setFixedWidth(boxWidth);
            grid->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        }
        ++row;
        // What a demo holds is said under its rows.
        if (control == demoName_)
            grid->addWidget(demoInfo_, row++, 1, 1, 2);
    }
    // Beside it, what the player has played of the mod.
    auto* lastRow = new QHBoxLayout;
    lastRow->setSpacing(8);
    lastRow->addWidget(pistolStart_);
    lastRow->addSpacing(16);
    lastRow->addWidget(playRecord_, 1);
    lastRow->addWidget(record_);
    grid->addLayout(lastRow, row, 1, 1, 2);
    return grid;
}

QGridLayout* ExtrasDialog::layOutNetworkRows() {
    auto* grid = rowGrid();
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Network Game", netGame_}, {"Time Limit", timeLimit_}, {"Players", players_}};
    const int boxWidth = widestBox(rows);
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), row, 0,
                        Qt::AlignVCenter);
        control->setFixedWidth(boxWidth);
        grid->addWidget(control, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Whose rules apply is said under the rows it concerns.
    grid->addWidget(networkNote_, row, 0, 1, 3);
    return grid;
}

QGridLayout* ExtrasDialog::layOutEngineRows() {
    // What is started: Engine, Compatibility, More Switches and Command,
    // with Copy under it.
    auto* grid = rowGrid();
    int line = 0;
    for (const auto& [caption, control] : engineRows_->rows()) {
        const bool tall = control == engineRows_->rows().back().control;
        grid->addWidget(platform::rowLabel(QString::fromLatin1(caption), control, this), line, 0,
                        tall ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(control, line++, 1, 1, 2);
        if (control->objectName() == QLatin1String("cboCompat"))
            grid->addWidget(engineRows_->levelNote(), line++, 1, 1, 2);
    }
    auto* copyRow = new QHBoxLayout;
    copyRow->addStretch(1);
    copyRow->addWidget(engineRows_->copiedSign());
    copyRow->addWidget(engineRows_->copyButton());
    grid->addLayout(copyRow, line, 1, 1, 2);
    return grid;
}

QGridLayout* ExtrasDialog::layOutPresetRows() {
    // A preset holds all the rest.
    auto* grid = rowGrid();
    int line = 0;
    grid->addWidget(platform::rowLabel(QStringLiteral("Preset"), presetRows_->presetBox(), this),
                    line, 0, Qt::AlignVCenter);
    grid->addWidget(presetRows_->presetBox(), line++, 1, 1, 2);
    auto* presetButtons = new QHBoxLayout;
    presetButtons->setSpacing(6);
    for (QPushButton* button : presetRows_->buttons())
        presetButtons->addWidget(button);
    presetButtons->addStretch(1);
    grid->addLayout(presetButtons, line++, 1, 1, 2);
    grid->addWidget(presetRows_->ownSettingsBox(), line++, 1, 1, 2);
    return grid;
}

void ExtrasDialog::orderTabs() {
    // The pages' tabs first, then each page's rows top to bottom (a page
    // not shown is passed over), then Go Back.
    std::vector<QWidget*> order = {pages_,  files_, add_,       up_,   down_,
                                   remove_, text_,  savedGame_, demo_, demoName_};
    if (class_)
        order.push_back(class_);
    order.push_back(pistolStart_);
    order.push_back(record_);
    for (QWidget* control : {netGame_, timeLimit_, players_})
        order.push_back(control);
    for (QWidget* control : engineRows_->tabOrder())
        order.push_back(control);
    for (QWidget* control : presetRows_->tabOrder())
        order.push_back(control);
    order.push_back(goBack_);
    tabOrder_ = order;
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    files_->setFocus();
}

void ExtrasDialog::connectControls() {
    // A page picked by its key (Alt+E) or a click on its tab puts the
    // keyboard on its first row, unless the keyboard is on the tabs.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        showCommand();
        if (pages_->tabBar()->hasFocus())
            return;
        for (QWidget* control : tabOrder_)
            if (pages_->currentWidget()->isAncestorOf(control) && control->isEnabled()) {
                control->setFocus(Qt::TabFocusReason);
                break;
            }
    });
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
    connect(text_, &QPushButton::clicked, this, &ExtrasDialog::showModText);
    connect(record_, &QPushButton::clicked, this, &ExtrasDialog::openPlayRecord);
    connect(pistolStart_, &QCheckBox::toggled, this, [this](bool ticked) {
        state_.extrasOf(game_).PistolStart = ticked;
        remember();
        showPistolStart();
    });
    connect(files_, &QListWidget::currentRowChanged, this, &ExtrasDialog::showTextButton);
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
    showPistolStart();
}

void ExtrasDialog::showPistolStart() {
    const bool ticked = state_.extrasOf(game_).PistolStart;
    const EngineFamily& family = engineRows_->family();
    const bool has = family.pistolStartSwitch[game_] != nullptr;
    const QSignalBlocker quiet(pistolStart_);
    pistolStart_->setChecked(ticked);
    pistolStart_->setEnabled(has || ticked);
    const QString others = QString::fromStdString(enginesWhere(
        [this](const EngineFamily& engine) { return engine.pistolStartSwitch[game_] != nullptr; }));
    pistolStart_->setToolTip(
        has ? QStringLiteral("Every map starts with a pistol and nothing else, as the game's "
                             "first does (%1)")
                  .arg(QString::fromLatin1(family.pistolStartSwitch[game_]))
        : others.isEmpty()
            ? QStringLiteral("No engine Bolt Rig knows has a pistol start for this game.")
            : QStringLiteral("%1 has no pistol start for this game; %2 %3.")
                  .arg(QString::fromLatin1(family.name), others,
                       others.contains(QStringLiteral(" or ")) ? QStringLiteral("have one")
                                                               : QStringLiteral("has one")));
}

void ExtrasDialog::showCommand() {
    // Planned only while its page is in sight: the plan looks at the game's
    // folder, which may hold thousands of demos.
    if (isVisible() && pages_->currentWidget() == pages_->widget(EnginePage))
        engineRows_->showCommand();
}

void ExtrasDialog::showEvent(QShowEvent* event) {
    showNetworkSide();
    showLaunchRows();
    platform::Form::showEvent(event);
    showCommand();
}

void ExtrasDialog::showNetworkSide() {
    // Stands when there is no launch dialog to ask, which leaves the rows open to change.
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
    // Changes what the box shows and not the state: a stored 3 shows as 2 on a DOS link and comes
    // back when the side changes.
    players_->setCurrentIndex(playersIndex(dos ? 2 : extras.Players));
    networkNote_->setText(networkNoteText(side));
}

void ExtrasDialog::picked() {
    // Whichever row was changed, all are stored: the others show what the state holds, so they are
    // written back unchanged.
    GameExtras& extras = state_.extrasOf(game_);
    extras.NetGame = netGameAt(game_, netGame_->currentIndex());
    extras.TimeLimit = timeLimitAt(timeLimit_->currentIndex());
    // A disabled box may show the 2 of a DOS link, which must not replace the player's own number.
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
