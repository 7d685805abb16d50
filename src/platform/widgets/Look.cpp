#include "platform/widgets/Look.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace platform {

QFont captionFont(qreal points) {
    QFont font;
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

QLabel* titleLabel(const QString& text, qreal points, QWidget* parent) {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("Label1"));
    title->setFont(captionFont(points));
    paintDarkRed(title);
    return title;
}

QLabel* rowLabel(const QString& caption, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setFont(captionFont(12));
    label->setBuddy(control);
    // Buttons keep their own captions as their names.
    if (!qobject_cast<QAbstractButton*>(control))
        control->setAccessibleName(caption);
    return label;
}

QPushButton* captionButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(captionFont(9.75));
    button->setAutoDefault(false);
    return button;
}

} // namespace platform
