#pragma once

#include <QByteArray>

class QWidget;

namespace platform {

// The token the desktop gave this start for bringing a window forward: the
// Wayland activation token (XDG_ACTIVATION_TOKEN) or the X11 startup
// notification id (DESKTOP_STARTUP_ID), or empty. Read before the
// application is made, which takes the X11 one for itself.
QByteArray startupActivationToken();

// Whether a token can travel in a running copy's request: printable ASCII
// without blanks, and not too long.
bool isActivationToken(const QByteArray& token);

// Brings a window to the front with the focus, with the token of a later
// start where there is one: compositors that follow xdg-activation, and
// window managers that prevent focus stealing, grant it to a window that
// shows the desktop's token. On Wayland the token is handed to Qt, which
// presents it when it activates the window; on X11 the window carries it as
// its startup id, asks to be made active at the token's time, and the
// desktop is told that the start is complete (its busy cursor ends).
void activateWindow(QWidget* window, const QByteArray& token);

} // namespace platform
