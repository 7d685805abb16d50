#include "setup/SetupDialog.h"

#include "plan/EngineTable.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/desktop/WindowFrame.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "setup/EngineFinder.h"
#include "setup/LocateDialog.h"
#include "setup/SetupForms.h"
#include "state/GameTable.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

const char* const SetupDialog::WriteCaption = "Write information to disk and Exit Bolt Rig.";

SetupDialog::SetupDialog(SetupForms& forms, const AppState& current, const platform::Host& host)
    : forms_(forms), current_(current), host_(host) {
    setObjectName(QStringLiteral("mnuLocate"));
    setWindowTitle(QStringLiteral("Bolt Rig Setup"));

    auto* title = platform::titleLabel(QStringLiteral("Setup"), 18, this);
    auto* instruction = new QLabel(
        QStringLiteral("Please find the location of your game executive files in the boxes below."),
        this);
    instruction->setObjectName(QStringLiteral("Label2"));
    instruction->setFont(platform::captionFont(9.75));
    instruction->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 14, 18, 18);
    grid->setVerticalSpacing(10);
    grid->setHorizontalSpacing(14);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(instruction, 1, 0, 1, 2);
    grid->addWidget(line, 2, 0, 1, 2);

    for (const GameId game : AllGames) {
        const GameRow& b = gameRow(game);
        auto* button = platform::captionButton(QString::fromLatin1(b.setupCaption),
                                               QString::fromLatin1(b.setupButtonName), this);
        button->setMinimumHeight(34);
        auto* location = new QLabel(this);
        location->setObjectName(QStringLiteral("lblLocation%1").arg(indexOf(game) + 1));
        location->setWordWrap(true);
        location->setTextInteractionFlags(Qt::TextSelectableByMouse);
        location->setAccessibleName(QStringLiteral("%1 location").arg(b.name));
        locationLabels_[indexOf(game)] = location;
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        cell->addWidget(button);
        cell->addWidget(location);
        cell->addStretch(1);
        grid->addLayout(cell, b.setupRow, b.setupColumn);
        connect(button, &QPushButton::clicked, this, [this, game] {
            platform::guarded(this, [&] {
                forms_.locations()[indexOf(game)].Located = true;
                platform::placeOver(&forms_.locate(game).load(), this);
                forms_.locate(game).show();
            });
        });
    }
    auto* findButton = platform::captionButton(QStringLiteral("&Find Engines"),
                                               QStringLiteral("cmdFindEngines"), this);
    findButton->setAccessibleName(QStringLiteral("Find Engines"));
    findButton->setMinimumHeight(34);
    grid->addWidget(findButton, 5, 0, 1, 2);
    connect(findButton, &QPushButton::clicked, this, &SetupDialog::findEngines);
    auto* writeButton = platform::captionButton(QString::fromLatin1(WriteCaption),
                                                QStringLiteral("Command7"), this);
    writeButton->setMinimumHeight(34);
    grid->addWidget(writeButton, 6, 0, 1, 2);
    connect(writeButton, &QPushButton::clicked, this, &SetupDialog::write);
    instruction->setMinimumWidth(writeButton->sizeHint().width());
    fixSize();
}

void SetupDialog::load() {
    // Every game starts afresh, and its locate dialog, which was only
    // hidden, shows no pick: what it shows is what would be written.
    for (GameId game : AllGames)
        forms_.locate(game).load().forgetPick();
    for (GameLocation& location : forms_.locations())
        location = GameLocation{" ", " ", false, false};
    showLocations();
}

namespace {

// What a native program is taken for, said beside its place: the engine
// family its name tells (" (taken for Crispy Doom)"), so that a program
// the table does not know is seen to be played as a vanilla engine, or as
// the family picked for it in Extras (playedAs).
QString takenFor(const std::string& dosPath, const std::string& playedAs,
                 const platform::Host& host) {
    if (dosPath.find_first_not_of(' ') == std::string::npos)
        return {};
    try {
        const platform::ProgramFacts program = host.program(dosPath);
        if (program.is(platform::ProgramKind::Native))
            return QStringLiteral(" (taken for %1)")
                .arg(QLatin1String(engineFamily(program, playedAs).name));
    } catch (const platform::Failure&) {
        // A place no drive reaches: nothing to say of it.
    }
    return {};
}

} // namespace

void SetupDialog::showLocations() {
    for (const GameId game : AllGames) {
        const GameLocation& location = forms_.locations()[indexOf(game)];
        QString text;
        if (location.Located && location.ExePath.find_first_not_of(' ') != std::string::npos) {
            text = QStringLiteral("%1: %2").arg(location.Found ? QStringLiteral("Found")
                                                               : QStringLiteral("Picked"),
                                                QString::fromStdString(location.ExePath)) +
                   takenFor(location.ExePath, current_.extrasOf(game).PlayedAs, host_);
        } else {
            // What the program was started with, as the location file has it.
            std::string now = current_[game].ExePath;
            if (now.size() >= DirectCommandSuffix.size() &&
                now.compare(now.size() - DirectCommandSuffix.size(), DirectCommandSuffix.size(),
                            DirectCommandSuffix) == 0)
                now.erase(now.size() - DirectCommandSuffix.size());
            const std::string written(defaultExePath(game));
            if (now.find_first_not_of(' ') == std::string::npos)
                text = QStringLiteral("Not located; written as %1 unless picked")
                           .arg(QString::fromStdString(written));
            else if (now == written)
                text = QStringLiteral("Now: %1").arg(QString::fromStdString(now)) +
                       takenFor(now, current_.extrasOf(game).PlayedAs, host_);
            else
                text = QStringLiteral("Now: %1%2; written as %3 unless picked")
                           .arg(QString::fromStdString(now),
                                takenFor(now, current_.extrasOf(game).PlayedAs, host_),
                                QString::fromStdString(written));
        }
        locationLabels_[indexOf(game)]->setText(text);
    }
}

void SetupDialog::findEngines() {
    platform::guarded(this, [this] {
        const std::string message = ::findEngines(forms_.locations(), host_);
        showLocations();
        QMessageBox* box =
            platform::messageBox(QMessageBox::Information, message, QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("foundEngines"));
        box->open();
    });
}

void SetupDialog::write() {
    try {
        WriteLocationFile(forms_.locations(), host_);
    } catch (const platform::Failure& failure) {
        platform::showFailure(this,
                              std::string(failure.what()) + " The old location file is unchanged.");
        return;
    }
    emit locationsWritten();
}

void SetupDialog::frameClosed() {
    for (GameId game : AllGames)
        forms_.locate(game).hide();
    unload();
}
