#pragma once

#include "platform/widgets/Form.h"

class QPlainTextEdit;
class QPushButton;

// The text file that came with a mod, shown whole and read only, in the
// DOS fixed font's place: a fixed-pitch one, so that its tables and
// pictures of characters line up. Opened from Extras' Text... button,
// modeless; Escape or Close closes it.
class ModTextView : public platform::Form {
    Q_OBJECT
public:
    ModTextView();

    // Shows the text of name ("tropdyn.wad"), whose title is title (empty
    // when its text gives none), read from source.
    void showText(const QString& name, const QString& title, const QString& source,
                  const QString& text);

private:
    QPlainTextEdit* text_;
    QPushButton* close_;
};
