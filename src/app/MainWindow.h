#pragma once

#include "app/NotFoundNotice.h"
#include "launch/LaunchForms.h"
#include "launch/LibraryDialog.h"
#include "manual/InstructionsDialog.h"
#include "platform/widgets/Form.h"
#include "setup/SetupForms.h"
#include "state/AppState.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWindow;

namespace platform {
class Failure;
class Host;
} // namespace platform

// Form1: the startup window. It is its menu bar; every function of the
// program is reached from the menu.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, platform::Host& host);
    ~MainWindow() override;

    // The load handler: reads the location file before the window is first
    // shown. Shows a message when the file could not be used.
    void load();

    // Program start once the window is shown: the load handler, then the
    // game the command line asked for, opened as its menu entry would,
    // with the files it named put in that game's Extras (see addFiles).
    void start(std::optional<GameId> game, const QByteArrayList& files = {});

    // Opens a preset as its Game menu entry does: its game's launch dialog,
    // filled from it; with play, launches it at once instead, and shows the
    // dialog only to tell or ask what must be. Files are added to its Files.
    // An unknown name is told. Returns whether the preset was found.
    bool openPreset(const std::string& name, bool play, const QByteArrayList& files = {});

    // Brings the window forward, back from minimized too, as a later start
    // of the program does.
    void bringForward();

    // What a later start asked for: the window brought forward, the game's
    // dialog (or the preset) opened as its menu entry would, and whichever is in front then
    // activated with the token the desktop gave that start. While another
    // game's launch dialog is open, that one comes forward with its choices
    // and says which game was asked for, which opens when it is left.
    void answer(std::optional<GameId> game, const QByteArray& token,
                const QByteArrayList& files = {}, const std::string& preset = {},
                bool play = false);

    // Puts WADs and patches, as host paths (the host's bytes), at the end of a game's Files in
    // Extras: the game given, else the one the first WAD's maps tell, else
    // the one the player picks when asked. A file that is none is refused
    // with one message, and nothing is added. Returns the game, if any.
    std::optional<GameId> addFiles(std::optional<GameId> game, const QByteArrayList& files);

    // Opens game g: shows its launch dialog, then changes into its
    // directory; on any failure shows the not-found notice instead.
    void openGame(GameId game);
    // Opens the library, and adds each folder to it (scanned in turn).
    void openLibrary(const std::vector<std::filesystem::path>& folders = {});
    platform::FormSlot<LibraryDialog>& library() { return library_; }

    // The dialogs the window opens. Only tests reach them from outside, to
    // find the dialog a key or a menu opened.
    platform::FormSlot<NotFoundNotice>& notFoundNotice() { return notFoundNotice_; }
    LaunchForms& launchForms() { return launchForms_; }
    SetupForms& setupForms() { return setupForms_; }
    platform::FormSlot<InstructionsDialog>& instructions() { return instructions_; }

protected:
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    // WADs, patches and archives dropped on the window: as on the command
    // line, their game is told from them (or asked), and its dialog opens.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    // Lists each game's presets in the Game menu after the game's entry.
    void showPresets();
    // Whether a window is this one, one of its dialogs, or a message of theirs.
    bool owns(const QWindow* window) const;
    // Says why a game's launch dialog could not be opened: the not-found
    // notice for a game not located, else the failure.
    void notOpened(GameId game, const platform::Failure& failure);
    // Offers on the notice an engine this system has for a game that is
    // not located, where the location file was read as it is.
    void offerEngine(NotFoundNotice& notice, GameId game);
    // Locates the offered engine for the games it plays that are not
    // located, and opens the game it was offered for.
    void useOfferedEngine();
    // Plays a mod of the library: its files become the game's Files, and
    // the game's launch dialog opens with them.
    void playFromLibrary(GameId game, const std::vector<std::filesystem::path>& files);
    // The window a message about the program's state goes in front of: an
    // open launch dialog, or this one.
    QWidget* frontWindow();
    // The launch dialog open for a game other than this one, if any.
    LaunchDialog* otherLaunchDialog(GameId game);

    AppState& state_;
    platform::Host& host_;
    platform::FormSlot<NotFoundNotice> notFoundNotice_;
    LaunchForms launchForms_;
    SetupForms setupForms_;
    platform::FormSlot<InstructionsDialog> instructions_;
    platform::FormSlot<LibraryDialog> library_;
    std::vector<QAction*> menuKeys_;  // the menu's entries that have a key
    std::vector<QMenu*> presetMenus_; // a game's presets, when the menu would not fit
    bool askingAgain_ = false;        // about files an earlier start put off
    // Why the location file could not be used at start, or empty.
    std::string locationProblem_;
    // The Game menu, its games' entries, and the presets' entries in it.
    QMenu* gameMenu_ = nullptr;
    std::array<QAction*, GameCount> gameEntries_{};
    std::vector<QAction*> presetEntries_;
    // The engine the notice offers, and the game it was offered for.
    std::string offeredEngine_;
    GameId offeredFor_ = GameId::Doom;
};

// Ends the program: closes every dialog (each closes its own files) and
// leaves the event loop.
void endProgram();
