/*
 * A non-modal, fixed-size dialog base: unload() hides it, emits unloadRequested and leaves
 * deletion to the event loop, while closing the frame or rejecting the dialog goes to
 * frameClosed().
 */
#include "platform/Form.h"

#include <QCloseEvent>
#include <QLayout>

namespace platform {

Form::Form(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(false);
}

void Form::unload() {
    if (unloaded_)
        return;
    // Set before hiding, so that a nested call cannot unload twice.
    unloaded_ = true;
    hide();
    emit unloadRequested();
    deleteLater();
}

void Form::fixSize() {
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    setFixedSize(sizeHint());
}

void Form::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!unloaded_ && isVisible())
        frameClosed();
}

void Form::reject() {
    if (!unloaded_)
        frameClosed();
}

} // namespace platform
