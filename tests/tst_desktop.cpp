// The program on the desktops players use: run once on X11 (Xvfb with the
// openbox window manager, tests/desktop/under-xvfb.sh) and once on Wayland
// (weston, tests/desktop/under-weston.sh). Every window opens from its key
// and closes; each wears the Look's frame, a title and a close button, with
// the whole caption; a second start brings its game's dialog forward with
// the desktop's token; a compositor without a keyboard opens a dialog
// without the program crashing; files dragged from another window on X11
// join the Files of the game whose dialog they are dropped on.

#include "app/ProgramOptions.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "manual/InstructionsDialog.h"
#include "platform/desktop/RunningCopy.h"
#include "platform/widgets/TitleBar.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QAbstractButton>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace fs = std::filesystem;
using namespace player;

namespace {

bool onWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// The four games located in folders of their own on drive C.
struct Program : ProgramUnderTest {
    Program() {
        for (const char* folder : {"DOOM", "DOOM2", "HERETIC", "HEXEN"})
            fs::create_directories(drives.driveC() / folder);
        drives.put("BoltRig.cfg", "C:\\DOOM\\DOOM.EXE\r\nC:\\DOOM2\\DOOM2.EXE\r\n"
                                  "C:\\HERETIC\\HERETIC.EXE\r\nC:\\HEXEN\\HEXEN.EXE\r\n"
                                  "C:\\DOOM\r\nC:\\DOOM2\r\nC:\\HERETIC\r\nC:\\HEXEN\r\n");
        start();
    }
};

// Presses a key of the main window's menu, with the main window in front.
void press(Program& program, Qt::Key key) {
    program.window->activateWindow();
    QTRY_VERIFY(program.window->isActiveWindow());
    QTRY_COMPARE(QGuiApplication::focusWindow(), program.window->windowHandle());
    QTest::keyClick(program.window.get(), key);
}

// Closes a window as a player does: with its own close button where it
// draws its frame, else with the window manager's, which sends the window
// a close request.
void closeAsAPlayer(QWidget* window) {
    if (auto* bar = window->findChild<platform::TitleBar*>()) {
        auto* close = bar->findChild<QAbstractButton*>("closeButton");
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        return;
    }
    QVERIFY(window->windowHandle());
    QCloseEvent request;
    QCoreApplication::sendEvent(window->windowHandle(), &request);
}

// A window that drags files as a file manager does, when pressed.
class FileSource : public QLabel {
public:
    explicit FileSource(QList<QUrl> urls)
        : QLabel(QStringLiteral("Files")), urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("Files"));
        setFixedSize(200, 120);
    }
    bool dragged = false;

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        dragged = true;
        drag->exec(Qt::CopyAction);
    }

private:
    QList<QUrl> urls_;
};

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void everyWindowOpensAndCloses();
    void everyWindowWearsTheLooksFrame();
    void aSecondStartBringsItsGameForward();
    void aCompositorWithoutKeyboardOpensADialog();
    void theTitleFollowsTheKeyboardAfterAMessage();
    void dialogsBelongToTheWindowsTheyAreOpenedFrom();
    void filesDraggedFromAnotherWindowJoinTheGamesFiles();
    void theWaylandLibraryIsLoadedOnlyOnWayland();
};

void DesktopTest::everyWindowOpensAndCloses() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    struct Entry {
        Qt::Key key;
        std::function<QWidget*()> window;
    };
    const Entry entries[] = {
        {Qt::Key_F1, [&] { return program.dialog(GameId::Doom); }},
        {Qt::Key_F2, [&] { return program.dialog(GameId::Doom2); }},
        {Qt::Key_F3, [&] { return program.dialog(GameId::Heretic); }},
        {Qt::Key_F4, [&] { return program.dialog(GameId::Hexen); }},
        {Qt::Key_F8, [&] { return program.window->setupForms().setup().get(); }},
        {Qt::Key_F9, [&] { return program.window->instructions().get(); }},
    };
    for (const Entry& entry : entries) {
        press(program, entry.key);
        QTRY_VERIFY2(entry.window(), qPrintable(QKeySequence(entry.key).toString()));
        QWidget* window = entry.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->isActiveWindow());
        QVERIFY(!failureMessage());
        closeAsAPlayer(window);
        QTRY_VERIFY(!entry.window() || !entry.window()->isVisible());
    }
    QVERIFY(program.window->isVisible());

    // The Extras dialog, from its launch dialog with Alt+X.
    press(program, Qt::Key_F1);
    QTRY_VERIFY(program.dialog(GameId::Doom) && program.dialog(GameId::Doom)->isActiveWindow());
    LaunchDialog* doom = program.dialog(GameId::Doom);
    QTRY_COMPARE(QGuiApplication::focusWindow(), doom->windowHandle());
    QTest::keyClick(doom, Qt::Key_X, Qt::AltModifier);
    auto& extras = program.window->launchForms().extras(GameId::Doom);
    QTRY_VERIFY(extras.get() && extras.get()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(extras.get()));
    QTRY_VERIFY(extras.get()->isActiveWindow());
    closeAsAPlayer(extras.get());
    QTRY_VERIFY(!extras.get()->isVisible());
    QVERIFY(doom->isVisible());
    closeAsAPlayer(doom);
}

