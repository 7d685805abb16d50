#pragma once

#include "platform/WorkProgress.h"

class QWidget;

namespace platform {

// A runner for long work that a window waits for: the work runs on a thread
// of its own, so the window keeps drawing; after a moment a progress dialog
// ("workProgress", modal) says what is done and how far it is, and its
// Cancel tells the work to stop (it then throws a Cancelled). The call
// returns when the work has ended, with the work's failure thrown again.
WorkRunner workInDialog(QWidget* owner);

} // namespace platform
