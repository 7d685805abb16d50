// The launch dialog filled from what was kept: a preset, and the game's
// last launch; and each launch kept for "Last Launch".

#include "launch/LaunchDialog.h"

#include "kept/ExtrasFile.h"
#include "kept/LastLaunch.h"
#include "kept/Presets.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "mods/ExtraFiles.h"
#include "plan/OptionRows.h"
#include "plan/SavedGames.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/FailureMessage.h"
#include "state/GameTable.h"

#include <QComboBox>
#include <QMessageBox>

// Works in a fixed order: the Extras go into state_ first, then the boxes and the WAD, and only
// then is anything shown that reads them. Failures are gathered on the way and told at the end, so
// neither an unwritten Extras file nor a gone WAD leaves the dialog half filled.
void LaunchDialog::fillFromPreset(const Preset& preset, bool told) {
    state_.extrasOf(game_) = extrasOfPreset(preset);
    presetFilled_ = preset.name;
    // Holds the message of a failed write until the filling is done. state_ already has the
    // preset's Extras by then, so they stay in force in memory although the file lacks them.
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
    // Cleared before the preset's WAD is looked at, so that a preset with no WAD, or with one that
    // is gone, does not leave the WAD browsed earlier in place.
    state_.WadArg.clear();
    const bool wadGone =
        !preset.wad.empty() && (!fitsInResponseFile(preset.wad) || !host_.isFile(preset.wad));
    if (!preset.wad.empty() && !wadGone) {
        state_.WadArg = preset.wad;
    }
    showExtrasInForce();
    // An Extras dialog that exists is loaded again even while hidden, because state_ changed
    // beneath it; its launch rows are refreshed only when it is on the screen.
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

// Takes the texts as the boxes show them, in the same index order in which fillFromPreset puts
// them back. Nothing is written to disk here.
Preset LaunchDialog::presetNamed(const std::string& name) const {
    Preset preset;
    preset.name = name;
    preset.game = game_;
    for (size_t i = 0; i < OptionRowCount; ++i)
        preset.boxes[i] = boxes_[i]->currentText().toStdString();
    preset.wad = state_.WadArg;
    preset.extras = state_.extrasOf(game_);
    return preset;
}

// Fills gaps only, where fillFromPreset overwrites. Throws platform::Failure when the kept WAD is
// gone, so the caller has to show that message.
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
        // Returns at once, without waiting for the answer.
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
    // A negative SavedGame means none is picked. Slots are compared as text, so a kept "3" picks
    // slot 3 if that save still exists, while "03" or an empty text matches nothing and leaves
    // none picked.
    if (extras.SavedGame < 0)
        for (const SavedGameEntry& save : savedGames(game_, state_, host_))
            if (last->savedGame == std::to_string(save.slot))
                extras.SavedGame = save.slot;
    // The cast from index to DemoUse needs DemoUseWords to be in the enum's order, as keepLaunch
    // does when it writes the word. A name that demoNameProblem objects to leaves the demo at
    // None.
    if (extras.Demo == DemoUse::None)
        for (size_t use = 1; use < DemoUseWords.size(); ++use)
            if (last->demo == DemoUseWords[use] && demoNameProblem(last->demoName).empty()) {
                extras.Demo = DemoUse(use);
                extras.DemoName = last->demoName;
            }
    // Worked out before WadArg is set below. With a WAD already browsed it is false, as the kept
    // one would not be used anyway.
    const bool wadGone = state_.WadArg.empty() && !last->wad.empty() &&
                         (!fitsInResponseFile(last->wad) || !host_.isFile(last->wad));
    if (state_.WadArg.empty() && !last->wad.empty() && !wadGone) {
        state_.WadArg = last->wad;
    }
    showExtrasInForce();
    if (ExtrasDialog* open = forms_.extras(game_).get(); open && open->isVisible())
        open->showLaunchRows();
    // Thrown last, when the boxes, the Extras and the text under the button are already up to
    // date.
    if (wadGone)
        throw platform::Failure("The WAD of " + std::string(table_.name) + "'s last launch, " +
                                platform::Failure::printable(last->wad) +
                                ", is not there any more. The boxes are filled; browse for "
                                "a WAD with \"Browse...\" if you want one.");
}

// A failed write ends here and does not reach the caller, since the launch itself succeeded.
void LaunchDialog::keepLaunch() {
    const LaunchChoices now = choices();
    // Slot 0 is a real saved game and is kept as "0"; -1 becomes an empty text, which
    // fillFromLastLaunch matches to no slot.
    const LastLaunch launch{boxTexts(now), state_.WadArg,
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
