#include "platform/widgets/Look.h"

#include "platform/widgets/BoxAccessible.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <utility>

#include <cmath>

namespace platform {

namespace {

double luminance(const QColor& colour) {
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

constexpr double wantedContrast = 4.5;

// Keeps a widget's text in darkRed() of the palette it is shown on.
class DarkRedText : public QObject {
public:
    using QObject::QObject;

    static void apply(QWidget* widget) {
        QPalette palette = widget->palette();
        const QColor red = darkRed(palette);
        if (palette.color(QPalette::WindowText) == red && palette.color(QPalette::Text) == red)
            return;
        palette.setColor(QPalette::WindowText, red);
        palette.setColor(QPalette::Text, red);
        widget->setPalette(palette);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A palette that changed (the desktop's, or the parent's) is
        // resolved before the widget hears of it; setting the same colours
        // again changes nothing and says nothing.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }
};

// Keeps a widget's inactive text colours at wantedContrast where the
// desktop's own fall short.
class ReadableUnfocused : public QObject {
public:
    using QObject::QObject;

    static void apply(QWidget* widget) {
        // The desktop's colours for such a widget, without those set here.
        const QPalette desktop = QApplication::palette(widget);
        QPalette palette = widget->palette();
        bool changed = false;
        for (const auto& [text, ground] : {std::pair{QPalette::Text, QPalette::Base},
                                           std::pair{QPalette::WindowText, QPalette::Window}}) {
            const QColor background = desktop.color(QPalette::Inactive, ground);
            QColor wanted = desktop.color(QPalette::Inactive, text);
            const QColor active = desktop.color(QPalette::Active, text);
            if (contrastRatio(wanted, background) < wantedContrast &&
                contrastRatio(active, background) > contrastRatio(wanted, background))
                wanted = active;
            if (palette.color(QPalette::Inactive, text) != wanted) {
                palette.setColor(QPalette::Inactive, text, wanted);
                changed = true;
            }
        }
        if (changed)
            widget->setPalette(palette);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange ||
            event->type() == QEvent::ApplicationPaletteChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

QFont captionFont(qreal points) {
    QFont font;
    font.setFamilies({QStringLiteral("Copperplate Gothic Bold"),
                      QStringLiteral("Copperplate Gothic"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor darkRed(const QPalette& palette) {
    const QColor look(128, 0, 0);
    const QColor window = palette.color(QPalette::Window);
    if (window.lightnessF() >= 0.5)
        return look;
    // The same hue, lighter step by step until it stands out enough.
    QColor red = look;
    for (int lightness = look.lightness(); lightness <= 255; lightness += 2) {
        red = QColor::fromHsl(look.hslHue(), look.hslSaturation(), lightness);
        if (contrastRatio(red, window) >= wantedContrast)
            break;
    }
    return red;
}

void paintDarkRed(QWidget* widget) {
    DarkRedText::apply(widget);
    widget->installEventFilter(new DarkRedText(widget));
}

void keepReadableUnfocused(QWidget* widget) {
    ReadableUnfocused::apply(widget);
    widget->installEventFilter(new ReadableUnfocused(widget));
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
    nameBoxesByTheirLabels();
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

void paintGreyFace(QPushButton* button) {
    QPalette face = button->palette();
    face.setColor(QPalette::Button, QColor(192, 192, 192));
    face.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(face);
    // A style may draw a face of its own over the palette's; a style sheet
    // is drawn as it is by every style. Raised, sunken while pressed, and
    // the focus shown in the desktop's highlight colour.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(192, 192, 192); color: black;"
        " border: 2px outset rgb(224, 224, 224); border-radius: 2px; padding: 4px 12px; }"
        "QPushButton:pressed { border-style: inset; background-color: rgb(176, 176, 176); }"
        "QPushButton:focus { border: 2px solid palette(highlight); }"
        "QPushButton:disabled { color: rgb(96, 96, 96); }"));
}

} // namespace platform
