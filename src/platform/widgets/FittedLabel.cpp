/*
 * Wraps a label's text into a fixed number of lines and paints them itself in place of QLabel. One
 * wrapping routine serves both the painting and the tooltip, so the two agree on whether text was
 * cut. Changes of text, tip or width each recompute the tooltip.
 */
#include "platform/widgets/FittedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace platform {

FittedLabel::FittedLabel(int lines, QWidget* parent) : QLabel(parent), lines_(lines) {
    setWordWrap(false); // wrapped here, into lines_ lines
}

void FittedLabel::setText(const QString& text) {
    QLabel::setText(text);
    showTip();
}

void FittedLabel::setTip(const QString& tip) {
    tip_ = tip;
    showTip();
}

// The width asks for the margins alone, so the layout must supply the rest; with two lines, a
// spacing of 15 and no margins the height is 30.
QSize FittedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(),
            fontMetrics().lineSpacing() * lines_ + margins.top() + margins.bottom()};
}

QSize FittedLabel::minimumSizeHint() const {
    return sizeHint();
}

QStringList FittedLabel::shownLines(bool* cut) const {
    const int width = std::max(1, contentsRect().width());
    QStringList shown;
    int lastStart = 0;
    *cut = false;
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A valid line beyond the last allowed one proves that text is left over: with lines_ at
        // 2, the third sets cut and is not kept.
        if (shown.size() == lines_) {
            *cut = true;
            break;
        }
        lastStart = line.textStart();
        shown << text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // Collapsing whitespace can make the remainder fit, and elidedText would then add no mark; the
    // appended one still shows.
    if (*cut && !shown.isEmpty()) {
        // The last line shown says that more follows.
        shown.back() = fontMetrics().elidedText(
            text().mid(lastStart).simplified() + QStringLiteral(" \u2026"), Qt::ElideRight, width);
    }
    return shown;
}

bool FittedLabel::fits() const {
    bool cut = false;
    shownLines(&cut);
    return !cut;
}

void FittedLabel::showTip() {
    if (fits())
        setToolTip(tip_);
    else
        setToolTip(tip_.isEmpty() ? text() : text() + QStringLiteral("\n\n") + tip_);
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    bool cut = false;
    const QStringList shown = shownLines(&cut);
    const QRect area = contentsRect();
    const int spacing = fontMetrics().lineSpacing();
    // Trimmed because a wrapped line can keep its trailing space, which would shift centred or
    // right-aligned text.
    for (int i = 0; i < shown.size(); ++i)
        style()->drawItemText(&painter,
                              QRect(area.left(), area.top() + i * spacing, area.width(), spacing),
                              int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                              palette(), isEnabled(), shown[i].trimmed(), foregroundRole());
}

void FittedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showTip();
}

} // namespace platform
