#include "manual/InstructionsDialog.h"

#include "manual/ManualText.h"
#include "platform/widgets/Look.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

InstructionsDialog::InstructionsDialog() {
    setObjectName(QStringLiteral("mnuInstruc"));
    setWindowTitle(QStringLiteral("Bolt Rig Assualt Manual"));

    auto* title = platform::titleLabel(QStringLiteral("Instructions"), 15.75, this);
    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = text1_->font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    text1_->setFont(font);
    text1_->setFixedSize(520, 300);
    text1_->setAccessibleName(QStringLiteral("Instructions"));
    title->setBuddy(text1_);
    fineTuning_ =
        platform::captionButton(QStringLiteral("Fine Tuning"), QStringLiteral("Command1"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignLeft);
    layout->addWidget(text1_);
    layout->addWidget(fineTuning_, 0, Qt::AlignHCenter);
    connect(fineTuning_, &QPushButton::clicked, this, [this] { showPage(FineTuningText); });
    fixSize();
}

void InstructionsDialog::load() {
    showPage(ManualText);
}

void InstructionsDialog::showPage(const char* text) {
    // The pages break their lines with CR LF; the text box wants LF.
    text1_->setPlainText(
        QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
