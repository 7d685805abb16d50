#pragma once

#include "plan/NetworkChoices.h"
#include "platform/Host.h"
#include "platform/widgets/Form.h"
#include "state/AppState.h"

#include <QStringList>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

class EngineRows;
class PresetRows;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class LaunchForms;
namespace platform {
class FittedLabel;
}

// What a launch can do beyond its seven rows, for one game: a mod's files
// in load order (the Files row), rows for saved games and demos, and how a
// network game is played (Network Game, Time Limit, Players) and, in
// Hexen, the player's class. What it holds is remembered for the game; "Go Back" and
// Escape keep it and close the dialog.
class QGridLayout;
class QTabWidget;

class ExtrasDialog : public platform::Form {
    Q_OBJECT
public:
    ExtrasDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms);

    // Fills the Files row from what the game has, each file that has gone
    // marked so.
    void load() override;

    QListWidget* files() const { return files_; }

    // The pages, in their order.
    enum Page { PlayPage, NetworkPage, EnginePage, PresetsPage };

    // Puts a file at the end of the list, unless it is there already (then
    // it is picked), and remembers the list; a zip archive puts the WADs and
    // patches it holds there, in its order.
    void addFile(const std::string& dosPath);
    // Puts host files dropped on the list at the row they were dropped on
    // (at the end: -1), in the order they came; one that is no WAD, patch
    // or archive of them is told, and none is added.
    void dropFiles(const std::vector<std::filesystem::path>& dropped, int at);

    // Enables the network rows as the launch dialog's Game Type and
    // connection have it, and says under them whose rules apply.
    void showNetworkSide();

    // Shows what the launch will start, as the dialogs now have it.
    void showCommand();

    // Shows the saved game and demo the next launch uses, as the program's
    // state has them.
    void showLaunchRows() {
        showSavedGames();
        showDemo();
    }

protected:
    // Drops on the Files list.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void frameClosed() override { hide(); }
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's parts: the rows of each page (what the launch
    // plays, the network game, what is started, presets), a page made of
    // rows; the tab order; what each control does.
    QGridLayout* layOutLaunchRows();
    QGridLayout* layOutNetworkRows();
    QGridLayout* layOutEngineRows();
    QGridLayout* layOutPresetRows();
    void addPage(const QString& title, QGridLayout* rows);
    void orderTabs();
    void connectControls();
    void showFiles(int current);
    // Pistol Start as the game has it, enabled for an engine that has one
    // (and while ticked, so that it can be unticked), its tooltip saying
    // which engines have it otherwise.
    void showPistolStart();
    // Text... is there for a Files entry whose mod has a text file.
    void showTextButton();
    // Opens the text of the current Files entry.
    void showModText();
    // What the play record has of the mod the Files make (with the WAD
    // browsed): "12 of 32 maps finished, last played ...", and its view.
    void showPlayRecord();
    void openPlayRecord();
    void move(int by);
    void remove();
    // Remembers the list and tells the launch dialog; a failure to write is
    // shown, and the list stays as the player made it. False when the file
    // would grow past what is read back: nothing was written.
    bool changed(int current);
    // Stores a row's pick, remembers it and tells the launch dialog.
    void picked();
    bool remember();
    // Shows the Demo row as the game has it and lists the demos found;
    // Demo Name takes a name only with a demo picked.
    void showDemo();
    // Puts the demos' names in Demo Name, its text as it is.
    void fillDemoNames(const QStringList& names);
    // Fills Demo Name with the names listed off the GUI thread, when they
    // are (or, with wait, once they are).
    void takeListedDemos(bool wait);
    // Lists the slots that hold a saved game of a DOS game, with the one
    // picked for the next launch; a native engine's saves are not listed.
    void showSavedGames();
    // Says under the Demo rows what the demo named holds (its header) and
    // what it was recorded with (its record).
    void showDemoInfo();
    // Puts DOS paths at a row of the list (the end: -1), each unless it is
    // there, and remembers the list.
    void insertFiles(const std::vector<std::string>& dosPaths, int at);

    const GameId game_;
    AppState& state_;
    platform::Host& host_;
    LaunchForms& forms_;

    QTabWidget* pages_;
    std::vector<QWidget*> tabOrder_; // every page's controls, in tab order
    QListWidget* files_;
    QPushButton* add_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* remove_;
    QPushButton* text_;
    QPushButton* goBack_;
    QComboBox* savedGame_;
    QComboBox* demo_;
    QComboBox* demoName_ = nullptr;
    std::function<QStringList()> listDemos_; // of a folder of thousands, to be looked at
    std::future<QStringList> demosListed_;   // being looked at
    QTimer* demosDue_;                       // asks whether they are
    platform::FittedLabel* demoInfo_;        // what the demo picked holds and needs
    QComboBox* netGame_;
    QComboBox* timeLimit_;
    QComboBox* players_;
    QComboBox* class_ = nullptr; // games with classes only
    QCheckBox* pistolStart_;
    platform::FittedLabel* playRecord_;
    QPushButton* record_;
    platform::FittedLabel* networkNote_;
    EngineRows* engineRows_;
    PresetRows* presetRows_;
};

// What the Extras dialog says under its network rows, for a side.
QString networkNoteText(NetworkSide side);

// The text a list shows for a file: its name (a member of an archive as
// "duskgate.zip: duskgate.wad"), and after it "(gone)" when it is no
// longer there, "(another user's)" or "(others can change it)" when a
// launch refuses to load it. Its DOS path is its tooltip and description.
QString extrasFileText(const std::string& shownName, platform::Host::ListedFile::State state);
