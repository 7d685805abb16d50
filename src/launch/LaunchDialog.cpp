#include "launch/LaunchDialog.h"

#include "launch/ConnectionDialogs.h"
#include "launch/DemoRecords.h"
#include "launch/ExtraFiles.h"
#include "launch/ExtrasDialog.h"
#include "launch/ExtrasFile.h"
#include "launch/GamePicture.h"
#include "launch/LastLaunch.h"
#include "launch/LaunchForms.h"
#include "launch/LaunchPlanner.h"
#include "launch/ModFiles.h"
#include "launch/OptionBox.h"
#include "launch/OptionTables.h"
#include "launch/PlayRules.h"
#include "launch/Presets.h"
#include "launch/ResponseFile.h"
#include "launch/SavedGames.h"
#include "launch/SavesAndDemos.h"
#include "launch/WadBrowser.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/engines/EngineWatch.h"
#include "platform/widgets/DroppedFiles.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

LaunchDialog::LaunchDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms)
    : game_(game), table_(gameRow(game)), state_(state), host_(host), forms_(forms) {
    setObjectName(QString::fromLatin1(table_.dialogName));
    setWindowTitle(QString::fromLatin1(table_.caption));

    for (size_t i = 0; i < OptionRowCount; ++i)
        boxes_[i] = optionBox(QString::fromLatin1(boxNameOf(optionRows()[i], game)), 24, this);
    gameType_ = boxes_.at(optionRowOf(&LaunchChoices::gameType));
    warp_ = boxes_.at(optionRowOf(&LaunchChoices::warp));
    browse_ =
        platform::captionButton(QStringLiteral("Browse..."), QStringLiteral("Command3"), this);
    launch_ = platform::captionButton(QString::fromLatin1(table_.launchCaption),
                                      QStringLiteral("Command2"), this);
    goBack_ = platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);
    extras_ =
        platform::captionButton(QStringLiteral("E&xtras..."), QStringLiteral("cmdExtras"), this);
    extras_->setAccessibleName(QStringLiteral("Extras..."));
    lastLaunch_ = platform::captionButton(QStringLiteral("&Last Launch"),
                                          QStringLiteral("cmdLastLaunch"), this);
    lastLaunch_->setAccessibleName(QStringLiteral("Last Launch"));
    lastLaunch_->setToolTip(QStringLiteral(
        "Fills what is not picked yet with what this game's last launch used: the boxes left "
        "empty, the WAD when none is browsed, and Saved Game and Demo of Extras when they are "
        "\"None\". Nothing you picked is changed."));
    extrasInForce_ = new QLabel(this);
    extrasInForce_->setObjectName(QStringLiteral("lblExtras"));
    extrasInForce_->setWordWrap(true);
    extrasInForce_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setPixmap(gamePicture(game));
    picture_->setAccessibleName(QStringLiteral("%1 picture").arg(windowTitle()));

    platform::paintGreyFace(launch_);
    launch_->setMinimumHeight(40);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    std::vector<std::pair<const char*, QWidget*>> rows;
    for (size_t i = 0; i < OptionRowCount; ++i)
        rows.emplace_back(optionRows()[i].caption, boxes_[i]);
    rows.emplace_back("Wad Browser", browse_);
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
    right->addWidget(extras_);
    right->addWidget(extrasInForce_);
    right->addWidget(lastLaunch_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addLayout(grid);
    layout->addLayout(right);

    std::vector<QWidget*> order(boxes_.begin(), boxes_.end());
    order.insert(order.end(), {browse_, launch_, goBack_, extras_, lastLaunch_});
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    gameType_->setFocus();

    connect(gameType_, &QComboBox::activated, this, &LaunchDialog::gameTypePicked);
    // What the launch starts follows every box, in Extras' Command.
    for (QComboBox* box : boxes_)
        if (box != gameType_)
            connect(box, &QComboBox::currentTextChanged, this, [this] {
                if (ExtrasDialog* extras = forms_.extras(game_).get())
                    extras->showCommand();
            });
    for (QObject* watched :
         {static_cast<QObject*>(gameType_), static_cast<QObject*>(gameType_->lineEdit()),
          static_cast<QObject*>(gameType_->view())})
        watched->installEventFilter(this);
    connect(browse_, &QPushButton::clicked, this, [this] {
        platform::guarded(this, [this] {
            platform::placeOver(&forms_.wad().load(), this);
            forms_.wad().show();
        });
    });
    connect(launch_, &QPushButton::clicked, this, &LaunchDialog::launch);
    connect(goBack_, &QPushButton::clicked, this, &LaunchDialog::goBack);
    connect(extras_, &QPushButton::clicked, this, [this] {
        platform::guarded(this, [this] {
            platform::placeOver(&forms_.extras(game_).load(), this);
            forms_.extras(game_).show();
        });
    });
    connect(lastLaunch_, &QPushButton::clicked, this,
            [this] { platform::guarded(this, [this] { fillFromLastLaunch(); }); });
    setAcceptDrops(true);
    fixSize();
}

