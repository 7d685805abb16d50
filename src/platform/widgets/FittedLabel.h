#pragma once

#include <QLabel>

namespace platform {

// A label of a few lines that keeps its size whatever it says: its text is
// wrapped into the lines it has, the last of them cut short with "…" when
// more would follow, and then the whole text is its tooltip. Its window
// never grows or shrinks with what it says.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    FittedLabel(int lines, QWidget* parent);

    void setText(const QString& text);
    // The tooltip when all of the text is seen; after the text when not.
    void setTip(const QString& tip);
    // Whether the whole text is seen.
    bool fits() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines shown at the label's width, and whether text is left over.
    QStringList shownLines(bool* cut) const;
    void showTip();

    int lines_;
    QString tip_;
};

} // namespace platform
