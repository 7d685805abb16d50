#pragma once

#include "platform/widgets/Form.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
struct ModRecord;

// A mod's play record: each of its maps with whether and how often it was
// finished, its best time and its best kills, items and secrets (a 100%
// marked), and in how many sessions; above them, how many sessions the
// mod had and when it was last played. Opened from Extras' Record...
// button, modeless; Escape or Close closes it.
class RecordView : public platform::Form {
    Q_OBJECT
public:
    RecordView();

    // A map the list shows: its lump ("MAP01") and title (empty: none).
    struct Map {
        std::string lump;
        std::string title;
    };
    // Shows the record of the mod named name (its title, or its first
    // file's name) for its maps, in their order; maps the record has that
    // the list lacks come after them.
    void showRecord(const QString& name, const ModRecord& record, const std::vector<Map>& maps);

private:
    QLabel* summary_;
    QTreeWidget* maps_;
    QPushButton* close_;
};
