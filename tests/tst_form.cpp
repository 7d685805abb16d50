/*
 * Checks how a FormSlot creates, shows, hides and discards its form, and which window buttons a
 * Form carries. The slot tests hand over a factory that ties each CountingForm to a counter in the
 * test, so load runs can be read even when the form is gone. The edit's text tells a kept form
 * ("typed") from a freshly loaded one ("loaded").
 */
#include "platform/Failure.h"
#include "platform/widgets/Form.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// A form that counts its load handler's runs and can be told to fail in it.
class CountingForm : public platform::Form {
public:
    // The counter is held by reference and must outlive the form, so the tests declare it before
    // the slot.
    CountingForm(int& loads, bool failLoad) : loads_(loads), failLoad_(failLoad) {
        edit = new QLineEdit(this);
    }
    void load() override {
        // Counted ahead of the throw, so a failed run still shows as 1.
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
    // A QPointer turns null when its object is destroyed, which lets the end of the test see the
    // deletion.
    QPointer<CountingForm> first = &slot.show();
    first->edit->setText("typed");
    slot.hide();
    QVERIFY(!first->isVisible());
    QCOMPARE(slot.show().edit->text(), "typed");
    QCOMPARE(loads, 1);

    slot.unload();
    QVERIFY(!slot.isLoaded());
    // Still readable after unload, as the form is destroyed only once events are processed.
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
    // Top-level widgets include hidden ones, so a half-loaded form would be found here.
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

QTEST_MAIN(FormTest)
#include "tst_form.moc"
