/*
 * Replaces Qt's accessibility interface for combo boxes through a factory that is installed once.
 * When an assistive tool asks about a box, Qt calls the factory, and the object it returns reads
 * name, value, state, children and actions live from the widget, keeping no copy of its own.
 */
#include "platform/widgets/BoxAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace platform {

namespace {

class BoxAccessible : public QAccessibleWidget {
public:
    explicit BoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            // A name set on the box wins; otherwise the base class looks for a label that has the
            // box as its buddy.
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            return QAccessibleWidget::text(t);
        case QAccessible::Value:
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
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

// Qt asks with the widget's class name first, then with those of its base classes, so a subclass
// of QComboBox arrives here too unless a factory has answered for its own name, as one does for
// DriveList. Returning null leaves the object to other factories.
QAccessibleInterface* boxAccessible(const QString& key, QObject* object) {
    if (key == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new BoxAccessible(static_cast<QComboBox*>(object));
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
