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
    platform::keepReadableUnfocused(text1_);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = text1_->font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    text1_->setFont(font);
    text1_->setFixedSize(520, 300);
    title->setBuddy(text1_);
    fineTuning_ =
        platform::captionButton(QStringLiteral("Fine Tuning"), QStringLiteral("Command1"), this);
    thisSystem_ = platform::captionButton(QStringLiteral("&This System"),
                                          QStringLiteral("cmdThisSystem"), this);
    thisSystem_->setAccessibleName(QStringLiteral("This System"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignLeft);
    layout->addWidget(text1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fineTuning_);
    buttons->addWidget(thisSystem_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setTabOrder(text1_, fineTuning_);
    setTabOrder(fineTuning_, thisSystem_);
    connect(fineTuning_, &QPushButton::clicked, this, [this] {
        showPage(QString::fromLatin1(FineTuningText), QStringLiteral("Fine Tuning"));
    });
    connect(thisSystem_, &QPushButton::clicked, this, [this] {
        showPage(QString::fromStdString(thisSystemText()), QStringLiteral("This System"));
    });
    fixSize();
}

void InstructionsDialog::load() {
    showPage(QString::fromLatin1(ManualText), QStringLiteral("Instructions"));
}

void InstructionsDialog::showPage(QString text, const QString& name) {
    text1_->setAccessibleName(name);
    // The pages break their lines with CR LF; the text box wants LF.
    text1_->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
