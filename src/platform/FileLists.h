#pragma once

#include "platform/DriveMap.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>

namespace platform {

// The drive, directory and file lists of the browsing dialogs. They show
// the drive map in DOS terms: drive letters, and folder and file names as
// they are on the host; the paths they report are DOS paths. A path that
// cannot be listed is a failure, and the list keeps what it showed.

class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(const DriveMap& drives, QWidget* parent = nullptr);
    // "C:" for drive C.
    QString drive() const;
    void setDrive(const QString& drive);

signals:
    void driveChanged(const QString& drive);

private:
    const DriveMap& drives_;
};

class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryList(const DriveMap& drives, QWidget* parent = nullptr);
    QString path() const { return path_; }
    // Shows the folders from the drive's root down to path, and the folders
    // inside it; emits pathChanged.
    void setPath(const QString& dosPath);

    // Typing a folder's name goes to it, whatever its indentation.
    void keyboardSearch(const QString& search) override;

signals:
    void pathChanged(const QString& dosPath);

private:
    const DriveMap& drives_;
    QString path_;
    QString typed_;
    QElapsedTimer sinceTyped_;
};

class FileList : public QListWidget {
    Q_OBJECT
public:
    FileList(const DriveMap& drives, const QString& pattern, QWidget* parent = nullptr);
    QString path() const { return path_; }
    QString pattern() const { return pattern_; }
    void setPath(const QString& dosPath);
    // The selected file's name, or empty.
    QString fileName() const;
    // The DOS path of the selected file: path, one backslash, name.
    QString filePath() const;

signals:
    void fileClicked();       // a file was selected, by mouse or keyboard
    void fileDoubleClicked(); // a file was double-clicked or Enter was pressed on it

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const DriveMap& drives_;
    QString pattern_;
    QString path_;
};

} // namespace platform
