/*
 * Checks the two instruction texts byte for byte, then the dialog that shows them. The exact tests
 * rebuild a text from its paragraphs and compare it with the constant; the viewer test then uses
 * the same constants as what the text widget should hold. The dialog is opened with F9 and has one
 * read-only text widget, which the Fine Tuning and This System buttons refill. The last test
 * drives it by keyboard and reads the widget's accessible name to tell which page is up.
 */
#include "app/MainWindow.h"
#include "manual/InstructionsDialog.h"
#include "manual/ManualText.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/TestDrives.h"
#include "support/WidgetNames.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

using namespace player;

namespace {

// A page put together from its paragraphs, each followed by its line breaks.
QByteArray page(const std::vector<std::pair<const char*, int>>& paragraphs) {
    QByteArray out;
    // The number is how many CR LF pairs follow the paragraph: 2 leaves a blank line after it, 1
    // just ends its line, 0 leaves the text open at its end.
    for (const auto& [text, breaks] : paragraphs) {
        out += text;
        for (int i = 0; i < breaks; ++i)
            out += "\r\n";
    }
    return out;
}

} // namespace

class ManualTest : public QObject {
    Q_OBJECT
private slots:
    void manualTextIsExact();
    void fineTuningTextIsExact();
    void viewerShowsTheManualThenFineTuning();
    void thisSystemPageByKeyboard();
};

void ManualTest::manualTextIsExact() {
    // Neighbouring literals are joined into one paragraph, so where they are split means nothing.
    // Spacing and spelling do count, as the bytes are compared.
    const QByteArray expected = page({
        {"Welcome to Bolt Rig,", 2},
        {"  After using Bolt Rig, you'll never want to go back to DOS.  But, to make sure that "
         "your "
         "experience with Bolt Rig is as good as the creator wanted it to be, we are going to go "
         "over some simple instructions.",
         2},
        {"1. Bolt Rig is a 32-bit WINDOWS95 based program, it will not work under DOS or Windows "
         "3.1.  If you are not sure what operating system you have, but you are reading these "
         "instructions, then you ARE a proud Windows95 owner.",
         2},
        {"2. For your first time using Bolt Rig, you will need to go to the Setup Screen.  To do "
         "so, go to Info on main menu bar and pull down to Setup.  Everytime, thereafter, when you "
         "decide to add a game, you will need to go to Setup.  When you use Setup, it will "
         "automatically erase your old BoltRig.cfg file, so you will have to re-setup all your "
         "games.",
         1},
    });
    QCOMPARE(QByteArray(ManualText), expected);
    QVERIFY(QByteArray(ManualText).startsWith("Welcome to Bolt Rig,"));
    // The last paragraph has a count of 1, so the manual ends in a single line break.
    QVERIFY(QByteArray(ManualText).endsWith("games.\r\n"));
}

void ManualTest::fineTuningTextIsExact() {
    const QByteArray expected = page({
        {"Now for the tough part... As of now you can use Bolt Rig.  But, there is still something "
         "to do to make sure your programs run at their optimal speed.  To do this, follow these "
         "uh... er... simple instructions.",
         1},
        {"       a. Go into Bolt Rig and run your favorite game, let's use Doom for this example.",
         1},
        {"       b. When you get into Doom, immediately quit and Bolt Rig will return you to "
         "Windows.  You will see a partially open MS-DOS window.  Do not close this window yet.",
         1},
        {"       c. Go to the Properties toolbox button on the MS-DOS window and click it.", 1},
        {"       d. This will bring up a screen with six options along the top, they are "
         "'General', 'Program', 'Font', 'Memory', 'Screen',and 'Misc'.",
         1},
        {"       e. Ignore 'General' and 'Font'.  First hit the 'Program' button, this will bring "
         "up another screen.  There are two things you want to change here, the first is where it "
         "says 'Run:' change that option to maximized, and then check the box that says Close on "
         "exit.",
         1},
        {"       f. Now go to the 'Memory' button, in the boxes that say 'Extended EMS Memory' and "
         "'MS-DOS Protected Mode (DPMI) Memory' enter the number 4096.  In the box labeled "
         "'Initial Environment' enter the number 2048.",
         1},
        {"       g. Now go to the 'Screen' button, put a checkmark in the box next to 'Full "
         "Screen'.",
         1},
        {"       h. Lastly, hit the 'Misc' button, uncheck the 'Screen Saver' box and set the "
         "'Idle "
         "Sensitivity' to low.",
         2},
        {"There you go, now your ready to battle with the best of em'.", 0},
    });
    QCOMPARE(QByteArray(FineTuningText), expected);
    // The last paragraph has a count of 0: unlike the manual, this text stops without a line
    // break.
    QVERIFY(!QByteArray(FineTuningText).endsWith("\n"));
}

