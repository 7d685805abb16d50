#include "launch/ExtrasDialog.h"

#include "launch/DemoRecords.h"
#include "launch/EngineRows.h"
#include "launch/ExtraFilesBrowser.h"
#include "launch/ExtrasFile.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "launch/LaunchPlanner.h"
#include "launch/ModFiles.h"
#include "launch/OptionBox.h"
#include "launch/OptionTables.h"
#include "launch/PlayRules.h"
#include "launch/PresetRows.h"
#include "launch/SavedGames.h"
#include "launch/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/files/SectionFile.h"
#include "platform/files/ZipArchive.h"
#include "platform/widgets/DroppedFiles.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/FileLists.h"
#include "platform/widgets/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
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

QString extrasFileText(const std::string& dosPath, platform::Host::ListedFile::State state) {
    using State = platform::Host::ListedFile::State;
    const QString path = platform::shown(dosPath);
    switch (state) {
    case State::There:
        return path;
    case State::Gone:
        return path + QStringLiteral(" (gone)");
    case State::OthersFile:
        return path + QStringLiteral(" (another user's)");
    case State::OthersCanChange:
        return path + QStringLiteral(" (others can change it)");
    }
    return path;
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

void ExtrasDialog::showSavedGames() {
    const int picked = state_.extrasOf(game_).SavedGame;
    savedGame_->clear();
    savedGame_->addItem(QStringLiteral("None"), -1);
    for (const SavedGameEntry& entry : savedGames(game_, state_, host_)) {
        savedGame_->addItem(QString::fromStdString(entry.text), entry.slot);
        if (entry.slot == picked)
            savedGame_->setCurrentIndex(savedGame_->count() - 1);
    }
    if (savedGame_->itemData(savedGame_->currentIndex()).toInt() != picked)
        state_.extrasOf(game_).SavedGame = -1; // its save has gone
    savedGame_->setEnabled(savedGame_->count() > 1);
}

void ExtrasDialog::showDemo() {
    const GameExtras& extras = state_.extrasOf(game_);
    demo_->setCurrentIndex(int(extras.Demo));
    const QSignalBlocker quiet(demoName_);
    demoName_->clear();
    try {
        // The demos recorded, then the game's own where they are elsewhere,
        // each name once.
        for (const std::filesystem::path& folder : demoFolders(game_, state_, host_))
            for (const std::string& name : host_.demoNames(folder)) {
                const QString text = QString::fromStdString(name);
                if (demoName_->findText(text, Qt::MatchFixedString) < 0)
                    demoName_->addItem(text);
            }
    } catch (const platform::Failure&) {
        // A game not located yet has no demos; its launch says why.
    }
    showInOptionBox(demoName_, QString::fromStdString(extras.DemoName));
    demoName_->setEnabled(extras.Demo != DemoUse::None);
    showDemoInfo();
}

void ExtrasDialog::showDemoInfo() {
    const GameExtras& extras = state_.extrasOf(game_);
    QString text;
    if (extras.Demo == DemoUse::Record && demoNameProblem(extras.DemoName).empty()) {
        text = QStringLiteral("%1.txt beside the demo will say what it is recorded with.")
                   .arg(QString::fromStdString(extras.DemoName));
    } else if (extras.Demo != DemoUse::None && demoNameProblem(extras.DemoName).empty()) {
        try {
            for (const std::filesystem::path& folder : demoFolders(game_, state_, host_)) {
                const auto demo = host_.demoFile(folder, extras.DemoName);
                if (!demo)
                    continue;
                const std::string holds = demoHeaderText(game_, demoHeaderOf(*demo));
                text = QString::fromStdString(holds.empty() ? "A demo Bolt Rig cannot read."
                                                            : holds + ".");
                if (const auto record = recordBeside(*demo, host_)) {
                    std::string files = record->iwad.path;
                    if (record->wad)
                        files +=
                            " + " + record->wad->path.substr(record->wad->path.rfind('\\') + 1);
                    for (const RecordedFile& file : record->files)
                        files += " + " + file.path.substr(file.path.rfind('\\') + 1);
                    text += QString::fromStdString(" Recorded with " + record->engine + ": " +
                                                   files + ".");
                } else {
                    text += QStringLiteral(" No record says what it was recorded with.");
                }
                break;
            }
        } catch (const platform::Failure&) {
            // A game not located yet has no demos.
        }
    }
    demoInfo_->setText(text);
    demoInfo_->setVisible(!text.isEmpty());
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

void ExtrasDialog::showFiles(int current) {
    files_->clear();
    for (const std::string& file : state_.extrasOf(game_).Files) {
        const platform::Host::ListedFile listed = host_.listedFile(file);
        auto* item = new QListWidgetItem(extrasFileText(file, listed.state), files_);
        if (!listed.why.empty())
            item->setToolTip(QString::fromStdString(listed.why));
        item->setData(Qt::UserRole, QString::fromStdString(file));
    }
    if (files_->count())
        files_->setCurrentRow(std::clamp(current, 0, files_->count() - 1));
    const bool any = files_->count() > 0;
    up_->setEnabled(any);
    down_->setEnabled(any);
    remove_->setEnabled(any);
}

void ExtrasDialog::addFile(const std::string& dosPath) {
    platform::guarded(this, [&] {
        // An archive adds the WADs and patches it holds, in its order.
        const std::filesystem::path file = host_.hostPath(dosPath);
        if (platform::isZipArchive(file))
            insertFiles(modFilesAsDos({file}, host_), -1);
        else
            insertFiles({dosPath}, -1);
    });
}

void ExtrasDialog::dropFiles(const std::vector<std::filesystem::path>& dropped, int at) {
    platform::guarded(this, [&] { insertFiles(modFilesAsDos(dropped, host_), at); });
}

bool ExtrasDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != files_->viewport())
        return platform::Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Before the file it is dropped on; below them all, at the end.
        const QModelIndex on = files_->indexAt(drop->position().toPoint());
        if (const auto dropped = platform::takeDroppedFiles(drop, this))
            dropFiles(*dropped, on.isValid() ? on.row() : -1);
        return true;
    }
    default:
        return platform::Form::eventFilter(watched, event);
    }
}

void ExtrasDialog::insertFiles(const std::vector<std::string>& dosPaths, int at) {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const std::vector<std::string> before = files;
    size_t place = at < 0 || size_t(at) > files.size() ? files.size() : size_t(at);
    int added = -1, there = -1;
    for (const std::string& dosPath : dosPaths) {
        const auto it = std::find(files.begin(), files.end(), dosPath);
        if (it != files.end()) {
            // There already: it keeps its place.
            there = there < 0 ? int(it - files.begin()) : there;
            continue;
        }
        files.insert(files.begin() + std::ptrdiff_t(place), dosPath);
        added = added < 0 ? int(place) : added;
        ++place;
    }
    if (added < 0) {
        showFiles(there);
        return;
    }
    // A list that could not be read back is not kept: the files stay out.
    if (!changed(added)) {
        files = before;
        showFiles(int(files.size()) - 1);
        forms_.showExtrasInForce(game_);
    }
}

void ExtrasDialog::move(int by) {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const int from = files_->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= int(files.size()))
        return;
    std::swap(files[size_t(from)], files[size_t(to)]);
    changed(to);
}

void ExtrasDialog::remove() {
    std::vector<std::string>& files = state_.extrasOf(game_).Files;
    const int row = files_->currentRow();
    if (row < 0 || row >= int(files.size()))
        return;
    files.erase(files.begin() + row);
    changed(row);
}

bool ExtrasDialog::changed(int current) {
    showFiles(current);
    files_->setFocus();
    return remember();
}
