/*
 * Builds the dialog shown when a game can't be opened, with fixed advice, a generated line about
 * engines and a button leading to Setup. The engine line and its button start hidden;
 * offerEngine() fills and reveals them on a notice already built. Both buttons emit a signal for
 * the owner to act on and then unload the form, while a left click elsewhere or Escape unloads it
 * with no signal.
 */
#include "app/NotFoundNotice.h"

#include "plan/EngineTable.h"
#include "platform/widgets/Look.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char* const NotFoundNotice::Text =
    "You need to go to Setup, and tell Bolt Rig where your games are located.  Setup is under "
    "Info on the main menu bar.";

QString NotFoundNotice::findText() {
    return QStringLiteral("Setup's \"Find Engines\" button finds the engines this system has (%1) "
                          "for each game.")
        .arg(QString::fromStdString(enginesThat(nullptr)));
}

namespace {

// A line of the notice: its text, which a click goes through to the notice.
QLabel* noticeLine(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // A fixed width settles where the text wraps, so the label's height follows from its text
    // alone.
    label->setFixedWidth(420);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

NotFoundNotice::NotFoundNotice(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("mnuCritter"));
    setWindowTitle(QStringLiteral("Executive Program Not Found"));

    label_ = noticeLine(QString::fromUtf8(Text), QStringLiteral("Label1"), this);
    label_->setFont(platform::captionFont(12));
    platform::paintDarkRed(label_);
    findLabel_ = noticeLine(findText(), QStringLiteral("Label2"), this);
    engineLabel_ = noticeLine(QString(), QStringLiteral("lblEngineFound"), this);
    engineLabel_->hide();
    useEngine_ = platform::captionButton(QString(), QStringLiteral("cmdUseEngine"), this);
    useEngine_->hide();
    setup_ = platform::captionButton(QStringLiteral("&Setup..."), QStringLiteral("cmdSetup"), this);
    // The visible caption carries the & that marks its Alt key; the accessible name is given
    // without it.
    setup_->setAccessibleName(QStringLiteral("Setup..."));
    setAccessibleName(windowTitle());
    setAccessibleDescription(label_->text() + QLatin1Char(' ') + findLabel_->text());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(useEngine_);
    buttons->addWidget(setup_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(label_);
    layout->addWidget(findLabel_);
    layout->addWidget(engineLabel_);
    layout->addLayout(buttons);
    setTabOrder(setup_, useEngine_);
    // Enter presses the focused button: Setup, until the player moves on.
    setup_->setFocus();

    // The signal goes out before unload(), so a directly connected slot runs while the notice is
    // still loaded.
    connect(setup_, &QPushButton::clicked, this, [this] {
        emit setupAsked();
        unload();
    });
    connect(useEngine_, &QPushButton::clicked, this, [this] {
        emit engineAsked();
        unload();
    });
    fixSize();
}

// Replaces the label and button texts but appends the line to the accessible description, so that
// keeps the advice set by the constructor. An engineName of "Foo" gives the caption "&Use Foo".
void NotFoundNotice::offerEngine(const QString& line, const QString& engineName) {
    engineLabel_->setText(line);
    engineLabel_->show();
    useEngine_->setText(QStringLiteral("&Use %1").arg(engineName));
    useEngine_->setAccessibleName(QStringLiteral("Use %1").arg(engineName));
    useEngine_->show();
    // The quicker way is the one Enter takes.
    setTabOrder(useEngine_, setup_);
    useEngine_->setFocus();
    useEngine_->setDefault(true);
    setAccessibleDescription(accessibleDescription() + QLatin1Char(' ') + line);
    // Sized again, since the constructor fixed the size while the line and button were hidden and
    // took no room.
    fixSize();
}

// Clicks on the text lines arrive here too, as those labels let the mouse through.
void NotFoundNotice::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        unload();
}

void NotFoundNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        unload();
        return;
    }
    platform::Form::keyPressEvent(event);
}
