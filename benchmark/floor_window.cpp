// The floor of the launcher's start: a bare Qt Widgets program with the same
// menu bar and window size as the launcher's main window, and nothing else.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

// Builds one fixed-size main window with a Game menu, an Info menu and a Quit entry, shows it, and
// runs the event loop until the window is closed. The menu entries have captions, and those inside
// the two menus have shortcut keys, but none is connected to a slot, so choosing one does nothing.
// The window's size is worked out last, because it depends on the finished menu bar and the
// caption.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bolt Rig"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bolt Rig"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    QMenu* game = bar->addMenu(QStringLiteral("&Game"));
    const std::pair<const char*, Qt::Key> games[] = {{"&Doom", Qt::Key_F1},
                                                     {"Doom&2", Qt::Key_F2},
                                                     {"&Heretic", Qt::Key_F3},
                                                     {"He&xen", Qt::Key_F4}};
    for (const auto& [caption, key] : games)
        game->addAction(QString::fromLatin1(caption))->setShortcut(QKeySequence(key));
    QMenu* info = bar->addMenu(QStringLiteral("&Info"));
    info->addAction(QStringLiteral("&Setup"))->setShortcut(QKeySequence(Qt::Key_F8));
    info->addAction(QStringLiteral("&Instructions"))->setShortcut(QKeySequence(Qt::Key_F9));
    bar->addAction(QStringLiteral("&Quit"));
    auto* client = new QWidget(&window);
    client->setFixedHeight(8);
    window.setCentralWidget(client);
    const QSize menuSize = bar->sizeHint();
    const int captionRoom = window.fontMetrics().horizontalAdvance(window.windowTitle()) + 120;
    // The widest need wins: a menu bar of 150 and a caption room of 180 give a window 180 wide,
    // and 133 is the least. The 8 added to the height is the client widget's fixed height.
    window.setFixedSize(std::max({133, menuSize.width(), captionRoom}), menuSize.height() + 8);
    window.show();
    return application.exec();
}
