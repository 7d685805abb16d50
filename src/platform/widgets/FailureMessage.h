#pragma once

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

} // namespace platform