void ManualTest::viewerShowsTheManualThenFineTuning() {
    TestDrives drives;
    // Locals are destroyed in reverse order, so the window goes before the state and the host it
    // was given, and the drives go last.
    platform::Host host(drives.map());
    AppState state;
    MainWindow window(state, host);
    window.show();
    window.load();
    // Qt matches a window's shortcuts while it is active, so F9 waits for that.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F9);
    InstructionsDialog* manual = window.instructions().get();
    QVERIFY(manual);
    QVERIFY(manual->isVisible());
    QCOMPARE(manual->objectName(), ui::manual::Dialog);
    QCOMPARE(manual->windowTitle(), "Bolt Rig Assualt Manual");
    auto* text = manual->findChild<QPlainTextEdit*>(ui::manual::Text);
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // toPlainText gives a lone line feed for a line break, so the constant's CR LF pairs are
    // reduced before the two are compared.
    const QString shownManual = QString::fromLatin1(ManualText).replace("\r\n", "\n");
    QCOMPARE(text->toPlainText(), shownManual);

    auto* fineTuning = manual->findChild<QPushButton*>(ui::manual::FineTuning);
    QCOMPARE(fineTuning->text(), "Fine Tuning");
    const QString shownFineTuning = QString::fromLatin1(FineTuningText).replace("\r\n", "\n");
    click(fineTuning);
    QCOMPARE(text->toPlainText(), shownFineTuning);
    // A second press stays on Fine Tuning; the button does not switch back to the manual.
    click(fineTuning);
    QCOMPARE(text->toPlainText(), shownFineTuning);

    // Closed and opened again, it shows the manual.
    manual->close();
    // Closing has to unload the dialog, not just hide it. The pointers taken from it above are not
    // used after this, and the text widget is looked up again below.
    QVERIFY(!window.instructions().isLoaded());
    QTest::keyClick(&window, Qt::Key_F9);
    QCOMPARE(
        window.instructions().get()->findChild<QPlainTextEdit*>(ui::manual::Text)->toPlainText(),
        shownManual);
}

void ManualTest::thisSystemPageByKeyboard() {
    ProgramUnderTest program;
    program.start();
    program.press(Qt::Key_F9);
    InstructionsDialog* manual = program.window->instructions().get();
    QVERIFY(manual);
    // Keyboard focus needs an active window; without one, QApplication::focusWidget() could be
    // null in the key clicks below.
    QVERIFY(QTest::qWaitForWindowActive(manual));
    auto* text = manual->findChild<QPlainTextEdit*>(ui::manual::Text);
    QCOMPARE(text->accessibleName(), "Instructions");
    auto* thisSystem = manual->findChild<QPushButton*>(ui::manual::ThisSystem);
    QVERIFY(thisSystem);
    QCOMPARE(thisSystem->accessibleName(), "This System");

    // Tab from the text reaches Fine Tuning, then This System; Space presses it.
    text->setFocus(Qt::TabFocusReason);
    // An editable QPlainTextEdit keeps Tab for itself by default, so this step also depends on the
    // text being read-only or set to let Tab through. The key goes to whichever widget has the
    // focus, so the real tab order is followed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), ui::manual::FineTuning);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), thisSystem);
    QTest::keyClick(thisSystem, Qt::Key_Space);
    // thisSystemText() is called again here and compared whole, so it must give the same text as
    // it did when the button was pressed.
    QCOMPARE(text->toPlainText(), QString::fromStdString(thisSystemText()));
    QCOMPARE(text->accessibleName(), "This System");
    // The comparison above would hold for a page lacking a topic, so the words a player needs are
    // looked for one by one, and a missing one is printed as the failure.
    for (const char* words :
         {"Find Engines", "IWAD", "drive Z:", "DOSBox", "Network play", "Extras", "last-launch.ini",
          "writes all four games' locations at once", "savegames", "boltrig/responses/<hash>",
          "engine-*.log"})
        QVERIFY2(text->toPlainText().contains(words), words);
    // Each engine's save folder, from its row of the engine table.
    for (const char* folder :
         {"Chocolate Doom keeps saves in ~/.local/share/chocolate-doom/savegames/<iwad>/",
          "Crispy Doom in ~/.local/share/crispy-doom/savegames/<iwad>/",
          "Woof! in ~/.local/share/woof/."})
        QVERIFY2(text->toPlainText().contains(folder), folder);

    // Its mnemonic works from anywhere in the dialog, and Fine Tuning comes back.
    click(manual->findChild<QPushButton*>(ui::manual::FineTuning));
    // Leaving This System first makes the next check mean something: the name has to change back
    // because of the key.
    QCOMPARE(text->accessibleName(), "Fine Tuning");
    // Qt answers a button's mnemonic with an animated click that fires a moment later, so the name
    // is polled instead of read at once.
    QTest::keyClick(manual, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(text->accessibleName(), "This System");
}

// Gives the test a main with a QApplication, which widgets need. The moc include after it is there
// because a Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ManualTest)
#include "tst_manual.moc"
