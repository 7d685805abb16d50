#include "platform/widgets/Form.h"

#include "platform/desktop/WindowFrame.h"
#include "platform/widgets/TitleBar.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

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
    const QSize wanted = sizeHint();
    // Never larger than the screen's free area, its frame and title bar
    // counted: a form that would be is as large as that, and what scrolls in
    // it (pages that do) scrolls.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (on) {
        const QSize room = on->availableGeometry().size() - QSize(8, 40);
        if (wanted.width() > room.width() || wanted.height() > room.height()) {
            if (layout())
                layout()->setSizeConstraint(QLayout::SetNoConstraint);
            setMinimumSize(0, 0);
            setFixedSize(wanted.boundedTo(room));
            return;
        }
    }
    setFixedSize(wanted);
}

void Form::setVisible(bool visible) {
    // Once, before the window is first mapped (it may have been made
    // already, to be given the window it belongs to).
    if (visible && !framed_) {
        framed_ = true;
        if (titleBar_)
            titleBar_->fitWindow();
        askForTitleAndCloseOnly(this);
    }
    // A window that belongs to another gives the keyboard back to it as it
    // goes, as the player expects of a dialog.
    QWindow* owner = !visible && windowHandle() ? windowHandle()->transientParent() : nullptr;
    const bool hadFocus = owner && QGuiApplication::focusWindow() == windowHandle();
    QDialog::setVisible(visible);
    if (hadFocus && owner->isVisible())
        owner->requestActivate();
}

void Form::showEvent(QShowEvent* event) {
    // Over its owner, at the size it is shown at: after what a dialog fills
    // in as it is shown, before the window is mapped.
    if (!event->spontaneous())
        centreOnOwner(this);
    QDialog::showEvent(event);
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
    if (!button)
        button = enterButton_;
    if (button && button->isEnabled() && button->isVisible() && !event->isAutoRepeat())
        button->click();
}

void Form::setEnterButton(QPushButton* button) {
    enterButton_ = button;
    button->setDefault(true);
}

} // namespace platform