void DesktopTest::everyWindowWearsTheLooksFrame() {
    Program program;
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    press(program, Qt::Key_F2);
    QTRY_VERIFY(program.dialog(GameId::Doom2));
    press(program, Qt::Key_F8);
    QTRY_VERIFY(program.window->setupForms().setup().get());
    // The Extras dialog, from its button.
    click(program.dialog(GameId::Doom2)->findChild<QPushButton*>(ui::launch::Extras));
    auto& extras = program.window->launchForms().extras(GameId::Doom2);
    QTRY_VERIFY(extras.get() && extras.get()->isVisible());
    const QList<QWidget*> windows = {program.window.get(), program.dialog(GameId::Doom2),
                                     extras.get(), program.window->setupForms().setup().get()};
    for (QWidget* window : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString caption = window->windowTitle();
        if (onWayland()) {
            // No frame of Qt's, which would add minimize and maximize; the
            // program's own: the caption, whole, and a close button alone.
            QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(window->windowHandle()->frameMargins(), QMargins());
            auto* bar = window->findChild<platform::TitleBar*>();
            QVERIFY2(bar, qPrintable(caption));
            const auto buttons = bar->findChildren<QAbstractButton*>();
            QCOMPARE(buttons.size(), 1);
            QCOMPARE(buttons.first()->accessibleName(), "Close");
            QVERIFY2(bar->neededWidth() <= window->width(), qPrintable(caption));
            QVERIFY(bar->geometry().top() >= 0 && bar->width() >= window->width() - 2);
        } else {
            // The Motif hint window managers read: move and close, a border
            // and a title; no minimize, maximize, resizing or window menu.
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            QVERIFY(x11);
            xcb_connection_t* connection = x11->connection();
            const char name[] = "_MOTIF_WM_HINTS";
            auto* atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
            QVERIFY(atom);
            auto* hints = xcb_get_property_reply(connection,
                                                 xcb_get_property(connection, 0,
                                                                  xcb_window_t(window->winId()),
                                                                  atom->atom, atom->atom, 0, 5),
                                                 nullptr);
            std::free(atom);
            QVERIFY(hints && xcb_get_property_value_length(hints) == 20);
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints));
            QCOMPARE(values[1], uint32_t((1u << 2) | (1u << 5)));
            QCOMPARE(values[2], uint32_t((1u << 1) | (1u << 3)));
            std::free(hints);
        }
    }
    // Where a window manager draws the frame, the main window leaves room
    // for the caption beside its buttons.
    if (!onWayland())
        QVERIFY(program.window->width() >=
                program.window->fontMetrics().horizontalAdvance("Bolt Rig") + 100);
}

namespace {

// The real program over a prefix with Doom and Doom II located, started as
// the desktop starts it.
struct RealProgram {
    TestDrives drives;
    fs::path log = drives.root() / "first.log";

