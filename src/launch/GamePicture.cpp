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

#include <algorithm>
#include <cmath>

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

QImage mapImage(const MapDrawing& map, int side, const QColor& colour) {
    // Each line is stepped along a pixel at a time, each step marking the
    // pixel it falls in: walls at full strength, the other lines faint, the
    // strongest mark of a pixel kept. Its pixels are sharp, as the game's
    // are; a painter's lines, one call each, take several times as long
    // for a map of 100,000 lines.
    const int size = std::max(side, 1);
    std::vector<unsigned char> cover(size_t(size) * size_t(size), 0);
    const float inside = float(size - 3), margin = 1.5f;
    std::vector<float> px(map.x.size()), py(map.y.size());
    for (size_t i = 0; i < px.size(); ++i) {
        px[i] = margin + map.x[i] * inside;
        py[i] = margin + map.y[i] * inside;
    }
    for (const MapDrawing::Line& line : map.lines) {
        const float x1 = px[line.from], y1 = py[line.from];
        const float dx = px[line.to] - x1, dy = py[line.to] - y1;
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(dx), std::abs(dy)))));
        const unsigned char strength = line.oneSided ? 255 : 90;
        const float stepX = dx / float(steps), stepY = dy / float(steps);
        for (int step = 0; step <= steps; ++step) {
            const int x = int(x1 + stepX * float(step)), y = int(y1 + stepY * float(step));
            unsigned char& pixel = cover[size_t(y) * size_t(size) + size_t(x)];
            pixel = std::max(pixel, strength);
        }
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    const int red = colour.red(), green = colour.green(), blue = colour.blue();
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const int alpha = cover[size_t(y) * size_t(size) + size_t(x)];
            row[x] = qRgba(red * alpha / 255, green * alpha / 255, blue * alpha / 255, alpha);
        }
    }
    return image;
}
