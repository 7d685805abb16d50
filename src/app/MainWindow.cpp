#include "app/MainWindow.h"

#include "kept/ExtrasFile.h"
#include "kept/Presets.h"
#include "launch/LaunchDialog.h"
#include "mods/ModFiles.h"
#include "plan/EngineTable.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/ShownText.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/widgets/DroppedFiles.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/TitleBar.h"
#include "platform/widgets/WorkDialog.h"
#include "setup/EngineFinder.h"
#include "setup/SetupDialog.h"
#include "state/GameTable.h"
#include "state/LocationFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QWindow>

MainWindow::MainWindow(AppState& state, platform::Host& host)
    : state_(state), host_(host), notFoundNotice_([this] {
          auto notice = std::make_unique<NotFoundNotice>();
          connect(notice.get(), &NotFoundNotice::setupAsked, this,
                  [this] { platform::guarded(this, [this] { setupForms_.setup().show(); }); });
          connect(notice.get(), &NotFoundNotice::engineAsked, this, &MainWindow::useOfferedEngine,
                  Qt::QueuedConnection);
          return notice;
      }),
      launchForms_(state, host), setupForms_(host, state, [] { endProgram(); }),
      instructions_([] { return std::make_unique<InstructionsDialog>(); }), library_([this] {
          auto library = std::make_unique<LibraryDialog>(state_, host_);
          connect(library.get(), &LibraryDialog::playRequested, this, &MainWindow::playFromLibrary);
          return library;
      }) {
    setObjectName(QStringLiteral("Form1"));
    launchForms_.setHome(this);
    launchForms_.onPresetsChanged = [this] { showPresets(); };
    setWindowTitle(QStringLiteral("Bolt Rig"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildMenu();
    setAcceptDrops(true);

    const platform::TitleBar* titleBar = platform::frameWindow(this);

    // The client area is a sliver under the menu bar (1995 by 120 twips).
    auto* client = new QWidget(this);
    client->setFixedHeight(8);
    setCentralWidget(client);
    const QSize menuSize = menuBar()->sizeHint();
    const QMargins frame = contentsMargins();
    // Wide enough for the whole caption: beside the window manager's buttons
    // (at 1995 twips it shows as "B..."), or in the title bar of its own.
    const int captionRoom =
        titleBar ? titleBar->neededWidth() : fontMetrics().horizontalAdvance(windowTitle()) + 120;
    setFixedSize(std::max({133, menuSize.width() + frame.left() + frame.right(), captionRoom}),
                 menuSize.height() + 8 + frame.top() + frame.bottom());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    // The whole window is this bar: it says, when asked, where to begin.
    const QString hint =
        QStringLiteral("Pick a game from Game (Alt+G), or press F1, F2, F3 or F4.");
    bar->setToolTip(hint);
    bar->setAccessibleDescription(hint);

    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("mnuGame"));
    gameMenu_ = game;
    for (const GameId id : AllGames) {
        const GameRow& entry = gameRow(id);
        QAction* action = game->addAction(QString::fromLatin1(entry.menuCaption));
        action->setObjectName(QString::fromLatin1(entry.menuName));
        action->setShortcut(QKeySequence(entry.menuKey));
        menuKeys_.push_back(action);
        connect(action, &QAction::triggered, this, [this, id] { openGame(id); });
        gameEntries_[indexOf(id)] = action;
    }
    // The player's collection, after the games and before the presets.
    QAction* library = game->addAction(QStringLiteral("&Library..."));
    library->setObjectName(QStringLiteral("mnuLibrary"));
    library->setShortcut(QKeySequence(Qt::Key_F5));
    menuKeys_.push_back(library);
    connect(library, &QAction::triggered, this, [this] { openLibrary(); });

    QMenu* info = bar->addMenu(QStringLiteral("&Info"));
    info->setObjectName(QStringLiteral("Info"));
    QAction* setup = info->addAction(QStringLiteral("&Setup"));
    setup->setObjectName(QStringLiteral("mnuSetup"));
    setup->setShortcut(QKeySequence(Qt::Key_F8));
    QAction* instructions = info->addAction(QStringLiteral("&Instructions"));
    instructions->setObjectName(QStringLiteral("Instruc"));
    instructions->setShortcut(QKeySequence(Qt::Key_F9));
    menuKeys_.push_back(setup);
    menuKeys_.push_back(instructions);
    // The menu's keys work from every window of the program: the main
    // window, its dialogs and their messages. (A second program's windows,
    // in the same process under test, keep their own.)
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        const bool ours = focused && focused != windowHandle() && owns(focused);
        for (QAction* action : menuKeys_)
            action->setShortcutContext(ours ? Qt::ApplicationShortcut : Qt::WindowShortcut);
    });
    connect(setup, &QAction::triggered, this,
            [this] { platform::guarded(this, [this] { setupForms_.setup().show(); }); });
    connect(instructions, &QAction::triggered, this,
            [this] { platform::guarded(this, [this] { instructions_.show(); }); });

    QAction* quit = bar->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("mnuQuit"));
    connect(quit, &QAction::triggered, this, [] { endProgram(); });
}