    RealProgram() {
        fs::create_directories(drives.driveC() / "A");
        fs::create_directories(drives.driveC() / "B");
        drives.put("BoltRig.cfg",
                   "C:\\A\\A.EXE\r\nC:\\B\\B.EXE\r\n \r\n \r\nC:\\A\r\nC:\\B\r\n \r\n \r\n");
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
        environment.insert("QT_LOGGING_RULES", "boltrig.activation.debug=true");
        environment.remove("XDG_ACTIVATION_TOKEN");
        environment.remove("DESKTOP_STARTUP_ID");
        return environment;
    }
    std::unique_ptr<QProcess> start(const QStringList& arguments,
                                    const QProcessEnvironment& environment) const {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->start(QStringLiteral(BOLTRIG_PROGRAM), arguments);
        return program;
    }
    // Whether the started program runs: it answers on its socket.
    bool runs() const {
        return pathExists(
            platform::runningCopySocket(drives.root() / "runtime/boltrig", drives.prefix()));
    }
    bool opened(const char* folder) const {
        return pathExists(drives.driveC() / folder / "Bolt_Rig.cfg");
    }
};

void stop(QProcess& program) {
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished();
    }
}

// The name of the active X11 window, as the window manager says.
QString activeWindowName() {
    QProcess xdotool;
    xdotool.start("xdotool", {"getactivewindow", "getwindowname"});
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

} // namespace

void DesktopTest::aSecondStartBringsItsGameForward() {
    RealProgram program;
    const auto first = program.start({}, program.environment());
    QVERIFY(first->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.runs(), 30000);

    std::unique_ptr<QProcess> other;
    if (!onWayland()) {
        // Another program has the focus, as when the player uses the desktop.
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), QString("Bolt Rig"), 30000);
        other = std::make_unique<QProcess>();
        other->start("xmessage", {"-name", "focus", "-title", "focus", "Another program"});
        QTRY_VERIFY_WITH_TIMEOUT(activeWindowName() == "focus", 30000);
    }

    // The desktop gives the second start its token.
    QProcessEnvironment environment = program.environment();
    environment.insert(onWayland() ? "XDG_ACTIVATION_TOKEN" : "DESKTOP_STARTUP_ID",
                       "boltrig-test-token_TIME0");
    const auto second = program.start({"--game", "doom2"}, environment);
    QVERIFY(second->waitForFinished(30000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(program.opened("B"), 30000);

    if (onWayland()) {
        // Weston 10 has no xdg-activation to show it with: the running copy
        // handed the token to Qt as it activated the Doom II dialog.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += first->readAllStandardOutput())
                .contains("activating \"mnuDoom2\" with the token \"boltrig-test-token_TIME0\""),
            30000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), QString("Doom2"), 30000);
        // The window carries the desktop's startup id, which window managers
        // that prevent focus stealing read the time of.
        QProcess xprop;
        xprop.start("xprop", {"-name", "Doom2", "_NET_STARTUP_ID"});
        QVERIFY(xprop.waitForFinished(5000));
        QVERIFY2(xprop.readAllStandardOutput().contains("\"boltrig-test-token_TIME0\""),
                 "no startup id on the window");
        other->kill();
        other->waitForFinished();
    }
    stop(*first);
}

void DesktopTest::aCompositorWithoutKeyboardOpensADialog() {
    const QByteArray headless = qgetenv("BOLTRIG_TEST_HEADLESS_DISPLAY");
    if (headless.isEmpty())
        QSKIP("no compositor without a keyboard here (tests/desktop/under-weston.sh has one)");
    RealProgram program;
    QProcessEnvironment environment = program.environment();
    environment.insert("WAYLAND_DISPLAY", QString::fromUtf8(headless));
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.remove("QT_IM_MODULE");
    const auto run = program.start({"--game", "doom"}, environment);
    QVERIFY(run->waitForStarted());
    // The dialog opened (its response file is made as it loads), and was
    // drawn for a while: its edit fields are what crashed Qt 6.4.
    QTRY_VERIFY_WITH_TIMEOUT(program.opened("A"), 10000);
    QTest::qWait(2000);
    QCOMPARE(run->state(), QProcess::Running);
    stop(*run);
}

void DesktopTest::theTitleFollowsTheKeyboardAfterAMessage() {
    if (!onWayland())
        QSKIP("the window manager draws the title bar on X11");
    Program program;
    press(program, Qt::Key_F2);
    QTRY_VERIFY(program.dialog(GameId::Doom2));
    LaunchDialog* d = program.dialog(GameId::Doom2);
    auto* bar = d->findChild<platform::TitleBar*>();
    QVERIFY(bar);
    QTRY_COMPARE(QGuiApplication::focusWindow(), d->windowHandle());
    QVERIFY(bar->showsActive());
    for (int round = 0; round < 5; ++round) {
        // DOOM2.EXE is not there: the launch says so in a message over the dialog.
        click(d->findChild<QPushButton*>(ui::launch::Launch));
        QTRY_VERIFY(failureMessage());
        QMessageBox* message = failureMessage();
        QTRY_COMPARE(QGuiApplication::focusWindow(), message->windowHandle());
        QTRY_VERIFY(!bar->showsActive());
        QTest::keyClick(message, Qt::Key_Escape);
        QTRY_VERIFY(!failureMessage());
        // The keyboard is back in the dialog, and its title says so.
        QTRY_COMPARE(QGuiApplication::focusWindow(), d->windowHandle());
        QTRY_VERIFY(bar->showsActive());
    }
}

