#pragma once

class QWidget;

namespace platform {

class TitleBar;

// Gives a window the Look's frame: a title and a close button, with no
// minimize or maximize button, and room for the whole caption. Called when
// the window is made, before it is first shown.
//
// On X11 the window manager draws the frame: it is asked with the Motif
// hint that window managers read (Qt would ask for resize handles and a
// window menu too), when the window is first shown. On Wayland the program
// draws its own frame; Qt 6.4's drawing of it always shows minimize and
// maximize (which do nothing on a fixed window) and cuts the caption short,
// and takes no hint. So the window goes without Qt's frame and carries a
// title bar of its own (TitleBar), which is returned; else null.
TitleBar* frameWindow(QWidget* window);

// The X11 half of frameWindow(): the Motif hint, once the window exists.
void askForTitleAndCloseOnly(QWidget* window);

} // namespace platform
