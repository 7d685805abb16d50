/*
 * Runs one game's launch dialog: its option boxes, the ways to the WAD browser and Extras, the
 * title and map pictures, and the text that sums up what Extras has in force. The constructor
 * builds the widgets, and load() fills them from the state. showExtrasInForce() is the hub: it
 * gathers choices(), has showWarps() rebuild the Warp list and pictures when the loaded WADs have
 * changed, then words the summary. A connection dialog opens at once for a Modem or Serial Link
 * picked outright, but waits for Enter or for leaving the box when the entry was stepped to.
 */
#include "launch/LaunchDialog.h"

#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "launch/ConnectionDialogs.h"
#include "launch/ExtrasDialog.h"
#include "launch/GamePicture.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "launch/WadBrowser.h"
#include "launch/WarpMarks.h"
#include "mods/ExtraFiles.h"
#include "mods/MapDrawing.h"
#include "mods/ModArchives.h"
#include "mods/ModFiles.h"
#include "plan/LaunchPlanner.h"
#include "plan/ModPicture.h"
#include "plan/OptionTables.h"
#include "plan/PlayRules.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/engines/WadDirectory.h"
#include "platform/widgets/DroppedFiles.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/WorkDialog.h"

#include "platform/widgets/FittedLabel.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <utility>

// The order of the calls counts: layOut() and connectControls() use the widgets makeControls()
// creates, and the size is fixed last, when the layout holds everything.
LaunchDialog::LaunchDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms)
    : game_(game), table_(gameRow(game)), state_(state), host_(host), forms_(forms) {
    setObjectName(QString::fromLatin1(table_.dialogName));
    setWindowTitle(QString::fromLatin1(table_.caption));

    makeControls();
    layOut();
    connectControls();
    setAcceptDrops(true);
    fixSize();
}

void LaunchDialog::makeControls() {
    for (size_t i = 0; i < OptionRowCount; ++i)
        boxes_[i] = optionBox(QString::fromLatin1(boxNameOf(optionRows()[i], game_)), 24, this);
    // These two point at boxes that boxes_ holds as well. They are found by the LaunchChoices
    // field their row fills, not by a fixed position, so the rows can change their order without
    // touching this code.
    gameType_ = boxes_.at(optionRowOf(&LaunchChoices::gameType));
    warp_ = boxes_.at(optionRowOf(&LaunchChoices::warp));
    warp_->setItemDelegate(new WarpMarkDelegate(warp_->itemDelegate(), warp_));
    browse_ =
        platform::captionButton(QStringLiteral("Browse..."), QStringLiteral("Command3"), this);
    launch_ = platform::captionButton(QString::fromLatin1(table_.launchCaption),
                                      QStringLiteral("Command2"), this);
    goBack_ = platform::captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);
    // Enter launches from any box whose list is closed, as a default button does.
    setEnterButton(launch_);
    extras_ =
        platform::captionButton(QStringLiteral("E&xtras..."), QStringLiteral("cmdExtras"), this);
    // The & in the caption only marks the Alt key's letter; the accessible name gives screen
    // readers the words without it.
    extras_->setAccessibleName(QStringLiteral("Extras..."));
    lastLaunch_ = platform::captionButton(QStringLiteral("&Last Launch"),
                                          QStringLiteral("cmdLastLaunch"), this);
    lastLaunch_->setAccessibleName(QStringLiteral("Last Launch"));
    lastLaunch_->setToolTip(QStringLiteral(
        "Fills what is not picked yet with what this game's last launch used: the boxes left "
        "empty, the WAD when none is browsed, and Saved Game and Demo of Extras when they are "
        "\"None\". Nothing you picked is changed."));
    // Three lines, whatever is in force: the dialog keeps its size.
    extrasInForce_ = new platform::FittedLabel(3, this);
    extrasInForce_->setObjectName(QStringLiteral("lblExtras"));
    extrasInForce_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The picture of the map Warp shows, beside it: its size kept, empty
    // while the map is none of the mod's.
    mapPicture_ = new QLabel(this);
    mapPicture_->setObjectName(QStringLiteral("picMap"));
    // Three box heights, as layOut() lets the picture span three grid rows beginning at Warp's.
    const int mapSide = 3 * warp_->sizeHint().height();
    mapPicture_->setFixedSize(mapSide, mapSide);
    mapPicture_->setAlignment(Qt::AlignCenter);
    mapDue_ = new QTimer(this);
    // While a map waits for the dialog to come on the screen, each tick calls showMapPicture()
    // again; that method stops the timer when it goes on to draw.
    mapDue_->setInterval(4);
    connect(mapDue_, &QTimer::timeout, this, &LaunchDialog::showMapPicture);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setPixmap(gamePicture(game_));
    picture_->setAccessibleName(QStringLiteral("%1 picture").arg(windowTitle()));

    platform::paintGreyFace(launch_);
    launch_->setMinimumHeight(40);
}

