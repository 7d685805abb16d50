#pragma once

#include "state/AppState.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;
class LaunchForms;
struct Preset;

namespace platform {
class Host;
}

// The rows of Extras that keep a launch as a preset: Preset (the game's
// presets; picking one fills the launch dialog and Extras from it, typing
// names a new one), Save Preset (asks before replacing one), Delete Preset
// (asks), Add to Menu (a desktop entry that plays it), and Own Settings
// (the preset's engine settings kept apart from the engine's own).
// Its controls belong to the dialog that lays them out.
class PresetRows : public QObject {
    Q_OBJECT
public:
    PresetRows(GameId game, AppState& state, platform::Host& host, LaunchForms& forms,
               QWidget* dialog);

    // Fills the rows from the presets kept and the preset in force.
    void load();

    // The Preset box, the row of its buttons, and Own Settings.
    QComboBox* presetBox() const { return preset_; }
    std::vector<QPushButton*> buttons() const { return {save_, delete_, toMenu_}; }
    QCheckBox* ownSettingsBox() const { return ownSettings_; }
    std::vector<QWidget*> tabOrder() const;

    // The list's first entry, which puts no preset in force.
    static const char* const NoPreset; // "None"

    // The desktop entry's id of a preset.
    static std::string menuEntryId(const std::string& presetName);

signals:
    // The preset in force or Own Settings changed: remembered, shown.
    void changed();

private:
    // The presets kept, or none with the message said over the dialog.
    std::vector<Preset> presets(bool tell) const;
    void pick(int index);
    void save();
    void remove();
    void addToMenu();
    // Asks with OK and Cancel over the dialog, without waiting.
    void ask(const QString& name, const std::string& text, std::function<void()> onOk);
    // Writes the desktop entry of a preset, as Add to Menu does.
    void writeEntry(const Preset& preset) const;
    void showButtons();

    const GameId game_;
    AppState& state_;
    platform::Host& host_;
    LaunchForms& forms_;
    QWidget* dialog_;
    QComboBox* preset_;
    QPushButton* save_;
    QPushButton* delete_;
    QPushButton* toMenu_;
    QCheckBox* ownSettings_;
    std::vector<std::string> names_; // the game's presets, as listed
};
