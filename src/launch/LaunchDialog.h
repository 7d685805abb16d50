#pragma once

#include "plan/LaunchChoices.h"
#include "plan/NetworkChoices.h"
#include "plan/OptionRows.h"
#include "platform/widgets/Form.h"
#include "state/AppState.h"

#include <QElapsedTimer>
#include <QMessageBox>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QTimer;
class QPushButton;
class LaunchForms;
struct GameRow;
struct Preset;
struct DemoRecord;
class FileHashes;

namespace platform {
class Host;
class WorkProgress;
class FittedLabel;
struct LaunchPlan;
} // namespace platform

// A game's launch dialog: six lists of options, a WAD browser button and
// the launch button, which writes the game's response file and starts it.
class LaunchDialog : public platform::Form {
    Q_OBJECT
public:
    LaunchDialog(GameId game, AppState& state, platform::Host& host, LaunchForms& forms);
    ~LaunchDialog() override;

    GameId game() const { return game_; }

    // Empties the WAD choice, creates the response file and fills the lists.
    void load() override;

    LaunchChoices choices() const;

    // Whose rules a network game of the Game Type now picked plays by.
    NetworkSide networkSide() const;

    // Fills every box, the WAD and the game's Extras from a preset, which is
    // then in force; the saved game and the demo go back to None. Files
    // that have gone are named once, unless told already (told).
    void fillFromPreset(const Preset& preset, bool told = false);
    // The preset of that name that this dialog and its Extras now make.
    Preset presetNamed(const std::string& name) const;
    // Launches as Launch does, without showing the dialog unless something
    // must be told or asked first: then the dialog is shown, filled, with it.
    void play();

    // Shows under "Extras..." what the launch does beyond the seven rows:
    // the browsed WAD, the files of Extras and the rules of its play.
    void showExtrasInForce();

signals:
    // The player left the dialog: Go Back, the frame's close, or a launch.
    void left();

protected:
    // Closing through the frame (or Esc) is "Go Back".
    void frameClosed() override { goBack(); }
    // Tells how the Game Type box's entry was picked (see gameTypePicked).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // WADs, patches and archives dropped on the dialog join its Files.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The constructor's parts: the boxes, buttons and labels, named; the
    // rows and the right-hand column, in tab order; what each control does.
    void makeControls();
    void layOut();
    void connectControls();
    // An entry picked in the Game Type box. Picked from its open list, it
    // opens its connection dialog at once; stepped to with the arrow keys
    // or the wheel in the closed box, it waits for Return or for the
    // player to leave the box, so that stepping past Modem opens nothing.
    void gameTypePicked(int index);
    void openConnection();
    // Shows a connection dialog, modal to this dialog.
    template <class Dialog> void showConnection(platform::FormSlot<Dialog>& slot);
    void launch();
    // Goes on with a planned launch: the waiting message first when a
    // player waits, otherwise carried out at once.
    void proceed(const platform::LaunchPlan& plan);
    // Fills the six boxes, the WAD, and the saved game and demo of Extras
    // with what the game's previous launch used, or says that none is kept.
    void fillFromLastLaunch();
    // Keeps what this launch used for "Last Launch".
    void keepLaunch();
    // Lists the maps of the WADs loaded (the browsed WAD and files) in the
    // Warp box, or the game's own list while none is; the text stays. The
    // picture follows the same WADs.
    void showWarps(const std::vector<std::string>& files);
    // Puts in each empty box what its emptiness gives, for the WADs loaded.
    void showWhatEmptyGives();
    // The mod's title picture in Picture1 while a loaded WAD has one, the
    // game's own otherwise; its accessible name says whose it is.
    void showPicture(const std::vector<std::string>& files);
    // The picture of the map Warp names (or an empty Warp gives) beside it,
    // while that map is one a loaded WAD adds; its accessible name says
    // which. Drawn again only for another map.
    void showMapPicture();
    // Marks in Warp the maps the play record has finished of the mod the
    // browsed WAD and files make.
    void showPlayRecord(const std::vector<std::string>& files);
    // Names, in one message, the Files of Extras that have gone.
    void nameGoneFiles();
    // Refuses a located folder that does not exist, in the player's words.
    void checkFolder() const;
    // Writes the response file and starts the game as planned, then
    // unloads; a failure is shown and the dialog stays.
    void carryOut(const platform::LaunchPlan& plan);
    // Shows the waiting player what to tell the other one; OK carries the
    // plan out, Cancel leaves the dialog as it was.
    void askToStartFirst(const platform::LaunchPlan& plan);
    // Says what differs between a demo played back and what it was
    // recorded with; "Use the Demo's Files" loads those and launches.
    // The files are read again from hashes, which knows those read already.
    void askAboutDemo(const DemoRecord& recorded, const std::vector<std::string>& differences,
                      std::shared_ptr<FileHashes> hashes);
    // What this launch plays: the dialog's choices and the program state,
    // with the files a demo was recorded with in place of the browsed WAD
    // and the Files while "Use the Demo's Files" is carried out.
    std::pair<LaunchChoices, AppState> played() const;
    // Runs work that reads files off the GUI thread, with a progress dialog.
    void readFiles(const std::string& what,
                   const std::function<void(platform::WorkProgress&)>& work);
    // Launches again with a question answered: the flag that says so is
    // set for that launch only.
    void launchAnswered(bool& answered);
    // Asks with OK and Cancel over the dialog, without waiting; OK does onOk.
    void ask(QMessageBox::Icon icon, const QString& name, const std::string& text,
             QMessageBox::StandardButton byDefault, std::function<void()> onOk);
    void goBack();
    // Unloads the dialog, and hides the game's Extras with it.
    void leave();

    const GameId game_;
    const GameRow& table_;
    AppState& state_;
    platform::Host& host_;
    LaunchForms& forms_;

    // The option rows' boxes, in optionRows()'s order; Game Type's and
    // Warp's, which do more than hold a text, by name too.
    std::array<QComboBox*, OptionRowCount> boxes_{};
    QComboBox* gameType_;
    QComboBox* warp_;
    bool stepping_ = false;          // a step key or the wheel is being handled
    bool connectionPending_ = false; // stepped to Modem or Serial Link
    bool cautionsAsked_ = false;     // the player said to launch all the same
    bool recordOverAsked_ = false;   // the player said to record over a demo
    bool demoChecked_ = false;       // a demo's files were told and taken
    // The files a demo was recorded with (the browsed WAD, the Files), for
    // the launch that "Use the Demo's Files" carries out, and for it alone.
    std::optional<std::pair<std::string, std::vector<std::string>>> demoFiles_;
    // The preset the dialog was last filled from, for the play record;
    // empty when none since it was loaded.
    std::string presetFilled_;
    QPushButton* browse_;
    QPushButton* launch_;
    QPushButton* goBack_;
    QPushButton* extras_;
    QPushButton* lastLaunch_;
    platform::FittedLabel* extrasInForce_;
    // The Files whose mod's title was read last, and that title.
    std::vector<std::string> titledFiles_;
    QString modTitle_;
    QLabel* picture_;
    QLabel* mapPicture_;
    std::string mappedAs_; // the WAD and map drawn in mapPicture_
    QTimer* mapDue_;       // draws it once the dialog is on the screen
    QElapsedTimer mapWaited_;
    // The Warp box's entries for the WADs loaded, and those WADs.
    WarpList warps_;
    std::vector<std::string> warpWads_;
    bool warpsShown_ = false;
};
