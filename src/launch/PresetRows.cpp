/*
 * Runs the preset controls of a launch dialog: picking, saving and deleting presets, and putting
 * them in the desktop's menu. The name of the preset in force lives in the game's extras in
 * AppState; the box only shows it. So an action first changes the kept presets or that state, then
 * calls load to show the result, and emits changed for the dialog. Questions do not block: what
 * follows an OK is passed to ask as a function and runs later.
 */
#include "launch/PresetRows.h"

#include "kept/Presets.h"
#include "launch/LaunchDialog.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "plan/EngineTable.h"
#include "plan/LaunchPlanner.h"
#include "plan/ResponseFile.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/MenuEntry.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "state/GameTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

PresetRows::PresetRows(GameId game, AppState& state, platform::Host& host, LaunchForms& forms,
                       QWidget* dialog)
    : QObject(dialog), game_(game), state_(state), host_(host), forms_(forms), dialog_(dialog) {
    preset_ = optionBox(QStringLiteral("cboPreset"), 20, dialog);
    preset_->lineEdit()->setMaxLength(64);
    preset_->setToolTip(QStringLiteral(
        "Pick a preset to fill the launch and Extras from it, or type a name and press Save "
        "Preset to keep this launch under it."));
    save_ = platform::captionButton(QStringLiteral("Save Preset"), QStringLiteral("cmdSavePreset"),
                                    dialog);
    delete_ = platform::captionButton(QStringLiteral("Delete Preset"),
                                      QStringLiteral("cmdDeletePreset"), dialog);
    toMenu_ = platform::captionButton(QStringLiteral("Add to Menu"),
                                      QStringLiteral("cmdPresetToMenu"), dialog);
    toMenu_->setToolTip(QStringLiteral(
        "Adds the preset to your desktop's application menu, which then plays it in one click."));
    ownSettings_ = new QCheckBox(QStringLiteral("Own Settings"), dialog);
    ownSettings_->setObjectName(QStringLiteral("chkOwnSettings"));
    ownSettings_->setToolTip(QStringLiteral(
        "The preset's launches keep the engine's settings (keys, screen, sound) in a file of "
        "the preset's own, first copied from the engine's."));

    connect(preset_, &QComboBox::activated, this, &PresetRows::pick);
    // Also hears picks and clearings made by code, unless signals are blocked. Typing a name
    // leaves the preset in force alone until it is saved or picked; only an emptied box ends it.
    connect(preset_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // An emptied box: no preset in force any more.
        if (text.isEmpty() && !state_.extrasOf(game_).Preset.empty()) {
            state_.extrasOf(game_).Preset.clear();
            emit changed();
        }
        showButtons();
    });
    connect(save_, &QPushButton::clicked, this,
            [this] { platform::guarded(dialog_, [this] { save(); }); });
    connect(delete_, &QPushButton::clicked, this,
            [this] { platform::guarded(dialog_, [this] { remove(); }); });
    connect(toMenu_, &QPushButton::clicked, this,
            [this] { platform::guarded(dialog_, [this] { addToMenu(); }); });
    // clicked comes from the player alone, so load's setChecked does not write back to the state
    // or emit changed.
    connect(ownSettings_, &QCheckBox::clicked, this, [this](bool on) {
        state_.extrasOf(game_).OwnSettings = on;
        emit changed();
    });
}

const char* const PresetRows::NoPreset = "None";

std::vector<QWidget*> PresetRows::tabOrder() const {
    return {preset_, save_, delete_, toMenu_, ownSettings_};
}

// The id hangs on the name's slug alone, so saving, deleting and adding a preset all reach the
// same menu entry.
std::string PresetRows::menuEntryId(const std::string& presetName) {
    return "org.boltrig.BoltRig.preset-" + presetSlug(presetName);
}

// A failed read counts as no presets. tell decides whether the player hears of it: load stays
// quiet, a pick shows the message. save, remove and addToMenu call readPresets themselves, so that
// a failure stops them.
std::vector<Preset> PresetRows::presets(bool tell) const {
    try {
        return readPresets(host_);
    } catch (const platform::Failure& failure) {
        if (tell)
            platform::showFailure(dialog_, failure.what());
        return {};
    }
}

void PresetRows::load() {
    const GameExtras& extras = state_.extrasOf(game_);
    names_.clear();
    for (const Preset& preset : presets(false))
        if (preset.game == game_)
            names_.push_back(preset.name);
    {
        // Without the blocker, clear would send an empty text to the handler in the constructor,
        // which would wipe the preset in force before it is shown again below. As the handler is
        // silenced, showButtons has to be called by hand at the end.
        const QSignalBlocker quiet(preset_);
        preset_->clear();
        // First, the way back to no preset: picked, the box is empty.
        preset_->addItem(QString::fromLatin1(NoPreset));
        // Added in the order of names_, one place after it because of None: pick relies on this.
        for (const std::string& name : names_)
            preset_->addItem(QString::fromStdString(name));
        preset_->lineEdit()->setPlaceholderText(QString::fromLatin1(NoPreset));
        showInOptionBox(preset_, QString::fromStdString(extras.Preset));
    }
    // Own Settings is a preset's, for an engine that takes a file of them.
    const EngineFamily& family = familyOfLaunch(game_, state_, host_);
    ownSettings_->setChecked(extras.OwnSettings);
    // Needs both a preset in force and an engine with a switch for its settings file. The mark
    // itself is kept while the box is disabled.
    ownSettings_->setEnabled(!extras.Preset.empty() && family.configSwitch);
    showButtons();
}

void PresetRows::showButtons() {
    const std::string name = preset_->currentText().toStdString();
    // names_ holds this game's presets as of the last load, so a name that belongs to another game
    // can be saved but not deleted or put in the menu from here.
    const bool kept = std::find(names_.begin(), names_.end(), name) != names_.end();
    save_->setEnabled(!name.empty());
    delete_->setEnabled(kept);
    toMenu_->setEnabled(kept);
}

