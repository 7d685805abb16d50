// The launch dialog's "Launch !!!": what it asks before a launch (a demo
// whose files differ, a demo recorded over, text that is no entry, an
// empty Game Type, the waiting player's message), and the launch carried
// out, or played at once from a preset.

#include "launch/LaunchDialog.h"

#include "kept/DemoRecords.h"
#include "kept/ExtrasFile.h"
#include "kept/PlayRecord.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "launch/OptionBox.h"
#include "plan/LaunchPlanner.h"
#include "plan/OptionTables.h"
#include "plan/SavesAndDemos.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/LaunchPlan.h"
#include "platform/WorkProgress.h"
#include "platform/engines/EngineWatch.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/WorkDialog.h"
#include "state/GameTable.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// Adds a session of game to the play record; what keeps it from being
// kept, or a record that was damaged and moved aside, is told over home.
void recordSession(const platform::Host& host, const PlaySession& session, QWidget* home) {
    const std::string game = gameRow(session.game).name;
    try {
        std::filesystem::path moved;
        addSession(host, session, &moved);
        if (!moved.empty())
            platform::showFailure(
                home, "The play record was damaged: Bolt Rig moved it to " + moved.string() +
                          " and began a new one with this session of " + game + ".");
    } catch (const platform::Failure& failure) {
        platform::showFailure(home, "This session of " + game +
                                        " is not in the play record: " + failure.what());
    }
}

} // namespace

std::pair<LaunchChoices, AppState> LaunchDialog::played() const {
    std::pair<LaunchChoices, AppState> played{choices(), state_};
    if (demoFiles_) {
        played.second.WadArg = demoFiles_->first;
        played.first.extras.Files = demoFiles_->second;
    }
    return played;
}

void LaunchDialog::readFiles(const std::string& what,
                             const std::function<void(platform::WorkProgress&)>& work) {
    platform::runWork(platform::workInDialog(this), what, work);
}

void LaunchDialog::play() {
    // Whatever asks or refuses is said over the dialog, shown for it.
    auto shownToLaunch = [this] {
        forms_.launch(game_).show();
        launch();
    };
    if (gameType_->currentText().isEmpty())
        return shownToLaunch();
    platform::LaunchPlan plan;
    try {
        plan = planLaunch(game_, choices(), state_, host_);
    } catch (const platform::Failure&) {
        return shownToLaunch();
    }
    if (!plan.waitingMessage.empty() || !plan.cautions.empty() ||
        !unlistedTextNotes(game_, choices()).empty())
        return shownToLaunch();
    carryOut(plan);
}

