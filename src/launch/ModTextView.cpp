/*
 * Builds the window once, a read-only text box above a Close button; showText then puts each text
 * and its caption into the same widgets.
 */
#include "launch/ModTextView.h"

#include "platform/widgets/Look.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ModTextView::ModTextView() {
    setObjectName(QStringLiteral("frmModText"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("txtModText"));
    text_->setReadOnly(true);
    // A line wider than the box scrolls sideways, as wrapping would break up tables.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The template's 80 columns, and as many lines as fit a small screen.
    const QFontMetrics metrics(text_->font());
    text_->setFixedSize(metrics.horizontalAdvance(QString(80, u'M')) + 32,
                        metrics.lineSpacing() * 24 + 16);
    close_ = platform::captionButton(QStringLiteral("Close"), QStringLiteral("cmdTextClose"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    setTabOrder(text_, close_);
    setEnterButton(close_);
    connect(close_, &QPushButton::clicked, this, &ModTextView::unload);
    fixSize();
}

void ModTextView::showText(const QString& name, const QString& title, const QString& source,
                           const QString& text) {
    // The two-argument arg fills both places in one pass, so a %1 within a mod's title stays as it
    // is. The title Dyn and the name a.wad give "Text of Dyn (a.wad)".
    setWindowTitle(title.isEmpty() ? QStringLiteral("Text of %1").arg(name)
                                   : QStringLiteral("Text of %1 (%2)").arg(title, name));
    text_->setAccessibleName(windowTitle());
    text_->setAccessibleDescription(source);
    text_->setPlainText(text);
    // The view may still stand where the last text was left, so each one starts at its top.
    text_->moveCursor(QTextCursor::Start);
    text_->setFocus();
}
