#pragma once

#include "platform/widgets/Form.h"

class QLabel;

// The notice shown when a game cannot be opened. A click anywhere on it
// (or Enter, Space or Esc) puts it away.
class NotFoundNotice : public platform::Form {
    Q_OBJECT
public:
    explicit NotFoundNotice(QWidget* parent = nullptr);

    static const char* const Text;
    // Under it: how Setup can find the engines this system has.
    static const char* const FindText;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_;
    QLabel* findLabel_;
};
