// The Wad Browser as a player meets it from the launch dialogs: one WAD
// chosen and shared by every dialog, a path with a space kept whole, and
// the choice that holds shown.

#include "app/MainWindow.h"
#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/RecordingProgram.h"
#include "support/ThreeGames.h"
#include "support/WidgetNames.h"

#include <QtTest>

namespace fs = std::filesystem;
using namespace player;

class WadBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void twoDialogsShareTheWadChoice();
    void wadBrowserPicksOneWad();
    void aWadPathWithASpaceIsOneArgument();
    void theWadBrowserShowsTheChoiceThatHolds();
};

void WadBrowserTest::twoDialogsShareTheWadChoice() {
    ThreeGames program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    LaunchDialog* doom2 = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(doom && doom2);
    click(child<QPushButton>(doom, ui::launch::Browse));
    WadBrowser* wad = program.wad();
    QVERIFY(wad);
    QCOMPARE(wad->files()->path(), "C:\\GAMES\\DOOM2"); // starts in the current directory
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string("C:\\WADS\\MYLEVEL.WAD"));

    pick(child<QComboBox>(doom2, ui::launch::GameType), "Normal");
    click(child<QPushButton>(doom2, ui::launch::Launch));
    QCOMPARE(program.responseFile("Games/Doom2"),
             responseOf({" -file C:\\WADS\\MYLEVEL.WAD", " -warp 1", " -skill 2"}));
    program.waitForStart();
    // The engine gets the WAD as a host path, one argument though it holds a space.
    QCOMPARE(program.argumentsSeen(),
             (QStringList{"-iwad", hostPath(program.drives.iwads() / "DOOM2.WAD"), "-file",
                          hostPath(program.drives.driveC() / "WADS/MYLEVEL.WAD"), "-warp", "1",
                          "-skill", "2"}));

    // Opening another game empties the choice.
    QVERIFY(program.open(Qt::Key_F3, GameId::Heretic));
    QCOMPARE(program.state.WadArg, std::string());
}

void WadBrowserTest::wadBrowserPicksOneWad() {
    ThreeGames program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    program.drives.put("WADS/other.wad", "PWAD");
    program.drives.put("WADS/notes.txt", "x");
    const fs::path d = program.drives.addDrive('d', "drive d");
    std::ofstream(d / "MYLEVEL.WAD") << "PWAD";
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, ui::launch::Browse));
    WadBrowser* wad = program.wad();
    QVERIFY(wad);
    QCOMPARE(wad->objectName(), ui::browser::Wad);
    QCOMPARE(wad->windowTitle(), ".Wad Browser");

    // Choose the folder from the directory list as a player does: root, then WADS.
    doubleClick(wad->directories(), "C:\\");
    doubleClick(wad->directories(), "  WADS");
    QCOMPARE(wad->files()->path(), "C:\\WADS");
    QStringList listed;
    for (int i = 0; i < wad->files()->count(); ++i)
        listed << wad->files()->item(i)->text();
    QCOMPARE(listed, (QStringList{"MYLEVEL.WAD", "other.wad"}));

    singleClick(wad->files(), "other.wad");
    QCOMPARE(program.state.WadArg, std::string());
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string("C:\\WADS\\MYLEVEL.WAD"));
    QVERIFY(!wad->isVisible());

    // Shown again it is the same dialog in the same place; a second WAD replaces the first.
    click(child<QPushButton>(doom, ui::launch::Browse));
    QCOMPARE(program.wad(), wad);
    QCOMPARE(wad->files()->path(), "C:\\WADS");
    doubleClick(wad->files(), "other.wad");
    QCOMPARE(program.state.WadArg, std::string("C:\\WADS\\other.wad"));

    // A drive root: one backslash between drive and name. Go Back keeps the choice.
    click(child<QPushButton>(doom, ui::launch::Browse));
    wad->drives()->setDrive("D:");
    QCOMPARE(wad->files()->path(), "D:\\");
    doubleClick(wad->files(), "MYLEVEL.WAD");
    QCOMPARE(program.state.WadArg, std::string("D:\\MYLEVEL.WAD"));
    click(child<QPushButton>(doom, ui::launch::Browse));
    click(child<QPushButton>(wad, ui::browser::GoBack));
    QVERIFY(!wad->isVisible());
    QCOMPARE(program.state.WadArg, std::string("D:\\MYLEVEL.WAD"));
    // Closing it through its frame only hides it.
    click(child<QPushButton>(doom, ui::launch::Browse));
    wad->close();
    QCOMPARE(program.wad(), wad);
}

void WadBrowserTest::aWadPathWithASpaceIsOneArgument() {
    // A native engine takes its arguments as they are: the path is one.
    ThreeGames program;
    program.drives.put("My Wads/MY LEVEL.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, ui::launch::Browse));
    program.wad()->directories()->setPath("C:\\My Wads");
    doubleClick(program.wad()->files(), "MY LEVEL.WAD");
    QVERIFY(!failureMessage());
    QCOMPARE(program.state.WadArg, std::string("C:\\My Wads\\MY LEVEL.WAD"));
    pick(child<QComboBox>(doom, ui::launch::GameType), "Normal");
    click(child<QPushButton>(doom, ui::launch::Launch));
    program.waitForStart();
    QCOMPARE(program.argumentsSeen(),
             (QStringList{"-iwad",
                          QString::fromStdString((program.drives.iwads() / "DOOM.WAD").string()),
                          "-file", hostPath(program.drives.driveC() / "My Wads/MY LEVEL.WAD"),
                          "-skill", "2"}));
    QCOMPARE(program.responseFile("Games/Doom"),
             responseOf({" -file C:\\My Wads\\MY LEVEL.WAD", "", " -skill 2"}));
}

void WadBrowserTest::theWadBrowserShowsTheChoiceThatHolds() {
    ThreeGames program;
    program.drives.put("WADS/MYLEVEL.WAD", "PWAD");
    program.drives.put("WADS/OTHER.WAD", "PWAD");
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(child<QPushButton>(doom, ui::launch::Browse));
    WadBrowser* wad = program.wad();
    wad->directories()->setPath("C:\\WADS");
    doubleClick(wad->files(), "OTHER.WAD");
    QCOMPARE(program.state.WadArg, std::string("C:\\WADS\\OTHER.WAD"));
    // Shown again with the choice standing, the choice is highlighted.
    click(child<QPushButton>(doom, ui::launch::Browse));
    QCOMPARE(wad->files()->fileName(), "OTHER.WAD");
    click(child<QPushButton>(wad, ui::browser::GoBack));
    // A dialog's load empties the choice: nothing is highlighted then.
    click(child<QPushButton>(doom, ui::launch::GoBack));
    doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    QCOMPARE(program.state.WadArg, std::string());
    click(child<QPushButton>(doom, ui::launch::Browse));
    QCOMPARE(wad->files()->fileName(), QString());
    QVERIFY(wad->files()->selectedItems().isEmpty());
    // A choice in another folder highlights nothing here either.
    program.state.WadArg = "D:\\OTHER.WAD";
    wad->hide();
    click(child<QPushButton>(doom, ui::launch::Browse));
    QVERIFY(wad->files()->selectedItems().isEmpty());
}

QTEST_MAIN(WadBrowserTest)
#include "tst_wadbrowser.moc"