bool MainWindow::owns(const QWindow* window) const {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        for (const QWidget* w = top; w; w = w->parentWidget())
            if (w == this || launchForms_.holds(w) || setupForms_.holds(w) ||
                instructions_.holds(w) || notFoundNotice_.holds(w) || library_.holds(w))
                return true;
    }
    return false;
}

void MainWindow::showPresets() {
    for (QAction* action : presetEntries_) {
        gameMenu_->removeAction(action);
        action->deleteLater();
    }
    presetEntries_.clear();
    for (QMenu* menu : presetMenus_) {
        gameMenu_->removeAction(menu->menuAction());
        menu->deleteLater();
    }
    presetMenus_.clear();
    std::vector<Preset> presets;
    try {
        presets = readPresets(host_);
    } catch (const platform::Failure&) {
        return; // said where a preset is opened or kept
    }
    // A menu longer than the screen would put the games below its end out
    // of the mouse's reach: then each game's presets are a menu of their
    // own under the game's entry ("Doom II presets"), and the four games
    // are always in sight.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const int entryHeight = std::max(1, gameMenu_->actionGeometry(gameEntries_[0]).height());
    const bool apart = on && int(GameCount + presets.size()) * entryHeight >
                                 on->availableGeometry().height() - 4 * entryHeight;
    for (const GameId id : AllGames) {
        // After the game's entry, before the next game's.
        QAction* next = indexOf(id) + 1 < GameCount ? gameEntries_[indexOf(id) + 1] : nullptr;
        QMenu* own = nullptr;
        for (const Preset& preset : presets) {
            if (preset.game != id)
                continue;
            const QString name = QString::fromStdString(platform::shownInLine(preset.name));
            if (apart && !own) {
                own = new QMenu(QString::fromLatin1(gameRow(id).name) + QStringLiteral(" presets"),
                                gameMenu_);
                own->setObjectName(QStringLiteral("mnuPresets"));
                gameMenu_->insertMenu(next, own);
                presetMenus_.push_back(own);
            }
            const QString text =
                own ? name : QString::fromLatin1(gameRow(id).name) + QStringLiteral(": ") + name;
            auto* action = new QAction(QString(text).replace('&', QStringLiteral("&&")),
                                       own ? static_cast<QObject*>(own) : gameMenu_);
            action->setObjectName(QStringLiteral("mnuPreset"));
            if (own)
                own->addAction(action);
            else
                gameMenu_->insertAction(next, action);
            connect(action, &QAction::triggered, this,
                    [this, name = preset.name] { openPreset(name, false); });
            if (!own)
                presetEntries_.push_back(action);
        }
    }
}

void MainWindow::load() {
    locationProblem_ = ReadLocationFile(state_, host_);
    if (!locationProblem_.empty())
        platform::showFailure(this, locationProblem_);
    showPresets();
}

LaunchDialog* MainWindow::otherLaunchDialog(GameId game) {
    for (GameId other : AllGames)
        if (other != game)
            if (LaunchDialog* dialog = launchForms_.launch(other).get();
                dialog && dialog->isVisible())
                return dialog;
    return nullptr;
}

void MainWindow::openGame(GameId game) {
    try {
        launchForms_.launch(game).show();
        host_.changeDirectory(state_[game].GameDir);
    } catch (const platform::Failure& failure) {
        notOpened(game, failure);
    }
}

