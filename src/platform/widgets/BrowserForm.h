#pragma once

#include "platform/widgets/FileLists.h"
#include "platform/widgets/Form.h"

class QPushButton;

namespace platform {

class Host;

// A dialog for picking a file: a title, a drive list above a directory list
// on the left, a file list with a pattern on the right and "Go Back" at the
// top right. Choosing a drive shows its root; choosing a folder shows its
// files. Closing it through its frame hides it, as "Go Back" does.
class BrowserForm : public Form {
    Q_OBJECT
public:
    BrowserForm(const Host& host, const QString& caption, const QString& title, qreal titlePoints,
                const QString& pattern, QWidget* parent = nullptr);

    // The three lists. The directory list is reached from outside by tests
    // alone, which drive it as a player's clicks would.
    DriveList* drives() const { return drive1_; }
    DirectoryList* directories() const { return dir1_; }
    FileList* files() const { return file1_; }

    // Starts the lists at a DOS directory, else at the root of drive C, else
    // at the first drive that can be listed.
    void startAt(const std::string& dosPath);

protected:
    virtual void fileClicked() {}
    virtual void fileDoubleClicked() {}
    void frameClosed() override { hide(); }

private:
    void driveChanged(const QString& drive);
    void directoryChanged(const QString& path);

    DriveList* drive1_;
    DirectoryList* dir1_;
    FileList* file1_;
    QPushButton* command1_;
};

} // namespace platform