void PresetRows::pick(int index) {
    if (index == 0) {
        // "None": no preset in force; the launch stays as it is.
        preset_->setCurrentIndex(-1);
        // Emptying the text runs the editTextChanged handler, which clears the preset in the state
        // and emits changed, so nothing more is needed here.
        preset_->clearEditText();
        return;
    }
    if (index < 1 || size_t(index) > names_.size())
        return;
    // Read afresh, so that the launch is filled with what is kept now; a preset that has gone
    // since load is not found, and nothing happens. Entry 2 of the box is names_[1].
    const std::vector<Preset> kept = presets(true);
    const Preset* preset = findPreset(kept, names_[size_t(index) - 1]);
    LaunchDialog* launch = forms_.launch(game_).get();
    if (!preset || !launch)
        return;
    // Fills the launch and these rows, Extras' load among them.
    launch->fillFromPreset(*preset);
    emit changed();
}

// Returns at once, with the box still open, so callers must do nothing after it that depends on
// the answer. onOk is guarded anew because by then the guard around the button's own click has
// ended. Cancel is the default, so a stray Enter changes nothing.
void PresetRows::ask(const QString& name, const std::string& text, std::function<void()> onOk) {
    QMessageBox* box = platform::messageBox(QMessageBox::Question, text,
                                            QMessageBox::Ok | QMessageBox::Cancel, dialog_);
    box->setObjectName(name);
    box->setDefaultButton(QMessageBox::Cancel);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    connect(box, &QMessageBox::buttonClicked, this,
            [this, ok, onOk = std::move(onOk)](QAbstractButton* clicked) {
                if (clicked == ok)
                    platform::guarded(dialog_, onOk);
            });
    box->open();
}

void PresetRows::save() {
    const std::string name = preset_->currentText().toStdString();
    if (const std::string why = presetNameProblem(name); !why.empty())
        throw platform::Failure(why + " Nothing was kept.");
    LaunchDialog* launch = forms_.launch(game_).get();
    if (!launch)
        return;
    const std::vector<Preset> kept = readPresets(host_);
    // The launch is copied into keep here, before any question, so what OK saves is the launch as
    // it was when Save Preset was pressed.
    auto keep = [this, preset = launch->presetNamed(name)] {
        savePreset(preset, host_);
        // Set only once savePreset has returned, so a failed save leaves the old preset in force,
        // and before load, which shows the name found here.
        state_.extrasOf(game_).Preset = preset.name;
        // Its menu entry, where it has one, follows.
        if (platform::hasMenuEntry(menuEntryId(preset.name)))
            writeEntry(preset);
        load();
        emit changed();
        if (forms_.onPresetsChanged)
            forms_.onPresetsChanged();
    };
    // The search covers the presets of all games, as a name is kept once for them all; the
    // question therefore names the game of the one that would be replaced.
    if (const Preset* there = findPreset(kept, name)) {
        ask(QStringLiteral("replacePreset"),
            "A preset " + name + " of " + gameRow(there->game).name +
                " is kept already. Press OK to replace it with this launch, or Cancel to keep "
                "it as it is.",
            keep);
        return;
    }
    keep();
}

void PresetRows::remove() {
    const std::string name = preset_->currentText().toStdString();
    const std::vector<Preset> kept = readPresets(host_);
    if (!findPreset(kept, name))
        return;
    const std::string folder = host_.presetFolder(presetSlug(name)).string();
    ask(QStringLiteral("deletePreset"),
        "Delete the preset " + name + " of " + gameRow(game_).name +
            "? Its saved games and settings stay in " + folder +
            ". Press OK to delete it, or Cancel to keep it.",
        [this, name] {
            deletePreset(name, host_);
            platform::removeMenuEntry(menuEntryId(name));
            // Another preset may be in force when a typed name is deleted, and it stays so. This
            // has to come before load, which would otherwise put the deleted name back in the box.
            if (state_.extrasOf(game_).Preset == name)
                state_.extrasOf(game_).Preset.clear();
            load();
            emit changed();
            if (forms_.onPresetsChanged)
                forms_.onPresetsChanged();
        });
}

void PresetRows::writeEntry(const Preset& preset) const {
    platform::MenuEntry entry;
    entry.id = menuEntryId(preset.name);
    entry.name = std::string(gameRow(preset.game).name) + ": " + preset.name;
    entry.comment = "Plays " + std::string(gameRow(preset.game).name) + " with the preset " +
                    preset.name + " of Bolt Rig";
    entry.icon = "org.boltrig.BoltRig";
    // The entry holds only the preset's name, so the menu starts whatever is kept under it at that
    // time.
    entry.command = {platform::programForMenus(), "--play", preset.name};
    platform::writeMenuEntry(entry);
}

// Works from the preset as kept, not from the launch on screen: changes not yet saved do not
// count. Pressed again, it writes the entry anew under the same id.
void PresetRows::addToMenu() {
    const std::string name = preset_->currentText().toStdString();
    const std::vector<Preset> kept = readPresets(host_);
    const Preset* preset = findPreset(kept, name);
    if (!preset)
        return;
    writeEntry(*preset);
    QMessageBox* box = platform::messageBox(
        QMessageBox::Information,
        "Your desktop's application menu now has \"" + std::string(gameRow(preset->game).name) +
            ": " + name + "\", which plays the preset in one click. Its entry is " +
            platform::menuEntryPlace(menuEntryId(name)).string() +
            "; Delete Preset removes it with the preset.",
        QMessageBox::Ok, dialog_);
    box->setObjectName(QStringLiteral("presetInMenu"));
    box->open();
}