void LaunchDialog::launch() {
    // An empty Game Type is a normal game, as the box says while empty.
    if (gameType_->currentText().isEmpty())
        showInOptionBox(gameType_, QStringLiteral("Normal"));
    const auto [chosen, state] = played();
    platform::LaunchPlan plan;
    // The files a demo is recorded with, or was, are read off the GUI thread.
    auto hashes = std::make_shared<FileHashes>();
    std::optional<DemoRecord> recorded, now;
    try {
        plan = planLaunch(game_, chosen, state, host_);
        // A recording keeps, beside the demo, what it is recorded with.
        if (chosen.extras.Demo == DemoUse::Record && plan.demoRecord)
            readFiles("Reading the files the demo is recorded with",
                      [&](platform::WorkProgress& progress) {
                          hashes->tell(&progress);
                          if (const auto record =
                                  recordOfLaunch(game_, chosen, plan, state, host_, hashes.get()))
                              plan.demoRecord->content =
                                  demoRecordText(*record, chosen.extras.DemoName);
                      });
        if (playsDemoBack(chosen) && !demoChecked_)
            recorded = recordBeside(plan.demoPlayed, host_);
        if (recorded)
            readFiles("Reading the files the demo was recorded with",
                      [&](platform::WorkProgress& progress) {
                          hashes->tell(&progress);
                          now = recordOfLaunch(game_, chosen, plan, state, host_, hashes.get());
                      });
    } catch (const platform::Failure& failure) {
        // Nothing is written or started; the dialog stays, with its choices.
        platform::showFailure(this, failure.what());
        return;
    }
    hashes->tell(nullptr);
    // A demo played back with other files than it was recorded with (or
    // another engine) is said first.
    if (recorded && now)
        if (const auto differ = demoDifferences(*recorded, *now); !differ.empty()) {
            askAboutDemo(*recorded, differ, hashes);
            return;
        }
    // A recording over a demo that is there asks first.
    const auto recordedOver =
        chosen.extras.Demo == DemoUse::Record && !recordOverAsked_
            ? host_.demoFile(demoFolder(game_, state_, host_), chosen.extras.DemoName)
            : std::nullopt;
    if (recordedOver) {
        ask(QMessageBox::Question, QStringLiteral("recordOver"),
            "A demo " + chosen.extras.DemoName + " is there already, in " +
                recordedOver->parent_path().string() +
                ". Press OK to record over it, or Cancel to type another name in Extras.",
            QMessageBox::Cancel, [this] { launchAnswered(recordOverAsked_); });
        return;
    }
    // What the files need that the engine does not do is said first, and
    // the player may launch all the same.
    if (!plan.cautions.empty() && !cautionsAsked_) {
        std::string text;
        for (const std::string& caution : plan.cautions)
            text += caution + "\n";
        ask(QMessageBox::Warning, QStringLiteral("modNeeds"),
            text + "\nPress OK to launch all the same, or Cancel to start nothing and pick "
                   "another engine in Extras.",
            QMessageBox::Cancel, [this] { launchAnswered(cautionsAsked_); });
        return;
    }
    // Text typed into a box that is no entry of its list is not lost
    // without a word: the player hears what is used instead, and may stay.
    const std::vector<std::string> notes = unlistedTextNotes(game_, chosen);
    if (notes.empty()) {
        proceed(plan);
        return;
    }
    std::string text;
    for (const std::string& note : notes)
        text += note + "\n";
    ask(QMessageBox::Question, QStringLiteral("unlistedText"),
        text + "\nPress OK to launch with that, or Cancel to change the boxes.", QMessageBox::Ok,
        [this, plan] { proceed(plan); });
}

void LaunchDialog::askAboutDemo(const DemoRecord& recorded,
                                const std::vector<std::string>& differences,
                                std::shared_ptr<FileHashes> hashes) {
    std::string text =
        "The demo " + state_.extrasOf(game_).DemoName + " may not play back as it was recorded:\n";
    for (const std::string& line : differences)
        text += "\n" + line;
    text += "\n\n\"Use the Demo's Files\" plays it with the files it was recorded with, where "
            "they are here as they were, for this launch only: the Files in Extras and the "
            "browsed WAD stay as they are. \"Play Anyway\" plays it with the files and engine "
            "picked now. Cancel starts nothing: the dialog stays as it is.";
    QMessageBox* box = platform::messageBox(QMessageBox::Question, text, QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("demoDiffers"));
    QPushButton* use =
        box->addButton(QStringLiteral("Use the Demo's Files"), QMessageBox::AcceptRole);
    QPushButton* anyway = box->addButton(QStringLiteral("Play Anyway"), QMessageBox::AcceptRole);
    box->setDefaultButton(use);
    connect(box, &QMessageBox::buttonClicked, this,
            [this, use, anyway, recorded, hashes](QAbstractButton* clicked) {
                if (clicked == anyway) { // the files as they are
                    platform::guarded(this, [&] { launchAnswered(demoChecked_); });
                    return;
                }
                if (clicked != use)
                    return;
                platform::guarded(this, [&] {
                    readFiles("Reading the files the demo was recorded with",
                              [&](platform::WorkProgress& progress) {
                                  hashes->tell(&progress);
                                  demoFiles_ = recordedFilesThere(recorded, host_, hashes.get());
                              });
                    hashes->tell(nullptr);
                    launchAnswered(demoChecked_);
                    demoFiles_.reset();
                });
            });
    box->open();
}

void LaunchDialog::launchAnswered(bool& answered) {
    answered = true;
    launch();
    answered = false;
}