LaunchDialog::~LaunchDialog() = default;

void LaunchDialog::load() {
    state_.WadArg.clear();
    state_.WadPath.clear();
    checkFolder();
    host_.createResponseFile(responseFileOf(game_, state_, host_));
    const LaunchChoices noWads; // each box's list as the game has it
    for (size_t i = 0; i < OptionRowCount; ++i)
        fillOptionBox(boxes_[i], optionRows()[i].entries(game_, noWads));

    // What Extras remembers for the game; a file that has gone is named
    // once, and left out of the launch until it is back.
    const std::string unreadable = readExtras(game_, state_, host_);
    showExtrasInForce();
    if (!unreadable.empty())
        platform::showFailure(this, unreadable);
    else
        nameGoneFiles();
}

void LaunchDialog::nameGoneFiles() {
    std::string names;
    for (const std::string& file : state_.extrasOf(game_).Files)
        if (host_.listedFile(file).state == platform::Host::ListedFile::State::Gone)
            names += (names.empty() ? "" : ", ") + file;
    if (!names.empty())
        platform::showFailure(this, std::string("Files of ") + table_.name +
                                        "'s Extras have gone: " + names +
                                        ". Bolt Rig leaves them out of the launch until they are "
                                        "back; remove them from the Files in Extras (Alt+X) if "
                                        "they are not coming back.");
}

void LaunchDialog::fillFromPreset(const Preset& preset, bool told) {
    state_.extrasOf(game_) = extrasOfPreset(preset);
    std::string unkept;
    try {
        writeExtras(game_, state_, host_);
    } catch (const platform::Failure& failure) {
        unkept = std::string(failure.what()) + " The preset " + preset.name +
                 " is filled in for this launch.";
    }
    for (size_t i = 0; i < OptionRowCount; ++i)
        showInOptionBox(boxes_[i], QString::fromStdString(preset.boxes[i]));
    // Filled in, not picked: no connection dialog opens for it.
    connectionPending_ = false;
    state_.WadArg.clear();
    state_.WadPath.clear();
    const bool wadGone =
        !preset.wad.empty() && (!fitsInResponseFile(preset.wad) || !host_.isFile(preset.wad));
    if (!preset.wad.empty() && !wadGone) {
        state_.WadArg = " -file " + preset.wad;
        state_.WadPath = preset.wad;
    }
    showExtrasInForce();
    if (ExtrasDialog* open = forms_.extras(game_).get()) {
        open->load();
        if (open->isVisible())
            open->showLaunchRows();
    }
    if (!unkept.empty())
        platform::showFailure(this, unkept);
    if (wadGone)
        platform::showFailure(this, "The WAD of the preset " + preset.name + ", " +
                                        platform::Failure::printable(preset.wad) +
                                        ", is not there any more: the launch loads none. "
                                        "Browse for one with \"Browse...\" if you want one.");
    if (!told)
        nameGoneFiles();
}

Preset LaunchDialog::presetNamed(const std::string& name) const {
    Preset preset;
    preset.name = name;
    preset.game = game_;
    for (size_t i = 0; i < OptionRowCount; ++i)
        preset.boxes[i] = boxes_[i]->currentText().toStdString();
    preset.wad = state_.WadPath;
    preset.extras = state_.extrasOf(game_);
    return preset;
}

void LaunchDialog::play() {
    // Whatever asks or refuses is said over the dialog, shown for it.
    auto shownToLaunch = [this] {
        forms_.launch(game_).show();
        launch();
    };
    if (gameType_->currentText().isEmpty())
        return shownToLaunch();
    platform::LaunchPlan plan;
    try {
        plan = planLaunch(game_, choices(), state_, host_);
    } catch (const platform::Failure&) {
        return shownToLaunch();
    }
    if (!plan.waitingMessage.empty() || !unlistedTextNotes(game_, choices()).empty())
        return shownToLaunch();
    carryOut(plan);
}

