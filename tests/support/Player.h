#pragma once

// What a player does with the program's widgets: picks list entries, types,
// clicks, presses keys and answers prompts.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace player {

// Clicks the tab of the page a control is on, when that page is not the
// one shown (a dialog of pages), as a player goes to it first.
inline void openPageOf(QWidget* control) {
    for (QWidget* child = control; child && child->parentWidget(); child = child->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget());
        if (!tabs || child->parentWidget() != tabs->findChild<QStackedWidget*>())
            continue;
        const int page = tabs->indexOf(child);
        if (page >= 0 && tabs->currentIndex() != page && tabs->isVisible()) {
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
            QTRY_COMPARE(tabs->currentIndex(), page);
        }
    }
}

// Opens the box's list and picks the entry with the keyboard.
inline void pick(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(index >= 0, qPrintable(text));
    openPageOf(box);
    box->setFocus();
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentText(), text);
}

// Types into the box's edit field, replacing what it held.
inline void type(QComboBox* box, const QString& text) {
    openPageOf(box);
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Picks the Warp entry of a map ("2", "E1M4"), whatever title the IWAD
// and the files give it.
inline void pickMap(QComboBox* warp, const QString& map) {
    for (int i = 0; i < warp->count(); ++i)
        if (const QString text = warp->itemText(i); text == map || text.startsWith(map + ' ')) {
            pick(warp, text);
            return;
        }
    QFAIL(qPrintable("no entry for " + map));
}

inline void click(QPushButton* button) {
    QVERIFY(button);
    openPageOf(button);
    QVERIFY2(button->isVisible(), qPrintable(button->text()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Double-clicks the list entry with this text.
inline void doubleClick(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    const QRect rect = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

inline void singleClick(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
}

// Arranges for the next modal prompt to be answered with text, or
// cancelled, as soon as it appears (within ten seconds). The watch is the
// application's, so that a prompt that never comes leaks nothing; a test
// that expects none deletes the returned watch before prompt goes.
inline QPointer<QTimer> answerNextPrompt(const QString& text, bool cancel = false,
                                         QString* prompt = nullptr) {
    auto* timer = new QTimer(qApp);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog && waited.elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog)
            return;
        if (prompt)
            *prompt = dialog->labelText();
        if (cancel) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
    });
    timer->start(5);
    return timer;
}

// The message of that object name on screen, or null.
inline QMessageBox* messageNamed(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

// The failure message on screen, or null.
inline QMessageBox* failureMessage() {
    return messageNamed(QStringLiteral("failureMessage"));
}

// The message that tells a waiting player where the other one joins, or null.
inline QMessageBox* waitingMessage() {
    return messageNamed(QStringLiteral("waitingMessage"));
}

// Reads the waiting message and presses its OK, which starts the game.
inline QString startFromWaitingMessage() {
    QMessageBox* box = waitingMessage();
    if (!box)
        return {};
    const QString text = box->text();
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return text;
}

inline int visibleFailureMessages() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += w->objectName() == "failureMessage" && w->isVisible();
    return count;
}

inline void closeFailureMessages() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "failureMessage")
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace player
