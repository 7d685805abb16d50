/*
 * Routes the frame's close button and Esc to one hook, frameClosed(), which by default becomes a
 * hide followed by a deferred delete. The unloaded_ flag is set before anything else and is not
 * cleared, so neither path calls the hook again once unloading has begun.
 */
#include "platform/widgets/Form.h"

#include "platform/desktop/WindowFrame.h"
#include "platform/widgets/TitleBar.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

namespace platform {

Form::Form(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
    titleBar_ = frameWindow(this);
}

void Form::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    hide();
    deleteLater();
}

void Form::fixSize() {
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    setFixedSize(sizeHint());
}

void Form::setVisible(bool visible) {
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        if (titleBar_)
            titleBar_->fitWindow();
        askForTitleAndCloseOnly(this);
    }
    QDialog::setVisible(visible);
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    // QDialog's own closeEvent is not called, as it would go through reject() and reach
    // frameClosed() a second time. Closing a hidden form is accepted without calling the hook.
    if (!unloaded_ && isVisible())
        frameClosed();
}

void Form::reject() {
    if (!unloaded_)
        frameClosed();
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // The focus widget is always one of this dialog's own.
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    // A held key sends repeats; only its first press clicks.
    if (button && button->isEnabled() && !event->isAutoRepeat())
        button->click();
}

} // namespace platform