void LaunchDialog::showWarps(const std::vector<std::string>& files) {
    const std::vector<std::string> wads = wadsLoaded(state_.WadPath, files);
    if (warpsShown_ && wads == warpWads_)
        return;
    warpsShown_ = true;
    warpWads_ = wads;
    warps_ = warpList(game_, state_.WadPath, files, state_[game_].GameDir, host_);
    std::vector<std::string> entries;
    for (const WarpEntry& entry : warps_.entries)
        entries.push_back(entry.text);
    // The text stays as the player left it: an entry of both lists is
    // picked again, any other stays typed.
    const QString text = warp_->currentText();
    const QSignalBlocker quiet(warp_);
    warp_->clear();
    fillOptionBox(warp_, entries.empty() ? table_.warps : entries);
    if (!text.isEmpty())
        showInOptionBox(warp_, text);
}

void LaunchDialog::showExtrasInForce() {
    QStringList parts;
    if (const std::string& path = state_.WadPath; !path.empty())
        parts << QString::fromStdString(path.substr(path.rfind('\\') + 1));
    const LaunchChoices now = choices();
    showWarps(now.extras.Files);
    const size_t files = now.extras.Files.size();
    if (files)
        parts << (files == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files));
    QStringList words;
    if (const std::string& preset = state_.extrasOf(game_).Preset; !preset.empty())
        words << QStringLiteral("preset %1").arg(QString::fromStdString(preset));
    if (!parts.isEmpty())
        words << parts.join(QStringLiteral(" + "));
    const NetworkSide side = networkSide();
    const PlayRulesShown shown{.network =
                                   side == NetworkSide::Hosts || side == NetworkSide::BothPick,
                               .players = side == NetworkSide::Hosts};
    const GameExtras& extras = state_.extrasOf(game_);
    if (extras.SavedGame >= 0)
        words << QStringLiteral("loading slot %1").arg(extras.SavedGame);
    const char* const demoWords[] = {"", "recording", "playing back", "timing"};
    if (extras.Demo != DemoUse::None)
        words << QStringLiteral("%1 %2").arg(QLatin1String(demoWords[int(extras.Demo)]),
                                             QString::fromStdString(extras.DemoName));
    for (const std::string& word : playRulesInForce(game_, extras, shown))
        words << QString::fromStdString(word);
    extrasInForce_->setText(words.join(QStringLiteral(", ")));
}

NetworkSide LaunchDialog::networkSide() const {
    const platform::NetworkGame network =
        ::networkGame(gameType_->currentText().toStdString(), state_);
    if (network.type == platform::NetworkGame::Type::None)
        return NetworkSide::Alone;
    const bool native =
        host_.program(locatedProgram(launchedGame(state_[game_], state_.extrasOf(game_).Engine)))
            .is(platform::ProgramKind::Native);
    return ::networkSide(network, native);
}

LaunchChoices LaunchDialog::choices() const {
    LaunchChoices choices;
    for (size_t i = 0; i < OptionRowCount; ++i)
        choices.*optionRows()[i].text = boxes_[i]->currentText().toStdString();
    choices.extras = extrasAsLaunched(state_.extrasOf(game_), host_);
    choices.warps = warps_;
    return choices;
}

void LaunchDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LaunchDialog::dropEvent(QDropEvent* event) {
    const auto dropped = platform::takeDroppedFiles(event, this);
    if (!dropped)
        return;
    if (const std::string why = addModFiles(game_, *dropped, state_, host_); !why.empty()) {
        platform::showFailure(this, why);
        return;
    }
    forms_.showExtrasInForce(game_);
    if (ExtrasDialog* extras = forms_.extras(game_).get())
        extras->load();
}

void LaunchDialog::gameTypePicked(int) {
    forms_.showExtrasInForce(game_);
    connectionPending_ = false;
    if (std::exchange(stepping_, false)) {
        const QString picked = gameType_->currentText();
        connectionPending_ = picked == "Modem" || picked == "Serial Link";
        return;
    }
    openConnection();
}

void LaunchDialog::openConnection() {
    connectionPending_ = false;
    const QString picked = gameType_->currentText();
    platform::guarded(this, [&] {
        if (picked == "Modem")
            showConnection(forms_.modem());
        else if (picked == "Serial Link")
            showConnection(forms_.serial());
    });
}

