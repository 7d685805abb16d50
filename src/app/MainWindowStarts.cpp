// What a start asks of the main window (a preset, files, a game to open)
// and a later start's request, handed over by the running copy, answered.

#include "app/MainWindow.h"

#include "kept/ExtrasFile.h"
#include "kept/FilesToAsk.h"
#include "kept/Presets.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "mods/ModArchives.h"
#include "mods/ModFiles.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/Activation.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/WorkDialog.h"
#include "state/GameTable.h"

#include <QInputDialog>

#include <functional>

bool MainWindow::openPreset(const std::string& name, bool play, const QByteArrayList& files) {
    std::vector<Preset> presets;
    try {
        presets = readPresets(host_);
    } catch (const platform::Failure& failure) {
        platform::showFailure(frontWindow(), failure.what());
        return false;
    }
    const Preset* found = findPreset(presets, name);
    if (!found) {
        platform::showFailure(frontWindow(), unknownPresetText(name, presets));
        return false;
    }
    const Preset preset = *found;
    const GameId game = preset.game;
    // A file of the preset's that has gone is told over its dialog, filled,
    // and the player launches without it or not.
    for (const std::string& file : preset.extras.Files)
        play = play && host_.listedFile(file).state != platform::Host::ListedFile::State::Gone;
    play = play && (preset.wad.empty() || host_.isFile(preset.wad));
    platform::FormSlot<LaunchDialog>& slot = launchForms_.launch(game);
    // A dialog not open yet reads the preset's Extras as it opens, and names
    // a file that has gone there, once.
    const bool told = !slot.isLoaded();
    if (told) {
        state_.extrasOf(game) = extrasOfPreset(preset);
        try {
            writeExtras(game, state_, host_);
        } catch (const platform::Failure&) {
            // Said as the dialog is filled.
        }
    }
    LaunchDialog* dialog = nullptr;
    try {
        dialog = &slot.load();
        host_.changeDirectory(state_[game].GameDir);
    } catch (const platform::Failure& failure) {
        notOpened(game, failure);
        return true;
    }
    dialog->fillFromPreset(preset, told);
    addFiles(game, files);
    if (play)
        dialog->play();
    else
        slot.show();
    return true;
}

void MainWindow::start(std::optional<GameId> game, const QByteArrayList& files) {
    load();
    // Files an earlier start was given, whose game the player put off
    // asking: asked again, once, by a start given none.
    if (files.isEmpty()) {
        QByteArrayList kept;
        try {
            for (const std::string& path : takeFilesToAsk(host_))
                kept << QByteArray::fromStdString(path);
        } catch (const platform::Failure& failure) {
            platform::showFailure(frontWindow(), failure.what());
        }
        if (!kept.isEmpty()) {
            askingAgain_ = true;
            const std::optional<GameId> asked = addFiles(std::nullopt, kept);
            askingAgain_ = false;
            if (asked && !game)
                game = asked;
        }
    }
    game = addFiles(game, files);
    if (game)
        openGame(*game);
}

