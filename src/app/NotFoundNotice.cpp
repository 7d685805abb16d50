/*
 * Builds a small window of two centred paragraphs and puts it away on a left click or one of four
 * keys. The constructor does all the setup once; after that only the two event handlers act, and
 * both finish in unload().
 */
#include "app/NotFoundNotice.h"

#include "platform/widgets/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

const char* const NotFoundNotice::Text =
    "You need to go to Setup, and tell Bolt Rig where your games are located.  Setup is under "
    "Info on the main menu bar.";

const char* const NotFoundNotice::FindText =
    "Setup's \"Find Engines\" button finds the engines this system has (Chocolate Doom, Crispy "
    "Doom, Woof!, DSDA-Doom) for each game.";

NotFoundNotice::NotFoundNotice(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("mnuCritter"));
    setWindowTitle(QStringLiteral("Executive Program Not Found"));

    label_ = new QLabel(QString::fromUtf8(Text), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setFont(platform::captionFont(12));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // Word wrap needs a settled width: at 420 pixels the label's height follows from its text, so
    // a longer text makes the notice taller, not wider.
    label_->setFixedWidth(420);
    // Clicks on the text reach the notice itself.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::paintDarkRed(label_);
    findLabel_ = new QLabel(QString::fromUtf8(FindText), this);
    findLabel_->setObjectName(QStringLiteral("Label2"));
    findLabel_->setWordWrap(true);
    findLabel_->setAlignment(Qt::AlignCenter);
    findLabel_->setFixedWidth(420);
    findLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(windowTitle());
    // Joins both paragraphs, so that a screen reader can give the whole message for the notice
    // itself.
    setAccessibleDescription(label_->text() + QLatin1Char(' ') + findLabel_->text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(label_);
    layout->addWidget(findLabel_);
    fixSize();
}

void NotFoundNotice::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on the release of the left button; other buttons do nothing.
    if (event->button() == Qt::LeftButton)
        unload();
}

void NotFoundNotice::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        unload();
        return;
    default:
        // Keys not listed above keep the base form's handling.
        platform::Form::keyPressEvent(event);
    }
}