bool LaunchDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                          key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && connectionPending_ && watched != gameType_->view()) {
            openConnection();
            return true;
        }
        stepping_ = step && !gameType_->view()->isVisible();
        break;
    }
    case QEvent::Wheel:
        stepping_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Show: // the open list
        stepping_ = false;
        break;
    case QEvent::FocusOut: {
        // Leaving the box for another control (not for its own list, or
        // because another window came forward) opens what was stepped to.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (watched != gameType_->view() && connectionPending_ &&
            (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
             why == Qt::MouseFocusReason || why == Qt::ShortcutFocusReason))
            openConnection();
        break;
    }
    default:
        break;
    }
    return platform::Form::eventFilter(watched, event);
}

template <class Dialog> void LaunchDialog::showConnection(platform::FormSlot<Dialog>& slot) {
    // The connection belongs to this launch: its dialog stays in front of
    // this one, which takes no input until it is left.
    Dialog& dialog = slot.load();
    if (dialog.parentWidget() != this) {
        dialog.setParent(this, dialog.windowFlags());
        dialog.setWindowModality(Qt::WindowModal);
    }
    slot.show();
}

void LaunchDialog::launch() {
    // A launch that would start nothing asks first, and starts a normal game.
    if (gameType_->currentText().isEmpty()) {
        askToStartNormal();
        return;
    }
    platform::LaunchPlan plan;
    try {
        plan = planLaunch(game_, choices(), state_, host_);
    } catch (const platform::Failure& failure) {
        // Nothing is written or started; the dialog stays, with its choices.
        platform::showFailure(this, failure.what());
        return;
    }
    const LaunchChoices chosen = choices();
    // A recording keeps, beside the demo, what it is recorded with.
    if (chosen.extras.Demo == DemoUse::Record && plan.demoRecord)
        if (const auto record = recordOfLaunch(game_, chosen, plan, state_, host_))
            plan.demoRecord->content = demoRecordText(*record, chosen.extras.DemoName);
    // A demo played back with other files than it was recorded with (or
    // another engine) is said first.
    if (playsDemoBack(chosen) && !demoChecked_)
        if (const auto recorded = recordBeside(plan.demoPlayed, host_))
            if (const auto now = recordOfLaunch(game_, chosen, plan, state_, host_))
                if (const auto differ = demoDifferences(*recorded, *now); !differ.empty()) {
                    askAboutDemo(*recorded, differ);
                    return;
                }
    // A recording over a demo that is there asks first.
    const auto recordedOver =
        chosen.extras.Demo == DemoUse::Record && !recordOverAsked_
            ? host_.demoFile(demoFolder(game_, state_, host_), chosen.extras.DemoName)
            : std::nullopt;
    if (recordedOver) {
        ask(QMessageBox::Question, QStringLiteral("recordOver"),
            "A demo " + chosen.extras.DemoName + " is there already, in " +
                recordedOver->parent_path().string() +
                ". Press OK to record over it, or Cancel to type another name in Extras.",
            QMessageBox::Cancel, [this] {
                recordOverAsked_ = true;
                launch();
                recordOverAsked_ = false;
            });
        return;
    }
    // Text typed into a box that is no entry of its list is not lost
    // without a word: the player hears what is used instead, and may stay.
    const std::vector<std::string> notes = unlistedTextNotes(game_, chosen);
    if (notes.empty()) {
        proceed(plan);
        return;
    }
    std::string text;
    for (const std::string& note : notes)
        text += note + "\n";
    ask(QMessageBox::Question, QStringLiteral("unlistedText"),
        text + "\nPress OK to launch with that, or Cancel to change the boxes.", QMessageBox::Ok,
        [this, plan] { proceed(plan); });
}

void LaunchDialog::askAboutDemo(const DemoRecord& recorded,
                                const std::vector<std::string>& differences) {
    std::string text =
        "The demo " + state_.extrasOf(game_).DemoName + " may not play back as it was recorded:\n";
    for (const std::string& line : differences)
        text += "\n" + line;
    text += "\n\n\"Use the Demo's Files\" loads the files it was recorded with, where they are "
            "here as they were, and plays it; Cancel leaves the launch as it is.";
    QMessageBox* box = platform::messageBox(QMessageBox::Question, text, QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("demoDiffers"));
    QPushButton* use =
        box->addButton(QStringLiteral("Use the Demo's Files"), QMessageBox::AcceptRole);
    box->setDefaultButton(use);
    connect(box, &QMessageBox::buttonClicked, this,
            [this, use, recorded](QAbstractButton* clicked) {
                if (clicked != use)
                    return;
                platform::guarded(this, [&] {
                    const auto [wad, files] = recordedFilesThere(recorded, host_);
                    state_.WadPath = wad;
                    state_.WadArg = wad.empty() ? std::string() : " -file " + wad;
                    state_.extrasOf(game_).Files = files;
                    writeExtras(game_, state_, host_);
                    showExtrasInForce();
                    if (ExtrasDialog* extras = forms_.extras(game_).get())
                        extras->load();
                    demoChecked_ = true;
                    launch();
                    demoChecked_ = false;
                });
            });
    box->open();
}

