/*
 * Shows the program's message and prompt boxes, and wraps event handlers so that what they throw
 * ends in such a box.
 */
#include "platform/widgets/FailureMessage.h"

#include "platform/Failure.h"

#include "platform/desktop/WindowFrame.h"

#include <QInputDialog>
#include <QMessageBox>

namespace platform {

// The box deletes itself on closing, so callers must create it on the heap as here and not use the
// pointer after that.
QMessageBox* messageBox(QMessageBox::Icon icon, const std::string& text,
                        QMessageBox::StandardButtons buttons, QWidget* owner) {
    auto* box = new QMessageBox(icon, QStringLiteral("Bolt Rig"), QString::fromStdString(text),
                                buttons, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    frameWindow(box);
    return box;
}

void showFailure(QWidget* owner, const std::string& message) {
    QMessageBox* box = messageBox(QMessageBox::Warning, message, QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("failureMessage"));
    // open() returns at once, so the caller goes on while the box is still showing.
    box->open();
}

// This blocks in exec() until the player answers. Accepting an empty field looks the same as
// cancelling to a caller that tests isEmpty().
QString askForText(QWidget* owner, const QString& prompt) {
    QInputDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Bolt Rig"));
    dialog.setLabelText(prompt);
    frameWindow(&dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// A Failure's message is shown as it stands and other standard exceptions get a prefix; anything
// not derived from either passes through.
void guarded(QWidget* owner, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Failure& failure) {
        showFailure(owner, failure.what());
    } catch (const std::exception& error) {
        showFailure(owner, std::string("Unexpected error: ") + error.what());
    }
}

} // namespace platform