void LaunchDialog::layOut() {
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    std::vector<std::pair<const char*, QWidget*>> rows;
    for (size_t i = 0; i < OptionRowCount; ++i)
        rows.emplace_back(optionRows()[i].caption, boxes_[i]);
    // Browse is no option row, but joins the list here so that it gets its label and grid row in
    // the same way.
    rows.emplace_back("Wad Browser", browse_);
    int row = 0;
    for (const auto& [caption, control] : rows) {
        auto* label = platform::rowLabel(QString::fromLatin1(caption), control, this);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        if (control == warp_)
            grid->addWidget(mapPicture_, row, 2, 3, 1, Qt::AlignLeft | Qt::AlignTop);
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
    // Each call links one pair, so the pairs are given from first to last: down the option boxes,
    // then Browse, Launch, Go Back, Extras and Last Launch. Linked in another order, the chain
    // could come apart.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    gameType_->setFocus();
}

void LaunchDialog::connectControls() {
    // activated is sent for the user's picks only, unlike currentTextChanged, so text put into the
    // box by code opens no connection dialog.
    connect(gameType_, &QComboBox::activated, this, &LaunchDialog::gameTypePicked);
    // What the launch starts follows every box, in Extras' Command.
    for (QComboBox* box : boxes_)
        if (box != gameType_)
            connect(box, &QComboBox::currentTextChanged, this, [this] {
                if (ExtrasDialog* extras = forms_.extras(game_).get())
                    extras->showCommand();
            });
    // Keys, clicks and the wheel can arrive at the box, at its line edit or at its open list, so
    // the filter sits on all three. eventFilter() tells the list apart by comparing the watched
    // object with view().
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
    // Typing in Warp changes its text too, so the map picture follows each letter; text that
    // matches no entry clears it.
    connect(warp_, &QComboBox::currentTextChanged, this, &LaunchDialog::showMapPicture);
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
}

LaunchDialog::~LaunchDialog() = default;

// The order matters. checkFolder() throws for a folder that is gone, so the player reads that
// message before the response file is created. The boxes are filled before the remembered Extras
// are read, and those are read before showExtrasInForce() sums them up and lays the mods' Warp
// list over the game's own.
void LaunchDialog::load() {
    state_.WadArg.clear();
    presetFilled_.clear();
    checkFolder();
    host_.createResponseFile(responseFileOf(game_, state_, host_));
    const LaunchChoices noWads; // each box's list as the game has it
    for (size_t i = 0; i < OptionRowCount; ++i)
        fillOptionBox(boxes_[i], optionRows()[i].entries(game_, noWads));
    showWhatEmptyGives();

    // What Extras remembers for the game; a file that has gone is named
    // once, and left out of the launch until it is back.
    const std::string unreadable = readExtras(game_, state_, host_);
    // Comes before either message below, so that the dialog behind the message already shows what
    // is in force.
    showExtrasInForce();
    if (!unreadable.empty())
        platform::showFailure(this, unreadable);
    else
        nameGoneFiles();
}

void LaunchDialog::nameGoneFiles() {
    std::string names;
    // The names are gathered into one text, such as "A.WAD, B.WAD", so that several gone files
    // give one message and not one each.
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

void LaunchDialog::showWarps(const std::vector<std::string>& files) {
    const std::vector<std::string> wads = wadsLoaded(state_.WadArg, files);
    // Without warpsShown_, a first call with no WADs loaded would find its empty list equal to the
    // still empty warpWads_ and return before anything was filled. Later calls do the costly work
    // below only when the WADs differ.
    if (warpsShown_ && wads == warpWads_)
        return;
    warpsShown_ = true;
    warpWads_ = wads;
    // The list and the picture read the same WADs and the IWAD: each is
    // looked at and opened once for both.
    const std::shared_ptr<void> lookingOnce = host_.lookOnce();
    // warps_ is replaced before the steps below, since showWhatEmptyGives(), showMapPicture() and
    // showPlayRecord() all read it.
    warps_ = warpList(game_, state_.WadArg, files, state_[game_].GameDir, host_);
    showPicture(files);
    std::vector<std::string> entries;
    for (const WarpEntry& entry : warps_.entries)
        entries.push_back(entry.text);
    // The text stays as the player left it: an entry of both lists is
    // picked again, any other stays typed.
    const QString text = warp_->currentText();
    // Clearing and refilling would send currentTextChanged for each passing text and look up maps
    // for them. The signals stay blocked to the end of the method, which calls showMapPicture()
    // itself once the list is whole.
    const QSignalBlocker quiet(warp_);
    warp_->clear();
    // No entries from the loaded WADs means that the game's own list is offered.
    fillOptionBox(warp_, entries.empty() ? table_.warps : entries);
    if (!text.isEmpty())
        showInOptionBox(warp_, text);
    showWhatEmptyGives();
    showMapPicture();
    showPlayRecord(files);
}

void LaunchDialog::showPlayRecord(const std::vector<std::string>& files) {
    // Each entry's map: the list's, or the game's own list's by its number.
    std::vector<std::string> lumps;
    // Where the mods give no entries and the game's warps go by its map info, no branch runs:
    // lumps stays empty, as the numbers alone name no map here.
    if (!warps_.entries.empty()) {
        for (const WarpEntry& entry : warps_.entries)
            lumps.push_back(entry.lump);
    } else if (!table_.warpsByMapInfo) {
        for (const std::string& own : table_.warps) {
            int episode = 0, map = 0;
            const std::string warp = WarpArg(game_, own);
            char lump[16] = "";
            // The map's name is rebuilt from the switch the entry would write: " -warp 2 3" gives
            // E2M3 under the first rule, and " -warp 7" gives MAP07 under the second. The count
            // sscanf returns must match, or the name stays empty.
            if (table_.warpRule == WarpRule::EpisodeMap &&
                std::sscanf(warp.c_str(), " -warp %d %d", &episode, &map) == 2)
                std::snprintf(lump, sizeof lump, "E%dM%d", episode, map);
            else if (table_.warpRule == WarpRule::MapNumber &&
                     std::sscanf(warp.c_str(), " -warp %d", &map) == 1)
                std::snprintf(lump, sizeof lump, "MAP%02d", map);
            // Added even when empty, so that lumps keeps one name for each entry of the box;
            // leaving one out would shift the marks of the entries after it.
            lumps.emplace_back(lump);
        }
    }
    std::vector<MapRecord> finished;
    try {
        finished =
            recordOf(host_, modOfLaunch(game_, state_.WadArg, files, state_, host_), game_).maps;
    } catch (const platform::Failure&) {
        // a record that cannot be read marks nothing; a launch says why
    }
    markFinishedMaps(warp_, lumps, finished);
}

void LaunchDialog::showMapPicture() {
    // The entry the box names, or the one an empty box gives.
    const std::string text = warp_->currentText().toStdString();
    const WarpEntry* shown = nullptr;
    // An empty box stands for the playable entry whose switch is the fallback; any other text must
    // equal an entry's in full, so a half-typed one shows no map. The loop does not stop at a
    // match: of several, the last counts.
    for (const WarpEntry& entry : warps_.entries)
        if (text.empty() ? entry.warpSwitch == warps_.fallback && entry.playable
                         : entry.text == text)
            shown = &entry;
    if (!shown || shown->file.empty() || !shown->playable) {
        // Forgotten along with the picture; otherwise coming back to the same map would look like
        // no change and leave the label empty.
        mappedAs_.clear();
        mapPicture_->clear();
        mapPicture_->setAccessibleName(QString());
        return;
    }
    // Both parts are needed, since two WADs can each have a MAP01; the line break keeps the file's
    // name and the lump's apart.
    const std::string key = shown->file + '\n' + shown->lump;
    if (key == mappedAs_)
        return;
    // Drawn once the dialog is on the screen: a map of 2 MB takes a few
    // milliseconds, which the dialog's first showing does not wait for. A
    // dialog that is not shown soon (minimized, say) gets it drawn anyway,
    // so that nothing waits on.
    const bool exposed = windowHandle() && windowHandle()->isExposed();
    // While the dialog is not exposed, the first call starts the clock and the timer and returns.
    // Later calls return too until 250 ms have passed: one at 248 ms still waits, one at 252 ms
    // draws. An exposed dialog skips the wait.
    if (!exposed && (!mapDue_->isActive() || mapWaited_.elapsed() < 250)) {
        if (!mapDue_->isActive()) {
            mapWaited_.start();
            mapDue_->start();
        }
        return;
    }
    mapDue_->stop();
    // Noted before the file is read, so that a map that cannot be read or drawn is not tried again
    // at each call while it stays the one shown.
    mappedAs_ = key;
    mapPicture_->clear();
    std::optional<MapDrawing> lines;
    try {
        if (const auto lumps = platform::readMapLumps(host_.hostPath(shown->file), shown->lump))
            lines = mapDrawing(lumps->vertexes, lumps->linedefs,
                               lumps->format == platform::MapLumps::Format::Hexen);
    } catch (const platform::Failure&) {
        // a file no drive reaches any more: no picture
    }
    if (!lines) {
        mapPicture_->setAccessibleName(QString());
        return;
    }
    // The map is drawn in the screen's own pixels and then marked with the scale. At a scale of
    // 1.5, a label 90 wide gets an image of 135 pixels that still covers 90, so its lines stay
    // sharp.
    const qreal scale = devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(
        mapImage(*lines, int(mapPicture_->width() * scale), palette().color(QPalette::WindowText)));
    picture.setDevicePixelRatio(scale);
    mapPicture_->setPixmap(picture);
    // Cuts the folder off: C:\MODS\A.WAD gives A.WAD. Without a backslash rfind gives npos, and
    // npos + 1 wraps to 0, which keeps the whole name.
    const std::string file = shown->file.substr(shown->file.rfind('\\') + 1);
    mapPicture_->setAccessibleName(QString::fromStdString("Map picture of " + shown->lump + " (" +
                                                          platform::shownInLine(file) + ")"));
}

void LaunchDialog::showWhatEmptyGives() {
    // Each box, while empty, shows in grey the entry its emptiness stands
    // for (screen readers hear it as the box's description); its text
    // stays empty, and so does the line it writes.
    LaunchChoices given;
    // Only the warps are handed over. The texts stay empty on purpose, for each row is asked what
    // it gives when its box is empty, and Warp's answer can depend on the loaded WADs.
    given.warps = warps_;
    for (size_t i = 0; i < OptionRowCount; ++i)
        if (QLineEdit* edit = boxes_[i]->lineEdit())
            edit->setPlaceholderText(
                QString::fromStdString(optionRows()[i].emptyGives(game_, given)));
}

void LaunchDialog::showPicture(const std::vector<std::string>& files) {
    if (const auto mod = modPicture(game_, state_.WadArg, files, state_[game_].GameDir, host_))
        if (const QPixmap picture = titlePicture(*mod); !picture.isNull()) {
            picture_->setPixmap(picture);
            picture_->setAccessibleName(
                QStringLiteral("Title picture of %1")
                    .arg(QString::fromStdString(platform::shownInLine(mod->file))));
            return;
        }
    // Reached when no mod picture is found or when it gives a null pixmap. The game's picture has
    // to be set again, since the label may still hold that of a mod taken out since.
    picture_->setPixmap(gamePicture(game_));
    picture_->setAccessibleName(QStringLiteral("%1 picture").arg(windowTitle()));
}

// Builds one line such as "preset Duel, A.WAD + 2 files, loading slot 3, pistol start": the WAD
// and the Files are joined by a plus, everything else by commas, and what is not in force is left
// out. With nothing in force the text is empty.
void LaunchDialog::showExtrasInForce() {
    QStringList parts;
    if (const std::string& path = state_.WadArg; !path.empty())
        parts << QString::fromStdString(platform::shownInLine(path.substr(path.rfind('\\') + 1)));
    // The Files are taken as the launch would use them, while the preset, saved game and demo
    // below come straight from the state. The warps in this copy may be out of date after
    // showWarps(), so only its extras are used.
    const LaunchChoices now = choices();
    showWarps(now.extras.Files);
    const size_t files = now.extras.Files.size();
    if (files) {
        QString count =
            files == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(files);
        // The mod by its title, where its text gives one: read again only
        // when the Files change.
        if (now.extras.Files != titledFiles_) {
            titledFiles_ = now.extras.Files;
            modTitle_ = QString::fromStdString(platform::shownInLine(
                platform::withoutBidiControls(modTitleOf(titledFiles_, host_))));
        }
        parts << (modTitle_.isEmpty() ? count : modTitle_ + QStringLiteral(", ") + count);
    }
    QStringList words;
    if (const std::string& preset = state_.extrasOf(game_).Preset; !preset.empty())
        words << QStringLiteral("preset %1")
                     .arg(QString::fromStdString(platform::shownInLine(preset)));
    if (!parts.isEmpty())
        words << parts.join(QStringLiteral(" + "));
    const NetworkSide side = networkSide();
    // A game where both sides pick shows the network rules but not the number of players, which is
    // shown for a host alone.
    const PlayRulesShown shown{.network =
                                   side == NetworkSide::Hosts || side == NetworkSide::BothPick,
                               .players = side == NetworkSide::Hosts};
    const GameExtras& extras = state_.extrasOf(game_);
    if (extras.SavedGame >= 0)
        words << QStringLiteral("loading slot %1").arg(extras.SavedGame);
    // Indexed by the number of the DemoUse value, so the words must keep that enum's order. The
    // empty one holds the place of None, which the test below keeps out.
    const char* const demoWords[] = {"", "recording", "playing back", "timing"};
    if (extras.Demo != DemoUse::None)
        words << QStringLiteral("%1 %2").arg(QLatin1String(demoWords[int(extras.Demo)]),
                                             QString::fromStdString(extras.DemoName));
    for (const std::string& word : playRulesInForce(game_, extras, shown))
        words << QString::fromStdString(word);
    if (extras.PistolStart)
        words << QStringLiteral("pistol start");
    extrasInForce_->setText(words.join(QStringLiteral(", ")));
}

NetworkSide LaunchDialog::networkSide() const {
    const platform::NetworkGame network =
        ::networkGame(gameType_->currentText().toStdString(), state_);
    if (network.type == platform::NetworkGame::Type::None)
        return NetworkSide::Alone;
    // The side also depends on the kind of program that will run, so the engine chosen in Extras
    // is put in before the program is looked up. Without a network game the method has returned by
    // now, and no program is looked at.
    const bool native =
        host_.program(locatedProgram(launchedGame(state_[game_], state_.extrasOf(game_).Engine)))
            .is(platform::ProgramKind::Native);
    // The :: reaches the free function; the bare name would find this method, which takes no
    // arguments.
    return ::networkSide(network, native);
}

LaunchChoices LaunchDialog::choices() const {
    LaunchChoices choices;
    // Each row names the LaunchChoices field it fills by a pointer to member, and boxes_ runs in
    // the order of optionRows(), so one index serves both.
    for (size_t i = 0; i < OptionRowCount; ++i)
        choices.*optionRows()[i].text = boxes_[i]->currentText().toStdString();
    choices.extras = extrasAsLaunched(state_.extrasOf(game_), host_);
    choices.warps = warps_;
    return choices;
}

void LaunchDialog::dragEnterEvent(QDragEnterEvent* event) {
    // Whatever brings URLs is let in here; dropEvent() sorts out what the files are and says why
    // some cannot be used.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void LaunchDialog::dropEvent(QDropEvent* event) {
    const auto dropped = platform::takeDroppedFiles(event, this);
    if (!dropped)
        return;
    if (const std::string why =
            addModFiles(game_, *dropped, state_, host_, platform::workInDialog(this));
        !why.empty()) {
        platform::showFailure(this, why);
        return;
    }
    // Called through forms_ rather than on this dialog directly. An Extras dialog that already
    // exists is loaded again, as it would otherwise go on showing the Files from before the drop.
    forms_.showExtrasInForce(game_);
    if (ExtrasDialog* extras = forms_.extras(game_).get())
        extras->load();
}

void LaunchDialog::gameTypePicked(int) {
    forms_.showExtrasInForce(game_);
    connectionPending_ = false;
    // The mark is read and cleared in one go, so that one step excuses one pick. Stepping down
    // past Modem to a later entry must not open its dialog on the way; the connection is only
    // noted as pending, and the next step clears it again if it leads elsewhere.
    if (std::exchange(stepping_, false)) {
        const QString picked = gameType_->currentText();
        connectionPending_ = picked == "Modem" || picked == "Serial Link";
        return;
    }
    openConnection();
}

void LaunchDialog::openConnection() {
    // Cleared before the dialog opens, so that an Enter or a change of focus that follows does not
    // open the same connection again.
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
        // With a connection pending, Enter opens it, and returning true keeps the key from going
        // on to Launch, which is this dialog's Enter button. In the open list Enter is left alone,
        // as it picks the entry there.
        if (enter && connectionPending_ && watched != gameType_->view()) {
            openConnection();
            return true;
        }
        // Set anew at each key, so any other key takes back an earlier step. With the list open
        // the arrows only move within it, and the pick that ends it is a deliberate one.
        stepping_ = step && !gameType_->view()->isVisible();
        break;
    }
    case QEvent::Wheel:
        stepping_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Show: // the open list
        // The next pick is then made from the list and opens its connection at once. This also
        // undoes the mark left by Alt+Down, which counts as a step key before it opens the list.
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
        // Done once for each dialog. setParent() without flags would make it a plain child widget
        // inside this one, so its window flags are passed along; the modality is set before
        // show(), since it has no effect on a window already visible.
        dialog.setParent(this, dialog.windowFlags());
        dialog.setWindowModality(Qt::WindowModal);
    }
    slot.show();
}

void LaunchDialog::checkFolder() const {
    // A game located in a folder that is gone, as after Setup wrote the
    // default folders of games it was not shown: one message that says so.
    const std::string& folder = state_[game_].GameDir;
    // An empty folder and one of spaces alone both count as not located.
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

void LaunchDialog::goBack() {
    // The response file stays as it is.
    leave();
}

// Extras is hidden first, so that it does not stay open without the dialog it belongs to. left()
// is sent last, so that whoever hears it finds this dialog already unloaded.
void LaunchDialog::leave() {
    forms_.extras(game_).hide();
    unload();
    emit left();
}