void LaunchDialog::askToStartNormal() {
    QMessageBox* box =
        platform::messageBox(QMessageBox::Question, "Game Type is empty. Start a normal game?",
                             QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("emptyGameType"));
    QPushButton* start =
        box->addButton(QStringLiteral("Start Normal Game"), QMessageBox::AcceptRole);
    box->setDefaultButton(start);
    connect(box, &QMessageBox::buttonClicked, this, [this, start](QAbstractButton* clicked) {
        if (clicked != start)
            return; // the dialog stays as it was
        showInOptionBox(gameType_, QStringLiteral("Normal"));
        launch();
    });
    box->open();
}

void LaunchDialog::ask(QMessageBox::Icon icon, const QString& name, const std::string& text,
                       QMessageBox::StandardButton byDefault, std::function<void()> onOk) {
    QMessageBox* box =
        platform::messageBox(icon, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(name);
    box->setDefaultButton(byDefault);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    connect(box, &QMessageBox::buttonClicked, this,
            [ok, onOk = std::move(onOk)](QAbstractButton* clicked) {
                if (clicked == ok)
                    onOk();
            });
    box->open();
}

void LaunchDialog::proceed(const platform::LaunchPlan& plan) {
    if (plan.waitingMessage.empty())
        carryOut(plan);
    else
        askToStartFirst(plan);
}

void LaunchDialog::fillFromLastLaunch() {
    const std::optional<LastLaunch> last = readLastLaunch(game_, host_);
    if (!last) {
        QMessageBox* box = platform::messageBox(
            QMessageBox::Information,
            std::string("Bolt Rig keeps no earlier launch of ") + table_.name +
                " to fill in, so the boxes stay as they are. After a launch, \"Last Launch\" "
                "fills them with what it used.",
            QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("noLastLaunch"));
        box->open();
        return;
    }
    // Only what is not picked yet: a box the player filled, a browsed WAD,
    // a saved game or a demo picked in Extras stays as it is.
    for (size_t i = 0; i < OptionRowCount; ++i)
        if (boxes_[i]->currentText().isEmpty())
            showInOptionBox(boxes_[i], QString::fromStdString(last->boxes[i]));
    // Filled in, not picked: no connection dialog opens for it.
    connectionPending_ = false;
    // The saved game and the demo, where the file holds ones they can be.
    GameExtras& extras = state_.extrasOf(game_);
    if (extras.SavedGame < 0)
        for (const SavedGameEntry& save : savedGames(game_, state_, host_))
            if (last->savedGame == std::to_string(save.slot))
                extras.SavedGame = save.slot;
    if (extras.Demo == DemoUse::None)
        for (size_t use = 1; use < DemoUseWords.size(); ++use)
            if (last->demo == DemoUseWords[use] && demoNameProblem(last->demoName).empty()) {
                extras.Demo = DemoUse(use);
                extras.DemoName = last->demoName;
            }
    const bool wadGone = state_.WadPath.empty() && !last->wad.empty() &&
                         (!fitsInResponseFile(last->wad) || !host_.isFile(last->wad));
    if (state_.WadPath.empty() && !last->wad.empty() && !wadGone) {
        state_.WadArg = " -file " + last->wad;
        state_.WadPath = last->wad;
    }
    showExtrasInForce();
    if (ExtrasDialog* open = forms_.extras(game_).get(); open && open->isVisible())
        open->showLaunchRows();
    if (wadGone)
        throw platform::Failure("The WAD of " + std::string(table_.name) + "'s last launch, " +
                                platform::Failure::printable(last->wad) +
                                ", is not there any more. The boxes are filled; browse for "
                                "a WAD with \"Browse...\" if you want one.");
}

void LaunchDialog::keepLaunch() {
    const LaunchChoices now = choices();
    const LastLaunch launch{boxTexts(now), state_.WadPath,
                            now.extras.SavedGame >= 0 ? std::to_string(now.extras.SavedGame)
                                                      : std::string(),
                            DemoUseWords[size_t(now.extras.Demo)],
                            now.extras.Demo == DemoUse::None ? std::string() : now.extras.DemoName};
    try {
        writeLastLaunch(game_, launch, host_);
    } catch (const platform::Failure& failure) {
        // The game has started; only "Last Launch" misses this one.
        platform::showFailure(forms_.home(), std::string(failure.what()) +
                                                 " The game was started; \"Last Launch\" fills "
                                                 "in an earlier launch, or none.");
    }
}

void LaunchDialog::carryOut(const platform::LaunchPlan& plan) {
    // Told after the dialog has gone, with what the player needs to know.
    const std::string game = table_.name;
    const std::string program = plan.program.string();
    const int port = host_.meetingPort();
    QPointer<QWidget> home = forms_.home();
    auto stoppedAtOnce = [game, program, port, home](const platform::EarlyStop& stop) {
        std::string text;
        if (!stop.failureLine.empty()) {
            // The engine waits in an error window of its own.
            text = game + " cannot host the network game: " + program + " printed \"" +
                   stop.failureLine + "\". Another program on this computer holds port " +
                   std::to_string(port) +
                   " already (a game that waits, perhaps): end it and launch again. " + program +
                   " waits in an error window of its own; close it.";
        } else {
            text = game + " stopped at once: " + program +
                   (stop.crashSignal ? " crashed (signal " + std::to_string(stop.crashSignal) + ")"
                                     : " ended with status " + std::to_string(stop.status)) +
                   " within its first seconds.";
            text += stop.lastLines.empty() ? std::string(" It printed nothing.")
                                           : " What it printed last:\n\n" + stop.lastLines;
        }
        text += "\n\nOpen " + game +
                "'s launch dialog to try other settings or files, or run Setup (under Info) to "
                "pick another engine.";
        platform::showFailure(home, text);
    };
    try {
        host_.carryOut(plan, stoppedAtOnce);
    } catch (const platform::Failure& failure) {
        // A launch played straight away shows its dialog to say why not.
        forms_.launch(game_).show();
        platform::showFailure(this, failure.what());
        return;
    }
    if (plan.start == platform::LaunchPlan::Start::Nothing) {
        // The file is written, as always; but closing here would look like
        // a start and throw the choices away.
        platform::showFailure(this, "Nothing was started: pick a Game Type (Normal, Modem or "
                                    "Serial Link), then press \"" +
                                        std::string(table_.launchCaption) + "\" again.");
        gameType_->setFocus();
        return;
    }
    keepLaunch();
    // A saved game or a demo is for this launch only: nothing is loaded or
    // recorded by surprise next time.
    GameExtras& extras = state_.extrasOf(game_);
    extras.SavedGame = -1;
    extras.Demo = DemoUse::None;
    leave();
}

void LaunchDialog::checkFolder() const {
    // A game located in a folder that is gone, as after Setup wrote the
    // default folders of games it was not shown: one message that says so.
    const std::string& folder = state_[game_].GameDir;
    if (folder.find_first_not_of(' ') == std::string::npos)
        return; // not located: the notice sends the player to Setup
    try {
        host_.hostPath(folder);
    } catch (const platform::Failure&) {
        return; // an unmapped drive: the failure to create the file names it
    }
    if (!host_.isFolder(folder))
        throw platform::Refusal(
            std::string(table_.name) + " is located in " + folder +
            ", which does not exist. If the game is on this machine, run Setup (under Info), "
            "press " +
            table_.name +
            "'s button and click its program; Setup places every game it is not "
            "shown in a folder of its default name, such as " +
            folder + ". Or put the game back in " + folder + ".");
}

void LaunchDialog::askToStartFirst(const platform::LaunchPlan& plan) {
    // Cancel leaves the dialog as it was, for another try.
    ask(QMessageBox::Information, QStringLiteral("waitingMessage"), plan.waitingMessage,
        QMessageBox::Ok, [this, plan] { carryOut(plan); });
}

void LaunchDialog::goBack() {
    // The response file stays as it is.
    leave();
}

void LaunchDialog::leave() {
    forms_.extras(game_).hide();
    unload();
    emit left();
}
