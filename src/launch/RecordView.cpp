/*
 * Builds a window with a summary line above a table of maps, and fills it from a play record. The
 * constructor creates the widgets and their layout once, while showRecord replaces the title, the
 * summary and the rows on each call, so the same window can show one mod after another. Rows come
 * from the caller's list of maps first and then from the record. Each row is also joined into one
 * spoken line for screen readers.
 */
#include "launch/RecordView.h"

#include "kept/PlayRecord.h"
#include "platform/ShownText.h"
#include "platform/widgets/Look.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// "3/5", or "5/5 (100%)" when all of them were got; "" when not known.
QString countText(int got, int total) {
    // One negative number is enough to leave the cell empty, and showRecord then skips that column
    // in the spoken line too.
    if (got < 0 || total < 0)
        return {};
    QString text = QStringLiteral("%1/%2").arg(got).arg(total);
    // A total of zero gets no percentage, so a map without secrets reads "0/0". A count above its
    // total still does: 6 of 5 gives "6/5 (100%)".
    if (total > 0 && got >= total)
        text += QStringLiteral(" (100%)");
    return text;
}

} // namespace

RecordView::RecordView() {
    setObjectName(QStringLiteral("frmPlayRecord"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("lblRecordSummary"));
    summary_->setWordWrap(true);
    maps_ = new QTreeWidget(this);
    maps_->setObjectName(QStringLiteral("lstPlayRecord"));
    maps_->setRootIsDecorated(false);
    maps_->setUniformRowHeights(true);
    maps_->setHeaderLabels({QStringLiteral("Map"), QStringLiteral("Title"),
                            QStringLiteral("Finished"), QStringLiteral("Best time"),
                            QStringLiteral("Kills"), QStringLiteral("Items"),
                            QStringLiteral("Secrets"), QStringLiteral("Sessions")});
    // Title, column 1, takes the spare width instead of the last column. Its own mode has to be
    // set after the mode for all columns, which would otherwise overwrite it.
    maps_->header()->setStretchLastSection(false);
    maps_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    maps_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Sized in units of the font, about 90 characters by 14 lines, so the table's minimum grows
    // with larger text.
    const QFontMetrics metrics(maps_->font());
    maps_->setMinimumSize(metrics.averageCharWidth() * 90, metrics.height() * 14);
    summary_->setBuddy(maps_);
    close_ =
        platform::captionButton(QStringLiteral("Close"), QStringLiteral("cmdRecordClose"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(maps_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    setTabOrder(maps_, close_);
    setEnterButton(close_);
    connect(close_, &QPushButton::clicked, this, &RecordView::unload);
    fixSize();
}

void RecordView::showRecord(const QString& name, const ModRecord& record,
                            const std::vector<Map>& maps) {
    setWindowTitle(QStringLiteral("Play Record of %1").arg(name));
    maps_->setAccessibleName(windowTitle());
    if (record.sessions == 0)
        summary_->setText(QStringLiteral("%1 has not been played yet.").arg(name));
    else
        summary_->setText(
            QStringLiteral("%1: %2 %3, last played %4.")
                .arg(name)
                .arg(record.sessions)
                .arg(record.sessions == 1 ? QStringLiteral("session") : QStringLiteral("sessions"))
                .arg(QString::fromStdString(recordDateText(record.lastPlayed))));
    maps_->clear();
    // A copy, because maps found only in the record are appended. The search runs over the growing
    // copy, so a map the record holds twice still adds one row. Such rows have an empty title.
    std::vector<Map> shown = maps;
    for (const MapRecord& kept : record.maps)
        if (std::none_of(shown.begin(), shown.end(),
                         [&](const Map& map) { return map.lump == kept.map; }))
            shown.push_back({kept.map, {}});
    for (const Map& map : shown) {
        // Stays null when the record lacks the map. With duplicates the last match wins, as the
        // loop does not stop at the first.
        const MapRecord* kept = nullptr;
        for (const MapRecord& each : record.maps)
            if (each.map == map.lump)
                kept = &each;
        QStringList columns{QString::fromStdString(map.lump),
                            QString::fromStdString(platform::shownInLine(map.title))};
        // An unfinished map gets three columns only, and the cells after Finished stay blank, even
        // if the record counts sessions for it.
        if (!kept || kept->finished == 0) {
            columns << QStringLiteral("no");
        } else {
            // Three finishes, one of them by the secret exit, give "3 times (1 by its secret
            // exit)".
            QString finished = kept->finished == 1 ? QStringLiteral("once")
                                                   : QStringLiteral("%1 times").arg(kept->finished);
            if (kept->secretExits > 0)
                finished += QStringLiteral(" (%1 by its secret exit)").arg(kept->secretExits);
            // The order here must follow the header labels, since the spoken line pairs text and
            // label by column number.
            columns << finished
                    << (kept->bestTime >= 0 ? QString::fromStdString(recordTimeText(kept->bestTime))
                                            : QString())
                    << countText(kept->kills, kept->totalKills)
                    << countText(kept->items, kept->totalItems)
                    << countText(kept->secrets, kept->totalSecrets)
                    << QString::number(kept->sessions);
        }
        auto* item = new QTreeWidgetItem(maps_, columns);
        // Heard as one line, with its columns' names.
        QStringList said{columns[0]};
        // The map's name goes first without its label, and empty cells are left out: "MAP01, Title
        // Entryway, Finished no".
        for (int column = 1; column < columns.size(); ++column)
            if (!columns[column].isEmpty())
                said << maps_->headerItem()->text(column) + QStringLiteral(" ") + columns[column];
        item->setData(0, Qt::AccessibleTextRole, said.join(QStringLiteral(", ")));
    }
    if (maps_->topLevelItemCount() > 0)
        maps_->setCurrentItem(maps_->topLevelItem(0));
    maps_->setFocus();
}
