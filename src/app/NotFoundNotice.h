#pragma once

#include "platform/widgets/Form.h"

class QLabel;
class QPushButton;

// The notice shown when a game cannot be opened. A click on its text or
// on the notice itself, or Esc, puts it away. Under the text, "Setup..."
// (the default: Enter presses it) opens Setup; where this system has an
// engine for the game asked for, a line says so and a button uses it.
class NotFoundNotice : public platform::Form {
    Q_OBJECT
public:
    explicit NotFoundNotice(QWidget* parent = nullptr);

    static const char* const Text;
    // Under it: how Setup can find the engines this system has.
    static QString findText();

    // Offers an engine this system has: what the line says, and the
    // engine's name for its button ("Use Crispy Doom").
    void offerEngine(const QString& line, const QString& engineName);

signals:
    void setupAsked();
    void engineAsked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_;
    QLabel* findLabel_;
    QLabel* engineLabel_;
    QPushButton* useEngine_;
    QPushButton* setup_;
};
