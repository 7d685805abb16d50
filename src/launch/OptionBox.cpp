/*
 * Builds the launch dialog's editable drop-down boxes, fills them and puts text in them, keeping
 * listed picks and typed text apart by the current index, which is -1 for typed text.
 */
#include "launch/OptionBox.h"

#include "platform/widgets/WheelGuard.h"

#include <QComboBox>

QComboBox* optionBox(const QString& name, int widthInCharacters, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMinimumContentsLength(widthInCharacters);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMaxVisibleItems(12);
    platform::changeOnWheelOnlyWithFocus(box);
    return box;
}

void fillOptionBox(QComboBox* box, const QStringList& entries) {
    box->addItems(entries);
    // Adding entries to an empty box selects the first one, so the choice has to be cleared
    // afterwards.
    box->setCurrentIndex(-1);
    box->clearEditText();
}

void fillOptionBox(QComboBox* box, const std::vector<std::string>& entries) {
    QStringList list;
    for (const auto& entry : entries)
        list << QString::fromStdString(entry);
    fillOptionBox(box, list);
}

void showInOptionBox(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Has to come before the text is set, since index -1 empties the edit field.
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(text);
}
