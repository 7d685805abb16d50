#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QComboBox;
class QWidget;

// An editable drop-down list whose text is exactly what the player picked
// or typed: no completion changes it and typing never adds entries.
QComboBox* optionBox(const QString& name, int widthInCharacters, QWidget* parent);

// Fills a box with its entries and leaves its text empty, nothing chosen.
void fillOptionBox(QComboBox* box, const QStringList& entries);
void fillOptionBox(QComboBox* box, const std::vector<std::string>& entries);

// Shows text in a box as the player would have left it: its entry picked
// when it is one, otherwise typed.
void showInOptionBox(QComboBox* box, const QString& text);
