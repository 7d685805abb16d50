// Every window of the program on a small screen: run on a 1280x800 screen
// at a scale of 1.5 (in the default style, and in Adwaita-Dark, whose boxes
// are taller) and on a 1024x768 screen at 1.0 (see CMakeLists.txt),
// each dialog lies inside the screen's free area, and every control of
// Extras is in sight on its page without scrolling.

#include "launch/ExtraFilesBrowser.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "launch/LibraryDialog.h"
#include "launch/RecordView.h"
#include "manual/InstructionsDialog.h"
#include "platform/widgets/FittedLabel.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ThreeGames.h"
#include "support/Wads.h"
#include "support/WidgetNames.h"

#include <QAbstractScrollArea>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

using namespace player;

namespace {

QRect freeArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString where(const QWidget* w) {
    const QRect r = w->frameGeometry();
    return QStringLiteral("%1 at %2,%3 %4x%5 on %6x%7")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(freeArea().width())
        .arg(freeArea().height());
}

// The window, and every control it shows, inside the screen's free area.
void inSight(QWidget* window) {
    QTRY_VERIFY(window->isVisible());
    QVERIFY2(freeArea().contains(window->frameGeometry()), qPrintable(where(window)));
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->focusPolicy() || control->isWindow())
            continue;
        const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
        QVERIFY2(inside.contains(at) && freeArea().contains(at),
                 qPrintable(control->objectName() + " of " + where(window)));
    }
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theScreenIsTheOneAskedFor();
    void extrasShowsEveryControlOnEachPage_data();
    void extrasShowsEveryControlOnEachPage();
    void everyDialogFitsTheScreen();
    void dialogsKeepTheirSizeAsThePlayerWorks();
};

void ScreenFitTest::initTestCase() {
    // A run in a style of its own (Debian's Adwaita, whose boxes are taller)
    // needs that style installed.
    const QString style = qEnvironmentVariable("QT_STYLE_OVERRIDE");
    if (!style.isEmpty() && !QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
        QSKIP(qPrintable(style + " is not installed (adwaita-qt6)"));
}

void ScreenFitTest::theScreenIsTheOneAskedFor() {
    // The run's screen is a small one (the test is run with one), so that
    // the rows below mean something.
    QVERIFY2(freeArea().width() <= 1024 && freeArea().height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(freeArea().width()).arg(freeArea().height())));
}

void ScreenFitTest::extrasShowsEveryControlOnEachPage_data() {
    QTest::addColumn<int>("game");
    QTest::newRow("Doom II") << int(GameId::Doom2);
    QTest::newRow("Hexen, with its Class row") << int(GameId::Hexen);
}

void ScreenFitTest::extrasShowsEveryControlOnEachPage() {
    QFETCH(int, game);
    ThreeGames program;
    ExtrasDialog& extras = program.window->launchForms().extras(GameId(game)).show();
    QVERIFY(QTest::qWaitForWindowActive(&extras));
    auto* pages = extras.findChild<QTabWidget*>(QStringLiteral("tabExtras"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 4);
    for (int page = 0; page < pages->count(); ++page) {
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {},
                          pages->tabBar()->tabRect(page).center());
        QTRY_COMPARE(pages->currentIndex(), page);
        QApplication::processEvents();
        inSight(&extras);
        // All of the page at once: nothing to scroll to.
        auto* area = qobject_cast<QScrollArea*>(pages->currentWidget());
        QVERIFY(area);
        QVERIFY2(!area->verticalScrollBar()->isVisible() &&
                     !area->horizontalScrollBar()->isVisible(),
                 qPrintable(pages->tabText(page)));
    }
    // Every row of the game is on one of the pages.
    for (const char* name :
         {ui::extras::Files, ui::extras::SavedGame, ui::extras::Demo, ui::extras::NetGame,
          ui::extras::Engine, ui::extras::Command, ui::extras::Preset, ui::extras::GoBack})
        QVERIFY2(extras.findChild<QWidget*>(name), name);
    QCOMPARE(extras.findChild<QWidget*>(ui::extras::Class) != nullptr,
             GameId(game) == GameId::Hexen);
}

void ScreenFitTest::everyDialogFitsTheScreen() {
    ThreeGames program;
    for (GameId game : {GameId::Doom, GameId::Doom2, GameId::Heretic}) {
        LaunchDialog* d = program.open(keyOf(game), game);
        QVERIFY(d);
        inSight(d);
        d->hide();
    }
    LaunchForms& forms = program.window->launchForms();
    inSight(&forms.wad().show());
    forms.wad().hide();
    inSight(&forms.extraFiles().show());
    forms.extraFiles().hide();
    inSight(&program.window->setupForms().setup().show());
    program.window->setupForms().setup().hide();
    inSight(&program.window->instructions().show());
    program.window->instructions().hide();
    // The Library, and the Record view Extras opens.
    program.window->openLibrary();
    inSight(program.window->library().get());
    program.window->library().hide();
    inSight(&forms.record().show());
    forms.record().hide();
}

void ScreenFitTest::dialogsKeepTheirSizeAsThePlayerWorks() {
    // What is in force, said under Extras..., and what a demo holds, said
    // under its rows, are cut to the lines they have: the windows keep
    // their size, and the whole is the tooltip.
    ThreeGames program;
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    const QSize opened = d->size();
    const std::string name(60, 'W');
    program.drives.put("MODS/" + name + ".WAD", wads::pwadOf({"E1M1", "THINGS"}));
    program.state.WadArg = "C:\\MODS\\" + name + ".WAD";
    GameExtras& extras = program.state.extrasOf(GameId::Doom);
    extras.Demo = DemoUse::Record;
    extras.DemoName = "LONGRUN1";
    program.window->launchForms().showExtrasInForce(GameId::Doom);
    auto* inForce = d->findChild<platform::FittedLabel*>(ui::launch::ExtrasInForce);
    QVERIFY(inForce);
    QVERIFY2(inForce->text().contains("recording LONGRUN1"), qPrintable(inForce->text()));
    QApplication::processEvents();
    QCOMPARE(d->size(), opened);
    QVERIFY(!inForce->fits());
    QCOMPARE(inForce->toolTip(), inForce->text());

    click(child<QPushButton>(d, ui::launch::Extras));
    ExtrasDialog* e = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(e);
    QVERIFY(QTest::qWaitForWindowExposed(e));
    const QSize shown = e->size();
    auto* info = e->findChild<platform::FittedLabel*>(ui::extras::DemoInfo);
    QVERIFY(info);
    QVERIFY2(info->text().contains("LONGRUN1.txt beside the demo"), qPrintable(info->text()));
    pick(e->findChild<QComboBox*>(ui::extras::Demo), "None");
    QCOMPARE(info->text(), QString());
    pick(e->findChild<QComboBox*>(ui::extras::Demo), "Record");
    QApplication::processEvents();
    QCOMPARE(e->size(), shown);
    inSight(e);
}

QTEST_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