std::optional<GameId> MainWindow::addFiles(std::optional<GameId> game,
                                           const QByteArrayList& files) {
    if (files.isEmpty())
        return game;
    std::vector<std::filesystem::path> paths;
    for (const QByteArray& file : files)
        paths.emplace_back(file.toStdString());
    // A file that is none is told before anything is asked or opened.
    for (const std::filesystem::path& path : paths)
        if (const std::string why = notAModFile(path, path.string()); !why.empty()) {
            platform::showFailure(frontWindow(), why + " Nothing was added.");
            return std::nullopt;
        }
    // An archive's WADs tell the game as the WADs themselves would.
    try {
        paths = withArchivesOpened(paths, host_, true, platform::workInDialog(frontWindow()));
    } catch (const platform::Failure& failure) {
        platform::showFailure(frontWindow(), std::string(failure.what()) + " Nothing was added.");
        return std::nullopt;
    }
    if (!game)
        game = gameOfFiles(paths);
    if (!game) {
        QStringList names;
        for (GameId each : AllGames)
            names << QString::fromLatin1(gameRow(each).name);
        QInputDialog ask(frontWindow());
        ask.setObjectName(QStringLiteral("gamePrompt"));
        ask.setWindowTitle(QStringLiteral("Bolt Rig"));
        ask.setLabelText(
            QStringLiteral("Which game are these files for?\n") +
            QString::fromStdString(
                platform::Failure::printable(paths.front().filename().string())) +
            (files.size() > 1 ? QStringLiteral(" and %1 more").arg(files.size() - 1) : QString()));
        ask.setComboBoxItems(names);
        ask.setComboBoxEditable(false);
        if (ask.exec() != QDialog::Accepted) {
            // Put off: the next start asks again (once), so that a player
            // who went to Setup first finds the files still on offer.
            if (!askingAgain_) {
                std::vector<std::string> given;
                for (const QByteArray& file : files)
                    given.push_back(file.toStdString());
                try {
                    keepFilesToAsk(given, host_);
                } catch (const platform::Failure& failure) {
                    platform::showFailure(frontWindow(), failure.what());
                }
            }
            return std::nullopt;
        }
        game = AllGames[size_t(names.indexOf(ask.textValue()))];
    }
    if (const std::string why = addModFiles(*game, paths, state_, host_); !why.empty()) {
        platform::showFailure(frontWindow(), why);
        return std::nullopt;
    }
    // What the game's dialogs show follows.
    launchForms_.showExtrasInForce(*game);
    if (ExtrasDialog* extras = launchForms_.extras(*game).get())
        extras->load();
    return game;
}

void MainWindow::bringForward() {
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::answer(std::optional<GameId> game, const QByteArray& token,
                        const QByteArrayList& files, const std::string& preset, bool play) {
    bringForward();
    std::function<void()> opening;
    if (!preset.empty()) {
        game.reset();
        try {
            const std::vector<Preset> presets = readPresets(host_);
            if (const Preset* found = findPreset(presets, preset))
                game = found->game;
            else
                platform::showFailure(frontWindow(), unknownPresetText(preset, presets));
        } catch (const platform::Failure& failure) {
            platform::showFailure(frontWindow(), failure.what());
        }
        opening = [this, preset, play, files] { openPreset(preset, play, files); };
    } else {
        game = addFiles(game, files);
        opening = [this, game] { openGame(*game); };
    }
    LaunchDialog* open = game ? otherLaunchDialog(*game) : nullptr;
    if (open) {
        // Its choices are the player's: the game asked for waits its turn.
        const GameId asked = *game;
        // Queued: a dialog closed as the program ends opens nothing.
        connect(
            open, &LaunchDialog::left, this,
            [this, opening] {
                if (isVisible())
                    opening();
            },
            Qt::ConnectionType(Qt::SingleShotConnection | Qt::QueuedConnection));
        QMessageBox* told = platform::messageBox(
            QMessageBox::Information,
            std::string(gameRow(open->game()).name) +
                "'s launch dialog is open, with your choices in it. " + gameRow(asked).name +
                (preset.empty() ? std::string() : " (the preset " + preset + ")") +
                " was asked for: its launch dialog opens when you leave this "
                "one (Go Back, or a launch).",
            QMessageBox::Ok, open);
        told->setObjectName(QStringLiteral("otherGameMessage"));
        told->open();
    } else if (game) {
        opening();
    }
    QWidget* front = this;
    if (open)
        front = open;
    else if (game && launchForms_.launch(*game).get() &&
             launchForms_.launch(*game).get()->isVisible())
        front = launchForms_.launch(*game).get();
    if (notFoundNotice_.isLoaded())
        front = notFoundNotice_.get();
    platform::activateWindow(front, token);
}
