#include "platform/widgets/BoxAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace platform {

namespace {

// What a box shows: its edit field's text, or its current entry.
QString shownText(const QComboBox* box) {
    return box->isEditable() ? box->lineEdit()->text() : box->currentText();
}

class BoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit BoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Its name is its label's; its value, and its description, what it
    // shows, so that a screen reader that reads either hears the value.
    // Empty, its description is what its emptiness gives, as its grey
    // placeholder shows it.
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            return QAccessibleWidget::text(t);
        case QAccessible::Value:
            return shownText(box());
        case QAccessible::Description:
            if (const QString shown = shownText(box()); !shown.isEmpty() || !box()->isEditable())
                return shown;
            return box()->lineEdit()->placeholderText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The text it shows, read-only, as a text field's is read.
    QString text(int start, int end) const override {
        return shownText(box()).mid(start, end - start);
    }
    int characterCount() const override { return int(shownText(box()).size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = isValid() && box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    // The open list first, then the edit field of a box one can type into.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    // These indices must agree with childCount and indexOfChild: 0 is the list, and 1 exists only
    // while the box is editable.
    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        // The underlying objects are compared, not the interface pointers.
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    // The point is in screen coordinates, hence mapFromGlobal. Only the edit field is looked for,
    // as the list opens in a popup of its own.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (box()->isEditable() &&
            box()->lineEdit()->rect().contains(box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }
    // The box passes its focus to its edit field, which has it then.
    QAccessibleInterface* focusChild() const override {
        return box()->isEditable() ? child(1) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    // Both actions toggle the list: either one closes it when it is open. Other names are ignored.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Keeps a box's list on its current entry, whatever changed it (a pick, a
// reset by the program), so that the list's selected child that a screen
// reader reads is what the box shows; and tells screen readers of the new
// value.
void followCurrentEntry(QComboBox* box) {
    if (box->property("boltrigFollowed").toBool())
        return;
    box->setProperty("boltrigFollowed", true);
    auto follow = [box] {
        QAbstractItemView* view = box->view();
        // The entry the box shows: its current one, or the one typed.
        int index = box->currentIndex();
        if (box->isEditable() && (index < 0 || box->itemText(index) != shownText(box)))
            index = box->findText(shownText(box), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            view->selectionModel()->clear();
        } else {
            const QModelIndex entry =
                box->model()->index(index, box->modelColumn(), box->rootModelIndex());
            view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
        }
        if (QAccessible::isActive()) {
            QAccessibleEvent described(box, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&described);
            QAccessibleValueChangeEvent value(box, shownText(box));
            QAccessible::updateAccessibility(&value);
        }
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, follow);
    QObject::connect(box, &QComboBox::currentTextChanged, box, follow);
    follow();
}

QAccessibleInterface* boxAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("QComboBox") && object && object->isWidgetType()) {
        auto* box = static_cast<QComboBox*>(object);
        followCurrentEntry(box);
        return new BoxAccessible(box);
    }
    return nullptr;
}

} // namespace

// Qt keeps the interface it has made for a widget, so a box queried before this call keeps its old
// one.
void nameBoxesByTheirLabels() {
    static const bool installed = [] {
        QAccessible::installFactory(boxAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace platform
