#include "platform/widgets/FileLists.h"

#include "platform/Failure.h"
#include "platform/widgets/FailureMessage.h"
#include "platform/widgets/Look.h"
#include "platform/widgets/WheelGuard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

namespace {
// The host's bytes of an entry: a folder's DOS path, a file's name.
constexpr int BytesRole = Qt::UserRole;

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string bytesIn(const QListWidgetItem* item) {
    const QByteArray bytes = item->data(BytesRole).toByteArray();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
} // namespace

QString shown(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

namespace {

// How screen readers meet the drive list: by its name, "Drive", and the
// drive chosen as its value. (Qt names a drop-down list after its current
// text on this host, and expects a label beside it to say what it is.)
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(QWidget* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        auto* list = static_cast<QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            return list->accessibleName();
        case QAccessible::Value:
            return list->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* driveListAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("platform::DriveList") && object && object->isWidgetType())
        return new DriveListAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

DriveList::DriveList(const DriveMap& drives, QWidget* parent) : QComboBox(parent), drives_(drives) {
    static const bool accessible = [] {
        QAccessible::installFactory(driveListAccessible);
        return true;
    }();
    (void)accessible;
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

bool FramedList::event(QEvent* event) {
    const bool handled = QListWidget::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = 1;
        frame.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    }
    return handled;
}

void FramedList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    update();
}

void FramedList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    update();
}

FramedList::FramedList(QWidget* parent) : QListWidget(parent) {
    keepReadableUnfocused(this);
}

DirectoryList::DirectoryList(const DriveMap& drives, QWidget* parent)
    : FramedList(parent), drives_(drives) {
    setTextElideMode(Qt::ElideNone);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { guarded(this, [&] { setPath(bytesIn(item)); }); });
}

void DirectoryList::setPath(const std::string& dosPath) {
    const DosPath path = parseDosPath(dosPath);
    const auto children = drives_.folders(path.text()); // fails before anything changes

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QSignalBlocker blocker(this);
    clear();
    DosPath level{path.drive, {}};
    // Each item is complete before the list takes it, so the list hears of it once.
    auto add = [&](const std::string& name, const DosPath& at, int depth, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + shown(name));
        item->setData(BytesRole, bytesOf(at.text()));
        // A screen reader says the folder's name, not the spaces that
        // show its depth.
        item->setData(Qt::AccessibleTextRole, shown(name));
        addItem(item);
    };
    add(level.text(), level, 0, open);
    int depth = 1;
    for (const auto& name : path.names) {
        level.names.push_back(name);
        add(name, level, depth++, open);
    }
    setCurrentRow(count() - 1);
    for (const auto& name : children) {
        DosPath child = path;
        child.names.push_back(name);
        add(name, child, depth, closed);
    }
    path_ = path.text();
    blocker.unblock();
    emit pathChanged(shown(path_));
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
    : FramedList(parent), drives_(drives), pattern_(pattern) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A long name scrolls; it is never cut short with an ellipsis.
    setTextElideMode(Qt::ElideNone);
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
    FramedList::keyPressEvent(event);
    current = currentItem();
    if (current && !current->isSelected() &&
        (arrow || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
         event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown))
        current->setSelected(true);
}

void FileList::setPath(const std::string& dosPath) {
    const DosPath path = parseDosPath(dosPath);
    const auto names = drives_.files(path.text(), pattern_.toStdString());
    QSignalBlocker blocker(this);
    clear();
    for (const auto& name : names) {
        auto* item = new QListWidgetItem(shown(name));
        item->setData(BytesRole, bytesOf(name));
        addItem(item);
    }
    path_ = path.text();
}

std::string FileList::dosFileName() const {
    const auto selected = selectedItems();
    return selected.isEmpty() ? std::string() : bytesIn(selected.first());
}

std::string FileList::dosFilePath() const {
    const std::string name = dosFileName();
    if (name.empty())
        return {};
    return path_ + (path_.back() == '\\' ? "" : "\\") + name;
}

} // namespace platform

namespace platform {

void FileList::selectFile(const std::string& name) {
    QSignalBlocker blocker(this);
    clearSelection();
    for (int row = 0; !name.empty() && row < count(); ++row)
        if (bytesIn(item(row)) == name) {
            setCurrentRow(row);
            item(row)->setSelected(true);
            scrollToItem(item(row));
            return;
        }
    setCurrentRow(-1);
}

} // namespace platform