void MainWindow::notOpened(GameId game, const platform::Failure& failure) {
    if (dynamic_cast<const platform::Refusal*>(&failure)) {
        // Setup cannot mend a folder the player may not write, or a place
        // that is not a file: say only that.
        platform::showFailure(this, failure.what());
    } else {
        platform::placeOver(&notFoundNotice_.load(), this);
        NotFoundNotice& notice = notFoundNotice_.show();
        // A game that was located but cannot be opened: say what went wrong.
        const std::string& folder = state_[game].GameDir;
        if (folder.find_first_not_of(' ') != std::string::npos)
            platform::showFailure(this, failure.what());
        else
            offerEngine(notice, game);
    }
}

void MainWindow::offerEngine(NotFoundNotice& notice, GameId game) {
    // A location file that could not be read is the player's to mend: the
    // notice writes none over it.
    if (!locationProblem_.empty())
        return;
    const std::optional<std::string> engine = engineFor(game, host_);
    if (!engine)
        return;
    QStringList games;
    for (const GameId each : gamesToLocate(*engine, state_))
        games << QString::fromLatin1(gameRow(each).name);
    if (games.isEmpty())
        return;
    const QString name = QString::fromLatin1(engineFamily(host_.program(*engine), {}).name);
    const QString list =
        games.size() == 1
            ? games.first()
            : QStringList(games.mid(0, games.size() - 1)).join(", ") + " and " + games.last();
    offeredEngine_ = *engine;
    offeredFor_ = game;
    notice.offerEngine(QStringLiteral("%1 is on this system (%2). \"Use %1\" locates it for %3; "
                                      "the other games stay as they are.")
                           .arg(name, QString::fromStdString(*engine), list),
                       name);
}

void MainWindow::useOfferedEngine() {
    try {
        locateWithEngine(offeredEngine_, state_, host_);
    } catch (const platform::Failure& failure) {
        platform::showFailure(this, std::string(failure.what()) + " Nothing was changed.");
        return;
    }
    load();
    openGame(offeredFor_);
}

QWidget* MainWindow::frontWindow() {
    for (const GameId game : AllGames)
        if (LaunchDialog* dialog = launchForms_.launch(game).get(); dialog && dialog->isVisible())
            return dialog;
    return this;
}

void MainWindow::setVisible(bool visible) {
    // A fixed window, as the dialogs are.
    if (visible && !testAttribute(Qt::WA_WState_Created))
        platform::askForTitleAndCloseOnly(this);
    QMainWindow::setVisible(visible);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const auto dropped = platform::takeDroppedFiles(event, frontWindow());
    if (!dropped)
        return;
    QByteArrayList files;
    for (const std::filesystem::path& file : *dropped)
        files << QByteArray::fromStdString(file.string());
    // After the drop has ended: the game may be asked for.
    QMetaObject::invokeMethod(
        this,
        [this, files] {
            if (const std::optional<GameId> game = addFiles(std::nullopt, files))
                openGame(*game);
        },
        Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

void endProgram() {
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->close();
    }
    QCoreApplication::exit(0);
    ending = false;
}

void MainWindow::openLibrary(const std::vector<std::filesystem::path>& folders) {
    platform::guarded(this, [&] {
        if (LibraryDialog* open = library_.get()) {
            for (const std::filesystem::path& folder : folders)
                open->addFolder(folder);
            library_.show();
            return;
        }
        // Added before it opens: its first scan reads them, and they are
        // the library's folders already.
        for (const std::filesystem::path& folder : folders)
            addLibraryFolder(host_.driveMap().prefix(), folder);
        library_.show();
    });
}

void MainWindow::playFromLibrary(GameId game, const std::vector<std::filesystem::path>& files) {
    QWidget* owner = library_.get() ? static_cast<QWidget*>(library_.get()) : this;
    platform::guarded(owner, [&] {
        // An archive is opened (unpacked where it was not) as Add... does.
        const std::vector<std::string> dos =
            modFilesAsDos(files, host_, platform::workInDialog(owner));
        // A mod with a preset of its own (of the game, with the same Files
        // and no other WAD) opens that preset.
        for (const Preset& preset : readPresets(host_))
            if (preset.game == game && preset.wad.empty() && preset.extras.Files == dos) {
                openPreset(preset.name, false);
                return;
            }
        if (const std::string why = readExtras(game, state_, host_); !why.empty())
            throw platform::Failure(why);
        state_.extrasOf(game).Files = dos;
        writeExtras(game, state_, host_);
        // A dialog open for the game shows the new Files.
        launchForms_.launch(game).unload();
        openGame(game);
    });
}
