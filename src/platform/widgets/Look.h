#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QPalette;
class QPushButton;
class QWidget;

namespace platform {

// The program's look: captions in Copperplate Gothic Bold where it is
// installed, else in a bold sans-serif of similar width; titles and notices
// in dark red.
QFont captionFont(qreal points);

// The dark red of titles and notices (RGB 128, 0, 0) where the window is
// light. Where it is dark, the same hue made bright enough to stand out
// from the window at least 4.5 to 1.
QColor darkRed(const QPalette& palette);

// The contrast ratio of two colours, from 1 (the same) to 21 (black and
// white), as the Web Content Accessibility Guidelines measure it.
double contrastRatio(const QColor& a, const QColor& b);

// Paints a widget's text in darkRed(), and again whenever the desktop's
// palette changes (a dark theme chosen while the program runs).
void paintDarkRed(QWidget* widget);

// Keeps a list's or text box's entries readable while its window is not
// the active one: where the desktop's palette draws them then at less
// than 4.5 to 1 (Adwaita-Dark: #919190 on #2d2d2d), they keep the colour
// they have in the active window. Followed when the palette changes.
void keepReadableUnfocused(QWidget* widget);

// A dialog's title: dark red, in the caption face at the given size.
QLabel* titleLabel(const QString& text, qreal points, QWidget* parent);

// A row's label (12 point), the buddy of its control; a control other than
// a button is named after it for screen readers.
QLabel* rowLabel(const QString& caption, QWidget* control, QWidget* parent);

// A command button in the caption face. It is never a default button, so
// Enter in a list never presses it.
QPushButton* captionButton(const QString& caption, const QString& name, QWidget* parent);

// Gives a button the Look's light grey face (RGB 192, 192, 192) under a
// black caption, drawn so whatever the style: a dark style's own face
// would leave the black caption unreadable.
void paintGreyFace(QPushButton* button);

} // namespace platform
