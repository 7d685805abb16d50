#pragma once

class QComboBox;

namespace platform {

// Lets the mouse wheel change a box only while the box has the focus, so
// that scrolling over a dialog never changes a choice the pointer merely
// passes over. The wheel no longer takes the focus either.
void changeOnWheelOnlyWithFocus(QComboBox* box);

} // namespace platform
