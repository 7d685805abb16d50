#pragma once

#include <QWidget>

class QAbstractButton;

namespace platform {

// The title bar a window carries where the window system leaves it to the
// program (Wayland): the window's caption and a close button, nothing
// else, drawn in the desktop's palette. Dragging it moves the window.
// It sits above the window's layout, in the window's top margin, and the
// window is kept wide enough for the whole caption.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    explicit TitleBar(QWidget* window);

    // The width the window needs for its caption and the close button.
    int neededWidth() const;
    // Keeps a window whose layout fixes its size at least as wide as
    // neededWidth(), by widening its side margins: the content stays as its
    // layout asks, centred.
    void fitWindow();

    // Whether it shows its window as the active one: the window is active,
    // or has the keyboard. (On Wayland the keyboard can come back to a
    // window, after a message box over it closes, before Qt counts the
    // window active again; the title follows the keyboard.)
    bool showsActive() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
    QFont captionFontOf() const;

    QWidget* window_;
    QAbstractButton* close_;
    int extra_ = 0; // the side margins added for the caption, in all
};

} // namespace platform
