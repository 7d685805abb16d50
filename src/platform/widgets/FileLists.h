#pragma once

#include "platform/dos/DriveMap.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>

#include <string>

namespace platform {

// A host name or path as text: UTF-8, with what cannot be decoded shown as
// replacement characters.
QString shown(const std::string& bytes);

// The drive, directory and file lists of the browsing dialogs. They show
// the drive map in DOS terms: drive letters, and folder and file names as
// they are on the host; the paths they report are DOS paths. Names are kept
// as the host's bytes, so that whatever is listed can be opened; a name that
// is not valid UTF-8 is only shown with replacement characters. A path that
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

// A list that shows when it has the keyboard focus, with the frame the
// style gives a focused edit field (and so the drop-down lists).
class FramedList : public QListWidget {
    Q_OBJECT
public:
    explicit FramedList(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class DirectoryList : public FramedList {
    Q_OBJECT
public:
    explicit DirectoryList(const DriveMap& drives, QWidget* parent = nullptr);
    // The DOS path shown, as the host's bytes, and as text.
    const std::string& dosPath() const { return path_; }
    QString path() const { return shown(path_); }
    // Shows the folders from the drive's root down to path, and the folders
    // inside it; emits pathChanged.
    void setPath(const std::string& dosPath);
    void setPath(const QString& dosPath) { setPath(dosPath.toStdString()); }
    void setPath(const char* dosPath) { setPath(std::string(dosPath)); }

    // Typing a folder's name goes to it, whatever its indentation.
    void keyboardSearch(const QString& search) override;

signals:
    void pathChanged(const QString& dosPath);

private:
    const DriveMap& drives_;
    std::string path_;
    QString typed_;
    QElapsedTimer sinceTyped_;
};

class FileList : public FramedList {
    Q_OBJECT
public:
    FileList(const DriveMap& drives, const QString& pattern, QWidget* parent = nullptr);
    // The DOS path listed, as the host's bytes, and as text.
    const std::string& dosPath() const { return path_; }
    QString path() const { return shown(path_); }
    // For tests: the pattern the list shows files of.
    QString pattern() const { return pattern_; }
    void setPath(const std::string& dosPath);
    void setPath(const QString& dosPath) { setPath(dosPath.toStdString()); }
    void setPath(const char* dosPath) { setPath(std::string(dosPath)); }
    // The selected file's name as the host's bytes, or empty; and as text.
    std::string dosFileName() const;
    QString fileName() const { return shown(dosFileName()); }
    // The DOS path of the selected file (path, one backslash, name), as the
    // host's bytes, or empty.
    std::string dosFilePath() const;
    // Selects the file of that name (the host's bytes), or nothing when it is
    // empty or not listed, without telling anyone.
    void selectFile(const std::string& name);

signals:
    void fileClicked();       // a file was selected, by mouse or keyboard
    void fileDoubleClicked(); // a file was double-clicked or Enter was pressed on it

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const DriveMap& drives_;
    QString pattern_;
    std::string path_;
};

} // namespace platform
