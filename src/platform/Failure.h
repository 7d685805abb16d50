#pragma once

#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

namespace platform {

// A failure of a host service: its message names what failed (a path, a
// command line) and why, in words a player can act on.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// Runs one event handler. A failure that the handler does not recover from
// is shown to the player in a message and the program keeps running.
void guarded(QWidget* owner, const std::function<void()>& handler);

// Shows a failure message without blocking the caller. The message box is a
// top-level widget named "failureMessage".
void showFailure(QWidget* owner, const std::string& message);

} // namespace platform
