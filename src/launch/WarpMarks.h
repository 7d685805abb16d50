#pragma once

#include <QStyledItemDelegate>

#include <string>
#include <vector>

class QComboBox;
struct MapRecord;

// The play record in the Warp box: each map the player finished is marked
// in its list with a check and its best time, read by screen readers with
// its entry and shown as its tooltip. The entries' texts stay as they
// are: a kept text still names its map.

// The item role a marked entry keeps its mark in ("✓ 0:07.34").
inline constexpr int WarpMarkRole = Qt::UserRole + 7;

// Paints what the box's own delegate paints, then the mark, at the right.
class WarpMarkDelegate : public QStyledItemDelegate {
public:
    WarpMarkDelegate(QAbstractItemDelegate* own, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractItemDelegate* own_;
};

// Marks the entries of box whose map (lumps, an entry's each; empty: no
// map) the record has finished, and clears the marks of the others.
void markFinishedMaps(QComboBox* box, const std::vector<std::string>& lumps,
                      const std::vector<MapRecord>& finished);
