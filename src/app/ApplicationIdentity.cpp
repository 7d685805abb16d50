/*
 * Sets the name, version, desktop file name and window icon through Qt's static setters, so they
 * hold for the whole application.
 */
#include "app/ApplicationIdentity.h"

#include <QApplication>
#include <QIcon>

void setApplicationIdentity() {
    QApplication::setApplicationName(QStringLiteral("Bolt Rig"));
    QApplication::setApplicationVersion(QStringLiteral(BOLTRIG_VERSION));
    QApplication::setDesktopFileName(QString::fromLatin1(ApplicationId));
    // Compiled-in PNGs, read only when a window shows its icon.
    QIcon icon;
    // The size replaces %1: 16 gives :/boltrig/icons/16.png.
    for (int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/boltrig/icons/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}
