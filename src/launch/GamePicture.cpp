#include "launch/GamePicture.h"

#include "mods/MapDrawing.h"
#include "plan/ModPicture.h"
#include "platform/widgets/Look.h"
#include "state/GameTable.h"

#include <QBuffer>
#include <QImageReader>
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
    p.drawRect(area.adjusted(0, 0, -1, -1));
    return pixmap;
}

QImage titleImage(const ModPicture& shown) {
    QImage image;
    if (shown.picture) {
        const TitlePicture& picture = *shown.picture;
        image = QImage(picture.width, picture.height, QImage::Format_RGB32);
        for (int y = 0; y < picture.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < picture.width; ++x)
                line[x] =
                    0xff000000u | picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
        }
        return image;
    }
    QByteArray bytes = QByteArray::fromStdString(shown.png);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    // A title screen is a screen: nothing larger is decoded.
    if (!reader.canRead() || reader.size().width() > 1920 || reader.size().height() > 1200)
        return {};
    return reader.read();
}

QPixmap titlePicture(const ModPicture& shown) {
    const QImage image = titleImage(shown);
    if (image.isNull())
        return {};
    constexpr qreal scale = 2;
    const QSize size(176, 132); // the game's picture's: 4:3, as the game shows 320x200
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QImage mapImage(const std::vector<MapLine>& lines, int side, const QColor& colour) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A margin of a line's width, so that the outer walls are whole.
    const qreal inside = side - 4;
    QColor faint = colour;
    faint.setAlphaF(0.35f);
    const QPen strong(colour, 1.25), soft(faint, 0.75);
    for (const bool walls : {false, true}) { // the walls over the rest
        p.setPen(walls ? strong : soft);
        for (const MapLine& line : lines)
            if (line.oneSided == walls)
                p.drawLine(QPointF(2 + line.x1 * inside, 2 + line.y1 * inside),
                           QPointF(2 + line.x2 * inside, 2 + line.y2 * inside));
    }
    return image;
}
