#pragma once

#include "state/AppState.h"

#include <QObject>

#include <vector>

#include <string>

class QComboBox;
class QLabel;
class QWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class LaunchForms;
struct EngineFamily;

namespace platform {
class FittedLabel;
class Host;
} // namespace platform

// The rows of Extras that say what is started: Engine (an engine this
// system has for the game, for this launch, in place of the one located in
// Setup, and the family the located one is taken for), Played As (the
// family a program whose name Bolt Rig does not know is started as),
// Compatibility (the engine's level, given as an argument), More
// Switches (words the engine is given last), and Command, which shows what
// the launch will start, exactly, as the player picks, with Copy, which
// puts it on the clipboard as a POSIX shell command.
// Its controls belong to the dialog that lays them out.
class EngineRows : public QObject {
    Q_OBJECT
public:
    EngineRows(GameId game, AppState& state, platform::Host& host, LaunchForms& forms,
               QWidget* dialog);

    // Fills the rows from what the game remembers.
    void load();
    // Plans the launch as the dialogs now have it and shows it.
    void showCommand();
    // The family the game's launches start as, with Extras as they are.
    const EngineFamily& family() const { return familyInForce(); }

    // The rows, for the dialog's grid: label texts with their controls.
    struct Row {
        const char* caption;
        QWidget* control;
    };
    std::vector<Row> rows() const;
    // Its controls in tab order, and the Copy button, shown under Command.
    std::vector<QWidget*> tabOrder() const;
    QPushButton* copyButton() const { return copy_; }
    // Beside Copy, "Copied" for a moment once it has copied.
    QLabel* copiedSign() const { return copiedSign_; }
    // Under Compatibility, what became of the level when the engine changed.
    QLabel* levelNote() const;

    static const char* const DefaultEngine; // "As located in Setup"
    static const char* const DefaultLevel;  // "Engine's default"

signals:
    // A row was changed by the player: remembered, and shown elsewhere.
    void changed();

private:
    // The item data that holds a level's words ("Boom"), which name it in
    // every engine that has it.
    static constexpr int LevelWords = Qt::UserRole + 1;
    // Lists the levels of the engine in force; one remembered for another
    // engine is shown as such, or, when the player just picked the engine,
    // given up for the engine's default.
    void showLevels(bool enginePicked);
    // The default entry of Compatibility names the level a loaded WAD's
    // COMPLVL lump starts the engine at, where it takes one: "The mod's:
    // Boom (boom)"; "Engine's default" otherwise.
    void showModLevel();
    // Lists the families the program in force may be played as: all of
    // them for a native program no row names, else only its own.
    void showPlayedAs();
    // Says beside "As located in Setup" what the located program is taken
    // for (" (taken for Crispy Doom)").
    void sayWhatTheLocatedIs();
    // The family of the engine the launch starts: the one picked, else the
    // located program's.
    const EngineFamily& familyInForce() const;

    const GameId game_;
    AppState& state_;
    platform::Host& host_;
    LaunchForms& forms_;
    QComboBox* engine_;
    QComboBox* playedAs_;
    QComboBox* level_;
    QLineEdit* switches_;
    QPlainTextEdit* command_;
    QPushButton* copy_;
    QLabel* copiedSign_;
    platform::FittedLabel* levelNote_;
    std::string copied_; // the shell command of the plan shown
};
