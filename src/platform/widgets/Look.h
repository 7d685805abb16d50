#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {

// The program's look: captions in Copperplate Gothic Bold where it is
// installed, else in a bold sans-serif of similar width; titles and notices
// in dark red.
QFont captionFont(qreal points);
QColor darkRed();
void paintDarkRed(QWidget* widget);

// A dialog's title: dark red, in the caption face at the given size.
QLabel* titleLabel(const QString& text, qreal points, QWidget* parent);

// A row's label (12 point), the buddy of its control; a control other than
// a button is named after it for screen readers.
QLabel* rowLabel(const QString& caption, QWidget* control, QWidget* parent);

// A command button in the caption face. It is never a default button, so
// Enter in a list never presses it.
QPushButton* captionButton(const QString& caption, const QString& name, QWidget* parent);

} // namespace platform
