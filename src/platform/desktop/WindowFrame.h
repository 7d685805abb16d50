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

// Makes a dialog belong to the window it is opened from, before it is
// shown: its transient parent, so that the desktop keeps it in front of its
// owner and places it over it. Where the program places windows (X11), a
// dialog centres itself on its transient parent as it is shown; on Wayland
// the compositor alone places windows, told whose the dialog is. The dialog
// stays a window of its own, which the owner's end does not destroy.
void placeOver(QWidget* window, QWidget* owner);

// Where the program places windows (X11): puts a dialog that is about to
// be shown, frame and all, on the centre of its transient parent's frame,
// within the screen. Elsewhere it does nothing.
void centreOnOwner(QWidget* window);

} // namespace platform
