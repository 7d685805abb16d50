/*
 * Marks finished maps in a combo box's list and draws the marks. The two halves meet only in the
 * item data: markFinishedMaps stores a text under WarpMarkRole, and the delegate reads it back
 * whenever it measures or paints an entry. An entry without that text looks just as the box's own
 * delegate draws it.
 */
#include "launch/WarpMarks.h"

#include "kept/PlayRecord.h"

#include <QComboBox>
#include <QPainter>

// The wrapped delegate is kept as a plain pointer and not deleted here, so it must outlive this
// one. Null is allowed, and the base class then does the work.
WarpMarkDelegate::WarpMarkDelegate(QAbstractItemDelegate* own, QObject* parent)
    : QStyledItemDelegate(parent), own_(own) {}

void WarpMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    if (own_)
        own_->paint(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
    const QString mark = index.data(WarpMarkRole).toString();
    if (mark.isEmpty())
        return;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // On a selected entry the mark takes the highlighted text's colour, to stand out from the
    // selection's background.
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int margin = option.fontMetrics.horizontalAdvance(QLatin1Char(' ')) * 2;
    painter->drawText(option.rect.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter,
                      mark);
    painter->restore();
}

QSize WarpMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size =
        own_ ? own_->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    const QString mark = index.data(WarpMarkRole).toString();
    // The four spaces cover the two that paint leaves at the right edge, and two more between the
    // entry's text and its mark.
    if (!mark.isEmpty())
        size.rwidth() += option.fontMetrics.horizontalAdvance(mark + QStringLiteral("    "));
    return size;
}

void markFinishedMaps(QComboBox* box, const std::vector<std::string>& lumps,
                      const std::vector<MapRecord>& finished) {
    for (int i = 0; i < box->count(); ++i) {
        const MapRecord* kept = nullptr;
        // Entries pair with lumps by position, and those past the end of a shorter list count as
        // having no map.
        if (size_t(i) < lumps.size() && !lumps[size_t(i)].empty())
            for (const MapRecord& map : finished)
                if (map.map == lumps[size_t(i)] && map.finished > 0)
                    kept = &map;
        if (!kept) {
            // Invalid values remove what an earlier call may have left, so the box can be marked
            // again from a changed record.
            box->setItemData(i, QVariant(), WarpMarkRole);
            box->setItemData(i, QVariant(), Qt::AccessibleTextRole);
            box->setItemData(i, QVariant(), Qt::ToolTipRole);
            continue;
        }
        // A negative time means none is known; zero counts as a time.
        const QString best = kept->bestTime >= 0
                                 ? QString::fromStdString(recordTimeText(kept->bestTime))
                                 : QString();
        box->setItemData(i, best.isEmpty() ? QStringLiteral("✓") : QStringLiteral("✓ ") + best,
                         WarpMarkRole);
        const QString said =
            best.isEmpty() ? QStringLiteral("finished") : QStringLiteral("finished, best ") + best;
        // Built from the entry's text each time, so repeated calls do not pile up: "MAP01,
        // finished, best 0:07.34".
        box->setItemData(i, box->itemText(i) + QStringLiteral(", ") + said, Qt::AccessibleTextRole);
        // Two finishes without a known time read "Finished 2 times, best time not known".
        box->setItemData(i,
                         QStringLiteral("Finished %1, best time %2")
                             .arg(kept->finished == 1
                                      ? QStringLiteral("once")
                                      : QStringLiteral("%1 times").arg(kept->finished),
                                  best.isEmpty() ? QStringLiteral("not known") : best),
                         Qt::ToolTipRole);
    }
}
