/*
 * Draws a caption bar inside the window's own top margin and keeps it in step by filtering the
 * window's events. place() reserves the margins and lays out the bar and its button; fitWindow()
 * works out extra_, the width a long caption still lacks, and calls place() again when that
 * changes. Painting reads the title, palette and active state from the window each time, so extra_
 * is the only layout result kept between calls.
 */
#include "platform/widgets/TitleBar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

constexpr int border = 1;
constexpr int padding = 8;

// The close button: a cross in the title's own colour, so it shows on an
// active and an inactive title bar alike, in every palette.
class CloseButton : public QAbstractButton {
public:
    explicit CloseButton(QWidget* bar) : QAbstractButton(bar) {
        setObjectName(QStringLiteral("closeButton"));
        // Clicking the button leaves the keyboard focus on the control that had it.
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Close"));
        setToolTip(QStringLiteral("Close"));
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override {
        const int side = fontMetrics().height() + 6;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = parentWidget()->palette().color(QPalette::HighlightedText);
        const bool active = static_cast<const TitleBar*>(parentWidget())->showsActive();
        const QColor pen = active ? ink : palette().color(QPalette::Disabled, QPalette::WindowText);
        if (isDown() || underMouse()) {
            QColor shade = pen;
            shade.setAlphaF(isDown() ? 0.35 : 0.2);
            painter.setBrush(shade);
            painter.setPen(Qt::NoPen);
            painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 3, 3);
        }
        painter.setPen(QPen(pen, 2));
        const QRectF cross =
            QRectF(rect()).adjusted(width() * 0.3, height() * 0.3, -width() * 0.3, -height() * 0.3);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }
};

} // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window), window_(window) {
    setObjectName(QStringLiteral("titleBar"));
    setAttribute(Qt::WA_StyledBackground, false);
    close_ = new CloseButton(this);
    connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
    window->installEventFilter(this);
    // The keyboard focus can move between windows without an activation change, and showsActive()
    // depends on both, so the bar is repainted here too.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        update();
        close_->update();
    });
    place();
}

bool TitleBar::showsActive() const {
    const QWindow* focus = QGuiApplication::focusWindow();
    // Without the null test, no focus window at all and a window that has no handle yet would
    // compare equal and show as active.
    return window_->isActiveWindow() || (focus && focus == window_->windowHandle());
}

QFont TitleBar::captionFontOf() const {
    QFont font = window_->font();
    font.setBold(true);
    return font;
}

int TitleBar::neededWidth() const {
    const QFontMetrics metrics(captionFontOf());
    // With a caption of 100 pixels and a button of 20 this gives 2 + 24 + 100 + 20 = 146. The bar
    // is then 144 wide and paintEvent leaves 144 - 8 - 28 = 108 for the text, 8 to spare.
    return border * 2 + padding * 3 + metrics.horizontalAdvance(window_->windowTitle()) +
           close_->sizeHint().width();
}

void TitleBar::place() {
    const int height =
        std::max(QFontMetrics(captionFontOf()).height() + 10, close_->sizeHint().height() + 4);
    const QMargins margins = window_->contentsMargins();
    // An odd extra_ puts its spare pixel on the right: 15 gives 7 more on the left and 8 on the
    // right.
    const int side = extra_ / 2;
    if (margins.top() != height + border || margins.left() != border + side)
        window_->setContentsMargins(border + side, height + border, border + extra_ - side, border);
    setGeometry(border, border, window_->width() - 2 * border, height);
    const QSize button = close_->sizeHint();
    // width() is the bar's own width, so this has to follow the setGeometry above.
    close_->setGeometry(width() - button.width() - padding / 2, (height - button.height()) / 2,
                        button.width(), button.height());
    raise();
}

void TitleBar::fitWindow() {
    // The size hint already holds the side margins added earlier, so they are taken off first and
    // repeated calls agree. With 146 needed and a hint of 120, extra_ becomes 26; the next hint of
    // 146 less 26 is 120 again.
    const int content = window_->sizeHint().width() - extra_;
    const int wanted = std::max(0, neededWidth() - content);
    if (wanted != extra_) {
        extra_ = wanted;
        place();
    }
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
        place();
        break;
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange:
        update();
        break;
    case QEvent::Paint: {
        // The window's outline, drawn before its own painting, which leaves
        // its edges alone.
        QPainter painter(window_);
        painter.setPen(window_->palette().color(QPalette::Mid));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // made one smaller to keep them within the window.
        painter.drawRect(window_->rect().adjusted(0, 0, -1, -1));
        break;
    }
    default:
        break;
    }
    // The window still handles each of these events itself.
    return false;
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = showsActive();
    const QPalette& palette = window_->palette();
    // The active window's title in the highlight colours, as in the days
    // of the games; an inactive one in the window's own.
    painter.fillRect(rect(), active ? palette.color(QPalette::Highlight)
                                    : palette.color(QPalette::Window).darker(106));
    painter.setPen(active ? palette.color(QPalette::HighlightedText)
                          : palette.color(QPalette::Disabled, QPalette::WindowText));
    painter.setFont(captionFontOf());
    painter.drawText(rect().adjusted(padding, 0, -close_->width() - padding, 0),
                     Qt::AlignVCenter | Qt::AlignLeft, window_->windowTitle());
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    // The handle is null until the native window exists. From here on the window system carries
    // out the drag.
    if (event->button() == Qt::LeftButton && window_->windowHandle())
        window_->windowHandle()->startSystemMove();
}

} // namespace platform
