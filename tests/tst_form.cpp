/*
 * Checks a form and the slot that owns it: the slot builds the form through a factory lambda when
 * first asked, runs its load handler once per creation, and keeps the same object through hide and
 * show until it is unloaded. The slot tests count handler runs in an int local to the test, which
 * the form holds by reference. The other two tests build a form directly and look at its window
 * flags and its size on the screen.
 */
#include "platform/Failure.h"
#include "platform/widgets/Form.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form that counts its load handler's runs and can be told to fail in it.
class CountingForm : public platform::Form {
public:
    // The counter is the caller's and must outlive the form, so each test declares it before the
    // slot or form.
    CountingForm(int& loads, bool failLoad) : loads_(loads), failLoad_(failLoad) {
        edit = new QLineEdit(this);
    }
    void load() override {
        // Counted before the throw, so a failed run counts as well.
        ++loads_;
        if (failLoad_)
            throw platform::Failure("the load handler failed");
        edit->setText("loaded");
    }
    QLineEdit* edit;

private:
    int& loads_;
    bool failLoad_;
};

} // namespace

class FormTest : public QObject {
    Q_OBJECT
private slots:
    void loadRunsOncePerCreation();
    void hideKeepsContentsAndUnloadStartsAfresh();
    void aFailedLoadLeavesNothingBehind();
    void isAFixedModelessDialog();
    void isNeverLargerThanTheScreen_data();
    void isNeverLargerThanTheScreen();
};

void FormTest::loadRunsOncePerCreation() {
    int loads = 0;
    platform::FormSlot<CountingForm> slot(
        [&] { return std::make_unique<CountingForm>(loads, false); });
    QVERIFY(!slot.isLoaded());
    CountingForm& form = slot.load();
    QCOMPARE(loads, 1);
    QVERIFY(!form.isVisible()); // created hidden
    QCOMPARE(&slot.show(), &form);
    QVERIFY(form.isVisible());
    QCOMPARE(&slot.show(), &form);
    QCOMPARE(loads, 1);
}

void FormTest::hideKeepsContentsAndUnloadStartsAfresh() {
    int loads = 0;
    platform::FormSlot<CountingForm> slot(
        [&] { return std::make_unique<CountingForm>(loads, false); });
    // A QPointer turns null by itself when the form is destroyed, which the last check waits for.
    QPointer<CountingForm> first = &slot.show();
    first->edit->setText("typed");
    slot.hide();
    QVERIFY(!first->isVisible());
    // Another run of the load handler would have put "loaded" over the typed text.
    QCOMPARE(slot.show().edit->text(), "typed");
    QCOMPARE(loads, 1);

    slot.unload();
    QVERIFY(!slot.isLoaded());
    // Still the old form, which has to exist here to be asked: unload() hides it at once, but its
    // destruction waits for the event loop.
    QVERIFY(!first->isVisible());
    CountingForm& second = slot.show();
    QCOMPARE(loads, 2);
    QCOMPARE(second.edit->text(), "loaded");
    QTRY_VERIFY(first.isNull()); // destroyed once control returned to the event loop
}

void FormTest::aFailedLoadLeavesNothingBehind() {
    int loads = 0;
    platform::FormSlot<CountingForm> slot(
        [&] { return std::make_unique<CountingForm>(loads, true); });
    QVERIFY_THROWS_EXCEPTION(platform::Failure, slot.show());
    QCOMPARE(loads, 1);
    QVERIFY(!slot.isLoaded());
    // A form without a parent is a top-level widget, so one left over from the failed load would
    // be listed here.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!dynamic_cast<CountingForm*>(widget));
}

void FormTest::isAFixedModelessDialog() {
    int loads = 0;
    CountingForm form(loads, false);
    QVERIFY(!form.isModal());
    QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
}

namespace {

// A form whose rows ask for a size.
class SizedForm : public platform::Form {
public:
    explicit SizedForm(QSize rows) {
        auto* content = new QWidget(this);
        content->setMinimumSize(rows);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(content);
        // Comes last, once the layout holds the content whose minimum size it has to ask for.
        fixSize();
    }
};

} // namespace

void FormTest::isNeverLargerThanTheScreen_data() {
    QTest::addColumn<QSize>("rows");
    QTest::newRow("small: as its layout asks") << QSize(300, 200);
    QTest::newRow("wider than the screen") << QSize(5000, 200);
    QTest::newRow("taller than the screen") << QSize(300, 5000);
}

void FormTest::isNeverLargerThanTheScreen() {
    QFETCH(QSize, rows);
    SizedForm form(rows);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(form.width() <= free.width() && form.height() <= free.height(),
             qPrintable(QStringLiteral("%1x%2").arg(form.width()).arg(form.height())));
    // Fixed at that size, whatever the layout asks for later.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // Only rows that fit must get their full size: on a 1920x1080 screen 300x200 is checked here,
    // 5000x200 is not.
    if (rows.width() < free.width() && rows.height() < free.height())
        QVERIFY(form.width() >= rows.width() && form.height() >= rows.height());
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
