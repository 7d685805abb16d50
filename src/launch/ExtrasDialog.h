#pragma once

#include "app/AppState.h"
#include "platform/widgets/Form.h"

#include <string>

class QComboBox;
class QListWidget;
class QPushButton;
class LaunchForms;

namespace platform {
class Host;
}

// What a launch can do beyond its seven rows, for one game: a mod's files
// in load order (the Files row), and rows for saved games, demos and
// network games. What it holds is remembered for the game; "Go Back" and
// Escape keep it and close the dialog.
class ExtrasDialog : public platform::Form {
    Q_OBJECT
public:
    ExtrasDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms);

    // Fills the Files row from what the game has, each file that has gone
    // marked so.
    void load() override;

    QListWidget* files() const { return files_; }

    // Puts a file at the end of the list, unless it is there already (then
    // it is picked), and remembers the list.
    void addFile(const std::string& dosPath);

protected:
    void frameClosed() override { hide(); }

private:
    void showFiles(int current);
    void move(int by);
    void remove();
    // Remembers the list and tells the launch dialog; a failure to write is
    // shown, and the list stays as the player made it.
    void changed(int current);

    const GameId game_;
    AppState& state_;
    platform::Host& host_;
    LaunchForms& forms_;

    QListWidget* files_;
    QPushButton* add_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* remove_;
    QPushButton* goBack_;
};

// The text a list shows for a file: its DOS path, and "(gone)" after it
// when it is no longer there.
QString extrasFileText(const std::string& dosPath, bool gone);
