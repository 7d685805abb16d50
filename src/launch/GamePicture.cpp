/*
 * Paints a game's picture in code, each layer over the one before: a black ground, a round glow,
 * the bolt, the title and a frame. The game's table row gives the two colours and the title, and
 * the shapes are the same for each game.
 */
#include "launch/GamePicture.h"

#include "platform/widgets/Look.h"
#include "state/GameTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

struct Palette {
    QColor glow;
    QColor bolt;
    const char* name;
};

Palette paletteOf(GameId game) {
    const GameRow& row = gameRow(game);
    return {QColor(QRgb(row.glowColour)), QColor(QRgb(row.boltColour)), row.pictureTitle};
}

} // namespace

QPixmap gamePicture(GameId game) {
    const Palette colours = paletteOf(game);
    // Drawn at twice its size, as Qt's "@2x" pictures are: sharp at 150% and
    // 200% scaling, and scaled down smoothly at 100%.
    constexpr qreal scale = 2;
    const QRect area(0, 0, 176, 132);
    // The pixmap is 352 by 264 pixels, but with its ratio set before the painter opens, the
    // coordinates below stay within 176 by 132.
    QPixmap pixmap(area.size() * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient glow(QPointF(88, 58), 90);
    glow.setColorAt(0, colours.glow);
    glow.setColorAt(1, Qt::black);
    p.fillRect(area, glow);

    QPainterPath bolt;
    bolt.moveTo(100, 6);
    bolt.lineTo(62, 64);
    bolt.lineTo(86, 64);
    bolt.lineTo(70, 104);
    bolt.lineTo(114, 46);
    bolt.lineTo(90, 46);
    bolt.closeSubpath();
    QLinearGradient fill(QPointF(70, 6), QPointF(100, 104));
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, colours.bolt);
    p.setPen(QPen(colours.glow.darker(150), 2));
    p.setBrush(fill);
    p.drawPath(bolt);

    p.setPen(colours.bolt);
    p.setFont(platform::captionFont(13));
    p.drawText(QRect(0, 104, 176, 26), Qt::AlignCenter, QString::fromLatin1(colours.name));
    p.setPen(QPen(colours.bolt.darker(130), 1));
    p.setBrush(Qt::NoBrush);
    // An outline drawn by drawRect reaches one unit past the given width and height, so both are
    // cut by one to keep the right and bottom edges in the picture.
    p.drawRect(area.adjusted(0, 0, -1, -1));
    return pixmap;
}
