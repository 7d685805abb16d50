#include "platform/FileLists.h"

#include "platform/Failure.h"
#include "platform/FailureMessage.h"
#include "platform/WheelGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace platform {

namespace {
constexpr int PathRole = Qt::UserRole;
}

DriveList::DriveList(const DriveMap& drives, QWidget* parent) : QComboBox(parent), drives_(drives) {
    changeOnWheelOnlyWithFocus(this);
    for (char letter : drives_.drives()) {
        const QString drive = QString(QChar(letter)) + ':';
        addItem(drive, drive);
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(drives_.linkOf(letter), ec);
        if (!ec)
            setItemData(count() - 1, QString::fromStdString(target.string()), Qt::ToolTipRole);
    }
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int) { emit driveChanged(drive()); });
}

QString DriveList::drive() const {
    return currentData().toString();
}

void DriveList::setDrive(const QString& drive) {
    const int index = findData(drive.left(2).toUpper());
    if (index >= 0)
        setCurrentIndex(index);
}

DirectoryList::DirectoryList(const DriveMap& drives, QWidget* parent)
    : QListWidget(parent), drives_(drives) {
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        guarded(this, [&] { setPath(item->data(PathRole).toString()); });
    });
}

void DirectoryList::setPath(const QString& dosPath) {
    const DosPath path = parseDosPath(dosPath.toStdString());
    const auto children = drives_.folders(path.text()); // fails before anything changes

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QSignalBlocker blocker(this);
    clear();
    DosPath level{path.drive, {}};
    auto add = [&](const QString& text, const DosPath& at, int depth, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, this);
        item->setData(PathRole, QString::fromStdString(at.text()));
    };
    add(QString::fromStdString(level.text()), level, 0, open);
    int depth = 1;
    for (const auto& name : path.names) {
        level.names.push_back(name);
        add(QString::fromStdString(name), level, depth++, open);
    }
    setCurrentRow(count() - 1);
    for (const auto& name : children) {
        DosPath child = path;
        child.names.push_back(name);
        add(QString::fromStdString(name), child, depth, closed);
    }
    path_ = QString::fromStdString(path.text());
    blocker.unblock();
    emit pathChanged(path_);
}

void DirectoryList::keyboardSearch(const QString& search) {
    if (search.isEmpty())
        return;
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.restart();
    typed_ += search;
    // A first letter moves on to the next match; more letters refine the current one.
    const int start = currentRow() + (typed_.size() == 1 ? 1 : 0);
    for (int i = 0; i < count(); ++i) {
        const int row = (start + i + count()) % count();
        if (item(row)->text().trimmed().startsWith(typed_, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            return;
        }
    }
}

FileList::FileList(const DriveMap& drives, const QString& pattern, QWidget* parent)
    : QListWidget(parent), drives_(drives), pattern_(pattern) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            emit fileClicked();
    });
    connect(this, &QListWidget::itemActivated, this, [this] { emit fileDoubleClicked(); });
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // The arrow keys pick a file, as a click does. With nothing picked yet,
    // the first of them picks the file under the keyboard cursor (the first
    // file, when the list has just taken the focus) instead of moving on.
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    QListWidgetItem* current = currentItem();
    if (arrow && current && selectedItems().isEmpty() && event->modifiers() == Qt::NoModifier) {
        current->setSelected(true);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
    current = currentItem();
    if (current && !current->isSelected() &&
        (arrow || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
         event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown))
        current->setSelected(true);
}

void FileList::setPath(const QString& dosPath) {
    const DosPath path = parseDosPath(dosPath.toStdString());
    const auto names = drives_.files(path.text(), pattern_.toStdString());
    QSignalBlocker blocker(this);
    clear();
    for (const auto& name : names)
        addItem(QString::fromStdString(name));
    path_ = QString::fromStdString(path.text());
}

QString FileList::fileName() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QString FileList::filePath() const {
    if (fileName().isEmpty())
        return {};
    return path_ + (path_.endsWith('\\') ? "" : "\\") + fileName();
}

} // namespace platform
