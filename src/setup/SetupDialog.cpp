#include "setup/SetupDialog.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "setup/LocateDialog.h"
#include "setup/SetupForms.h"
#include "state/GameTable.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

const char* const SetupDialog::WriteCaption = "Write information to disk and Exit Bolt Rig.";

SetupDialog::SetupDialog(SetupForms& forms, const platform::Host& host)
    : forms_(forms), host_(host) {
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
        grid->addWidget(button, b.setupRow, b.setupColumn);
        connect(button, &QPushButton::clicked, this, [this, game] {
            platform::guarded(this, [&] {
                forms_.locations()[indexOf(game)].Located = true;
                forms_.locate(game).show();
            });
        });
    }
    auto* writeButton = platform::captionButton(QString::fromLatin1(WriteCaption),
                                                QStringLiteral("Command7"), this);
    writeButton->setMinimumHeight(34);
    grid->addWidget(writeButton, 5, 0, 1, 2);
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
        location = GameLocation{" ", " ", false};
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
