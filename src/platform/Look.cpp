/*
 * Gives widgets a shared look: a bold caption font, a dark red colour, and a way to put that
 * colour on a widget's text through its palette.
 */
#include "platform/Look.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace platform {

QFont captionFont(qreal points) {
    QFont font;
    // Families are tried in this order, so the fallbacks count only where the ones before them are
    // not installed.
    font.setFamilies({QStringLiteral("Copperplate Gothic Bold"),
                      QStringLiteral("Copperplate Gothic"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QColor darkRed() {
    return QColor(128, 0, 0);
}

void paintDarkRed(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, darkRed());
    palette.setColor(QPalette::Text, darkRed());
    widget->setPalette(palette);
}

} // namespace platform
