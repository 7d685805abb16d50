/*
 * Builds a file-picking dialog whose three lists follow one another through signals. A new drive
 * sets the folder list to that drive's root, and a new folder updates the drive box and fills the
 * file list. Signals of the drive box are blocked while code sets it, so that the chain runs one
 * way.
 */
#include "platform/widgets/BrowserForm.h"

#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace platform {

BrowserForm::BrowserForm(const Host& host, const QString& caption, const QString& title,
                         qreal titlePoints, const QString& pattern, QWidget* parent)
    : Form(parent) {
    setWindowTitle(caption);

    QLabel* titleLabel = platform::titleLabel(title, titlePoints, this);
    drive1_ = new DriveList(host.driveMap(), this);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setAccessibleName(QStringLiteral("Drive"));
    dir1_ = new DirectoryList(host.driveMap(), this);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setAccessibleName(QStringLiteral("Folders"));
    file1_ = new FileList(host.driveMap(), pattern, this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setAccessibleName(QStringLiteral("Files (%1)").arg(pattern));
    command1_ = captionButton(QStringLiteral("Go Back"), QStringLiteral("Command1"), this);
    // The lists grow with the desktop's font, as every other control does:
    // thirty characters wide, as many rows as a player can scan at once.
    const QFontMetrics metrics(file1_->font());
    // With an average character width of 7 this gives 220, as 210 is too little; with 9 it gives
    // 270.
    const int width = std::max(220, metrics.averageCharWidth() * 30);
    // A font 15 high gives rows of 18, so the folder list gets its minimum of 240 (13 rows need
    // 234) and the file list exactly 270.
    const int row = std::max(metrics.height(), 16) + 2;
    dir1_->setFixedSize(width, std::max(240, row * 13));
    file1_->setFixedSize(width, std::max(270, row * 15));

    auto* layout = new QGridLayout(this);
    layout->addWidget(titleLabel, 0, 0, 1, 1);
    layout->addWidget(command1_, 0, 1, 1, 1, Qt::AlignRight);
    layout->addWidget(drive1_, 1, 0);
    layout->addWidget(dir1_, 2, 0);
    layout->addWidget(file1_, 1, 1, 2, 1);
    setTabOrder(drive1_, dir1_);
    setTabOrder(dir1_, file1_);
    setTabOrder(file1_, command1_);

    // No folder has been listed at this point; startAt does that and relies on these connections
    // to fill the file list.
    connect(drive1_, &DriveList::driveChanged, this, &BrowserForm::driveChanged);
    connect(dir1_, &DirectoryList::pathChanged, this, &BrowserForm::directoryChanged);
    // Subclasses override the click handlers, and an exception must not escape into Qt's event
    // loop, hence guarded.
    connect(file1_, &FileList::fileClicked, this,
            [this] { guarded(this, [this] { fileClicked(); }); });
    connect(file1_, &FileList::fileDoubleClicked, this,
            [this] { guarded(this, [this] { fileDoubleClicked(); }); });
    connect(command1_, &QPushButton::clicked, this, [this] { hide(); });
    fixSize();
}

// The first candidate that does not raise Failure wins, and its pathChanged signal updates the
// other two lists. When all of them fail, the lists stay as they were and no message is shown.
void BrowserForm::startAt(const std::string& dosPath) {
    std::vector<std::string> candidates{dosPath, "C:\\"};
    for (int i = 0; i < drive1_->count(); ++i)
        candidates.push_back(drive1_->itemData(i).toString().toStdString() + "\\");
    for (const std::string& candidate : candidates) {
        try {
            dir1_->setPath(candidate);
            return;
        } catch (const Failure&) {
            // try the next place
        }
    }
}

void BrowserForm::driveChanged(const QString& drive) {
    try {
        dir1_->setPath(drive.toStdString() + "\\");
    } catch (const Failure& failure) {
        showFailure(this, failure.what());
        // The folder list still shows its old folder, so the drive box goes back to that folder's
        // drive, without a signal that would list it again.
        QSignalBlocker blocker(drive1_);
        drive1_->setDrive(dir1_->path());
    }
}

void BrowserForm::directoryChanged(const QString& path) {
    {
        // Unblocked, a move to D:\GAMES from drive C would emit driveChanged and send the folder
        // list back to D:\.
        QSignalBlocker blocker(drive1_);
        drive1_->setDrive(path);
    }
    // path is text decoded for display, which may not keep every byte of a name, so the folder is
    // asked for again as bytes.
    guarded(this, [&] { file1_->setPath(dir1_->dosPath()); });
}

} // namespace platform
