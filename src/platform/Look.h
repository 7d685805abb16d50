#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace platform {

// The program's look: captions in Copperplate Gothic Bold where it is
// installed, else in a bold sans-serif of similar width; titles and notices
// in dark red.
QFont captionFont(qreal points);
QColor darkRed();
void paintDarkRed(QWidget* widget);

} // namespace platform
