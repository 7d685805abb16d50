#pragma once

#include "platform/widgets/Form.h"

class QPlainTextEdit;
class QPushButton;

// The built-in manual: the manual page on opening, the fine-tuning page
// once "Fine Tuning" is pressed.
class InstructionsDialog : public platform::Form {
    Q_OBJECT
public:
    InstructionsDialog();
    void load() override;

private:
    void showPage(const char* text);

    QPlainTextEdit* text1_;
    QPushButton* fineTuning_;
};