namespace {

// The window an X11 window says it belongs to (WM_TRANSIENT_FOR), or 0.
xcb_window_t transientFor(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    auto* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window->winId()),
                                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr);
    xcb_window_t owner = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return owner;
}

// Whether a window is centred on another, frames and all, as the window
// manager placed them: the dialog is placed from its owner's frame, which is
// known, and not from a guess at its own (it was 40 pixels off when the
// window manager had not yet told Qt how tall its title bar is).
bool centredOn(QWidget* window, QWidget* owner) {
    const QPoint off = window->frameGeometry().center() - owner->frameGeometry().center();
    return std::abs(off.x()) <= 4 && std::abs(off.y()) <= 4;
}

QString placesOf(QWidget* window, QWidget* owner) {
    QString text;
    QDebug(&text) << window->frameGeometry() << "over" << owner->frameGeometry();
    return text;
}

} // namespace

void DesktopTest::dialogsBelongToTheWindowsTheyAreOpenedFrom() {
    if (onWayland()) {
        // Only the compositor knows where windows are: what the program
        // tells it is read from its Wayland log. Extras, opened with Alt+X
        // from Doom's dialog, is a toplevel whose parent is that dialog.
        RealProgram program;
        QProcessEnvironment environment = program.environment();
        environment.insert("WAYLAND_DEBUG", "client");
        const auto run = program.start({"--game", "doom"}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(program.opened("A"), 10000);
        QTest::qWait(1500);
        QProcess::execute("xdotool", {"key", "alt+x"});
        QByteArray log;
        const QRegularExpression parented(
            "xdg_toplevel@(\\d+)\\.set_parent\\(xdg_toplevel@(\\d+)\\)");
        auto titleOf = [&](const QString& id) {
            const QRegularExpression title("xdg_toplevel@" + id + "\\.set_title\\(\"([^\"]*)\"\\)");
            QString last;
            for (auto it = title.globalMatch(QString::fromUtf8(log)); it.hasNext();)
                last = it.next().captured(1);
            return last;
        };
        auto extrasOwner = [&] {
            log += run->readAll();
            for (auto it = parented.globalMatch(QString::fromUtf8(log)); it.hasNext();) {
                const auto match = it.next();
                if (titleOf(match.captured(1)) == "Doom Extras")
                    return titleOf(match.captured(2));
            }
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(extrasOwner(), QString("Doom"), 10000);
        stop(*run);
        return;
    }
    Program program;
    press(program, Qt::Key_F1);
    QTRY_VERIFY(program.dialog(GameId::Doom) && program.dialog(GameId::Doom)->isActiveWindow());
    LaunchDialog* doom = program.dialog(GameId::Doom);
    QVERIFY(QTest::qWaitForWindowExposed(doom));
    // Framed by the window manager, as a player sees it before clicking.
    auto framed = [](QWidget* window) {
        return window->frameGeometry().height() > window->height();
    };
    QTRY_VERIFY_WITH_TIMEOUT(framed(doom), 20000);
    // Extras, the Wad Browser, and a message: each belongs to the dialog,
    // in front of it and centred on it.
    click(doom->findChild<QPushButton*>(ui::launch::Extras));
    QWidget* extras = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(extras && QTest::qWaitForWindowExposed(extras));
    QTRY_VERIFY_WITH_TIMEOUT(framed(extras), 20000);
    QCOMPARE(extras->windowHandle()->transientParent(), doom->windowHandle());
    QCOMPARE(transientFor(extras), xcb_window_t(doom->winId()));
    QTRY_VERIFY2(centredOn(extras, doom), qPrintable(placesOf(extras, doom)));
    closeAsAPlayer(extras);
    // Opened again once its owner has moved, it is over the owner again.
    const QRect before = doom->frameGeometry();
    doom->move(doom->pos() + QPoint(60, 90));
    QTRY_VERIFY(doom->frameGeometry().topLeft() == before.topLeft() + QPoint(60, 90));
    click(doom->findChild<QPushButton*>(ui::launch::Extras));
    QVERIFY(QTest::qWaitForWindowExposed(extras));
    QTRY_VERIFY2(centredOn(extras, doom), qPrintable(placesOf(extras, doom)));
    closeAsAPlayer(extras);
    click(doom->findChild<QPushButton*>(ui::launch::Browse));
    QWidget* browser = program.window->launchForms().wad().get();
    QVERIFY(browser && QTest::qWaitForWindowExposed(browser));
    QTRY_VERIFY_WITH_TIMEOUT(framed(browser), 20000);
    QCOMPARE(transientFor(browser), xcb_window_t(doom->winId()));
    QTRY_VERIFY2(centredOn(browser, doom), qPrintable(placesOf(browser, doom)));
    closeAsAPlayer(browser);
    // DOOM.EXE is not there: the launch says so over the dialog.
    click(doom->findChild<QPushButton*>(ui::launch::Launch));
    QTRY_VERIFY(failureMessage());
    QCOMPARE(transientFor(failureMessage()), xcb_window_t(doom->winId()));
    QTest::keyClick(failureMessage(), Qt::Key_Escape);
}

void DesktopTest::filesDraggedFromAnotherWindowJoinTheGamesFiles() {
    // A real drag on the X server, the pointer moved by xdotool: two WADs
    // from another window onto Doom's dialog join Doom's Files in the order
    // they were dragged.
    if (onWayland())
        QSKIP("xdotool moves X11's pointer; weston's clients have their own");
    Program program;
    program.drives.put("MODS/ZZ.WAD", "PWAD\0\0\0\0\x0c\0\0\0");
    program.drives.put("MODS/AA.WAD", "PWAD\0\0\0\0\x0c\0\0\0");
    press(program, Qt::Key_F1);
    LaunchDialog* doom = program.dialog(GameId::Doom);
    QVERIFY(doom && QTest::qWaitForWindowExposed(doom));
    const QString mods = QString::fromStdString((program.drives.driveC() / "MODS").string());
    FileSource source(
        {QUrl::fromLocalFile(mods + "/ZZ.WAD"), QUrl::fromLocalFile(mods + "/AA.WAD")});
    source.move(10, 10);
    source.show();
    QVERIFY(QTest::qWaitForWindowExposed(&source));
    QTest::qWait(500);
    const QPoint from = source.mapToGlobal(source.rect().center());
    const QPoint to = doom->mapToGlobal(doom->rect().center());
    const QPoint half = (from + to) / 2;
    auto at = [](const QPoint& point) {
        return QString::number(point.x()) + " " + QString::number(point.y());
    };
    QVERIFY(QProcess::startDetached(
        "sh", {"-c", "xdotool mousemove --sync " + at(from) + " mousedown 1 sleep 0.3 mousemove " +
                         at(half) + " sleep 0.3 mousemove " + at(to) + " sleep 0.3 mousemove " +
                         at(to + QPoint(3, 3)) + " sleep 0.5 mouseup 1"}));
    QTRY_VERIFY_WITH_TIMEOUT(program.state.extrasOf(GameId::Doom).Files.size() == 2, 10000);
    QVERIFY(source.dragged);
    QCOMPARE(program.state.extrasOf(GameId::Doom).Files,
             std::vector<std::string>({"C:\\MODS\\ZZ.WAD", "C:\\MODS\\AA.WAD"}));
    QVERIFY(!failureMessage());
}

void DesktopTest::theWaylandLibraryIsLoadedOnlyOnWayland() {
    // The program asks a Wayland compositor for its seats before Qt starts;
    // on X11 it never loads the library it asks with.
    RealProgram program;
    const auto run = program.start({}, program.environment());
    QVERIFY(run->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(program.runs(), 30000);
    if (!onWayland())
        QTRY_COMPARE_WITH_TIMEOUT(activeWindowName(), QString("Bolt Rig"), 30000);
    const std::string maps = readAll("/proc/" + std::to_string(run->processId()) + "/maps");
    QVERIFY(!maps.empty());
    QCOMPARE(maps.find("libwayland-client.so") != std::string::npos, onWayland());
    stop(*run);
}

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
