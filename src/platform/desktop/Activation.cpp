/*
 * Brings a window to the front by showing the desktop the token it issued for a program start.
 * startupActivationToken() takes a token from the environment and activateWindow() uses one, and
 * both put it through isActivationToken(), so a malformed token counts as none. On Wayland the
 * token goes to Qt through an environment variable. On X11 activateOnX11() talks to the window
 * manager itself through Qt's own connection, with root-window messages whose time comes from the
 * token's text. Where neither way applies, Qt's plain activation is used.
 */
#include "platform/desktop/Activation.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

Q_LOGGING_CATEGORY(lcActivation, "boltrig.activation")

namespace platform {

namespace {

constexpr qsizetype maxTokenLength = 200;

// Waits for the server's answer, so each call costs a round trip. The 0 makes the server create an
// atom that does not exist yet; XCB_ATOM_NONE therefore means that the request failed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The time a startup id was given at, as its "_TIME" part says; 0 (now)
// when it says none.
uint32_t timeOf(const QByteArray& token) {
    // The last "_TIME" counts, as the text before it may hold the same letters. "host-7_TIME4500"
    // gives 4500; "_TIME45x" does not parse as a whole and gives 0.
    const qsizetype at = token.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const uint32_t time = token.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

// Tells the desktop that the start of this id is complete, as the startup
// notification protocol asks: "remove: ID=..." in chunks of 20 bytes.
void sendStartupComplete(xcb_connection_t* connection, xcb_window_t window,
                         const QByteArray& token) {
    QByteArray text = "remove: ID=\"";
    for (const char c : token) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    text += "\"";
    // The zero byte ends the message for the receiver, so it is sent as part of the text. A
    // 20-character id with nothing to escape makes 12 + 20 + 1 + 1 = 34 bytes: one message of 20
    // and one of 14.
    text += '\0';
    const xcb_atom_t begin = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    for (qsizetype sent = 0; sent < text.size(); sent += 20) {
        // Zeroed for each chunk, so a short last one is padded with zeros.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = window;
        // The first chunk has a type of its own, which tells the receiver where a new text starts.
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, text.constData() + sent,
                    size_t(std::min<qsizetype>(20, text.size() - sent)));
        xcb_send_event(connection, 0, rootOf(connection), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

void activateOnX11(xcb_connection_t* connection, QWidget* window, const QByteArray& token) {
    // winId() creates the native window if there is none yet, so the property and the messages
    // have an id to name.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t startupId = atom(connection, "_NET_STARTUP_ID");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, startupId, utf8, 8,
                        uint32_t(token.size()), token.constData());
    // Asked as the application, at the time the desktop gave the token.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = atom(connection, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;
    event.data.data32[1] = timeOf(token);
    // Sent to the root with the substructure masks, which is how a window manager gets requests
    // about windows it manages.
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    sendStartupComplete(connection, id, token);
    // xcb only queues requests; without the flush the last messages could stay in the buffer.
    xcb_flush(connection);
}

} // namespace

QByteArray startupActivationToken() {
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        // An unset variable reads as empty and fails the check, so the loop moves on to the next
        // name, as it does for a malformed value.
        const QByteArray token = qgetenv(name);
        if (isActivationToken(token))
            return token;
    }
    return {};
}

bool isActivationToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > maxTokenLength)
        return false;
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

void activateWindow(QWidget* window, const QByteArray& token) {
    if (!isActivationToken(token)) {
        window->activateWindow();
        return;
    }
    qCDebug(lcActivation) << "activating" << window->objectName() << "with the token" << token;
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        // Qt presents the token it finds here when it activates the window.
        qputenv("XDG_ACTIVATION_TOKEN", token);
        window->activateWindow();
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        activateOnX11(x11->connection(), window, token);
    else
        window->activateWindow();
}

} // namespace platform
