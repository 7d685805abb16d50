#include "platform/desktop/WindowFrame.h"

#include "platform/widgets/TitleBar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

namespace {

// The Motif window manager hints, as window managers read them.
constexpr uint32_t hintsFunctions = 1u << 0;
constexpr uint32_t hintsDecorations = 1u << 1;
constexpr uint32_t functionMove = 1u << 2;
constexpr uint32_t functionClose = 1u << 5;
constexpr uint32_t decorationBorder = 1u << 1;
constexpr uint32_t decorationTitle = 1u << 3;

} // namespace

TitleBar* frameWindow(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    // Only the window's type: a title or close hint beside it would bring
    // Qt's frame back.
    window->setWindowFlags((window->windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    return new TitleBar(window);
}

void askForTitleAndCloseOnly(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId()); // creates the window, unmapped
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return;
    const uint32_t hints[5] = {hintsFunctions | hintsDecorations, functionMove | functionClose,
                               decorationBorder | decorationTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, 5,
                        hints);
    std::free(atom);
    xcb_flush(connection);
}

void placeOver(QWidget* window, QWidget* owner) {
    if (!owner || !window || window == owner)
        return;
    window->winId(); // makes the window, unmapped, so that it can be given its owner
    owner->winId();
    QWindow* handle = window->windowHandle();
    if (!handle || handle->transientParent() == owner->windowHandle())
        return;
    // Form centres a dialog on its transient parent as it is shown, where
    // the program places windows (X11).
    handle->setTransientParent(owner->windowHandle());
}

} // namespace platform

namespace platform {

void centreOnOwner(QWidget* window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QWindow* handle = window->windowHandle();
    QWindow* owner = handle ? handle->transientParent() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    // Qt would centre it too, but with a guess at the frame's size while
    // the window manager has not told it yet; the owner's frame is known.
    if (window->layout())
        window->layout()->activate();
    const QMargins frame = owner->frameMargins();
    QRect placed(QPoint(), window->size().grownBy(frame));
    placed.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), room.left(),
                                   std::max(room.left(), room.right() + 1 - placed.width())));
        placed.moveTop(std::clamp(placed.top(), room.top(),
                                  std::max(room.top(), room.bottom() + 1 - placed.height())));
    }
    // Placed by its client area, framed as the owner is: a window's own
    // frame is unknown until the window manager has framed it, and a frame
    // position would be taken as the client's.
    window->setGeometry(
        QRect(placed.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

} // namespace platform