void LaunchDialog::ask(QMessageBox::Icon icon, const QString& name, const std::string& text,
                       QMessageBox::StandardButton byDefault, std::function<void()> onOk) {
    QMessageBox* box =
        platform::messageBox(icon, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    box->setObjectName(name);
    box->setDefaultButton(byDefault);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    connect(box, &QMessageBox::buttonClicked, this,
            [ok, onOk = std::move(onOk)](QAbstractButton* clicked) {
                if (clicked == ok)
                    onOk();
            });
    box->open();
}

void LaunchDialog::proceed(const platform::LaunchPlan& plan) {
    if (plan.waitingMessage.empty())
        carryOut(plan);
    else
        askToStartFirst(plan);
}

void LaunchDialog::carryOut(const platform::LaunchPlan& plan) {
    // Told after the dialog has gone, with what the player needs to know.
    const std::string game = table_.name;
    const std::string program = plan.program.string();
    const int port = host_.meetingPort();
    QPointer<QWidget> home = forms_.home();
    auto stoppedAtOnce = [game, program, port, home](const platform::EarlyStop& stop) {
        std::string text;
        if (!stop.failureLine.empty()) {
            // The engine waits in an error window of its own.
            text = game + " cannot host the network game: " + program + " printed \"" +
                   stop.failureLine + "\". Another program on this computer holds port " +
                   std::to_string(port) +
                   " already (a game that waits, perhaps): end it and launch again. " + program +
                   " waits in an error window of its own; close it.";
        } else {
            text = game + " stopped at once: " + program +
                   (stop.crashSignal ? " crashed (signal " + std::to_string(stop.crashSignal) + ")"
                                     : " ended with status " + std::to_string(stop.status)) +
                   " within its first seconds.";
            text += stop.lastLines.empty() ? std::string(" It printed nothing.")
                                           : " What it printed last:\n\n" + stop.lastLines;
        }
        text += "\n\nOpen " + game +
                "'s launch dialog to try other settings or files, or run Setup (under Info) to "
                "pick another engine.";
        platform::showFailure(home, text);
    };
    // What the engine played is recorded when it ends: a demo played back
    // is no play of the player's.
    std::function<void(const platform::EngineEnd&)> ended;
    if (plan.start != platform::LaunchPlan::Start::Nothing && !playsDemoBack(choices())) {
        // A DOS game is known by its program, not DOSBox's.
        const std::string program = plan.start == platform::LaunchPlan::Start::DosBox
                                        ? plan.commandLine.substr(0, plan.commandLine.find(' '))
                                        : plan.program.string();
        PlaySession session = sessionOfLaunch(game_, choices(), state_, host_, presetFilled_,
                                              program.substr(program.find_last_of("/\\") + 1));
        const platform::Host* host = &host_;
        ended = [session, host, home, writing = plan.statsWriting,
                 file = plan.statsFile](const platform::EngineEnd& end) mutable {
            endSession(session, end, writing, file);
            recordSession(*host, session, home);
        };
    }
    try {
        host_.carryOut(plan, stoppedAtOnce, ended);
    } catch (const platform::Failure& failure) {
        // A launch played straight away shows its dialog to say why not.
        forms_.launch(game_).show();
        platform::showFailure(this, failure.what());
        return;
    }
    if (plan.start == platform::LaunchPlan::Start::Nothing) {
        // The file is written, as always; but closing here would look like
        // a start and throw the choices away.
        platform::showFailure(this, "Nothing was started: pick a Game Type (Normal, Modem or "
                                    "Serial Link), then press \"" +
                                        std::string(table_.launchCaption) + "\" again.");
        gameType_->setFocus();
        return;
    }
    keepLaunch();
    // A saved game or a demo is for this launch only: nothing is loaded or
    // recorded by surprise next time.
    GameExtras& extras = state_.extrasOf(game_);
    extras.SavedGame = -1;
    extras.Demo = DemoUse::None;
    leave();
}

void LaunchDialog::askToStartFirst(const platform::LaunchPlan& plan) {
    // Cancel leaves the dialog as it was, for another try.
    ask(QMessageBox::Information, QStringLiteral("waitingMessage"), plan.waitingMessage,
        QMessageBox::Ok, [this, plan] { carryOut(plan); });
}
