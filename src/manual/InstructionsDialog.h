#pragma once

#include "platform/widgets/Form.h"

class QPlainTextEdit;
class QPushButton;

// The built-in manual: the manual page on opening, the fine-tuning page
// once "Fine Tuning" is pressed, and how Bolt Rig works on this system once
// "This System" is.
class InstructionsDialog : public platform::Form {
    Q_OBJECT
public:
    InstructionsDialog();
    void load() override;

private:
    // Shows a page; the text box is named after it for screen readers.
    void showPage(QString text, const QString& name);

    QPlainTextEdit* text1_;
    QPushButton* fineTuning_;
    QPushButton* thisSystem_;
};
