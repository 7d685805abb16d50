#pragma once

#include <QMessageBox>

#include <functional>
#include <string>

class QWidget;

namespace platform {

// Runs one event handler. A failure that the handler does not recover from
// is shown to the player in a message and the program keeps running.
void guarded(QWidget* owner, const std::function<void()>& handler);

// Shows a failure message without blocking the caller. The message box is a
// top-level widget named "failureMessage".
void showFailure(QWidget* owner, const std::string& message);

// A message box of the program's, in the Look's frame, deleted when closed.
QMessageBox* messageBox(QMessageBox::Icon icon, const std::string& text,
                        QMessageBox::StandardButtons buttons, QWidget* owner);

// The prompt box: modal, a prompt line and an edit field, in the Look's
// frame. Returns the typed text, empty when cancelled.
QString askForText(QWidget* owner, const QString& prompt);

} // namespace platform
