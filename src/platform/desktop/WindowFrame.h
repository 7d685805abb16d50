#pragma once

class QWidget;

namespace platform {

// Asks the window manager for a fixed window with a border, a title and a
// close button only: no minimize, maximize, window menu or resize handles.
// On X11 this is the Motif hint that window managers read; Qt would ask
// for resize handles and a window menu too. Nothing is done on other
// window systems. Called before the window is first shown.
void askForTitleAndCloseOnly(QWidget* window);

} // namespace platform
