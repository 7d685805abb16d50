#include "app/NotFoundNotice.h"

#include "platform/widgets/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

const char* const NotFoundNotice::Text =
    "You need to go to Setup, and tell Bolt Rig where your games are located.  Setup is under "
    "Info on the main menu bar.";

NotFoundNotice::NotFoundNotice(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("mnuCritter"));
    setWindowTitle(QStringLiteral("Executive Program Not Found"));

    label_ = new QLabel(QString::fromUtf8(Text), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setFont(platform::captionFont(12));
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFixedWidth(420);
    // Clicks on the text reach the notice itself.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::paintDarkRed(label_);
    setAccessibleName(windowTitle());
    setAccessibleDescription(label_->text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(label_);
    fixSize();
}

void NotFoundNotice::mouseReleaseEvent(QMouseEvent* event) {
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
        platform::Form::keyPressEvent(event);
    }
}
