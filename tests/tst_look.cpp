// The look on a player's desktop: light and dark palettes under the styles
// Debian ships (the titles and the launch button readable, measured on the
// colours the dialogs paint), a large desktop font (the file lists grow with
// it), what screen readers are told, and the game picture for HiDPI screens.

#include "launch/ConnectionDialogs.h"
#include "launch/ExtrasDialog.h"
#include "launch/GamePicture.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/widgets/Look.h"
#include "setup/LocateDialog.h"
#include "setup/SetupDialog.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QtTest>

#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace player;

namespace {

// A palette from its window, button face and text colours, as desktop
// themes give them.
QPalette paletteOf(const QColor& window, const QColor& button, const QColor& text) {
    QPalette palette(button, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, window.lighter(110));
    return palette;
}

// The colour most of an image's pixels have.
QColor mostCommon(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->first);
}

// The pixel of an image that stands out most from a colour: a glyph's ink.
QColor farthestFrom(const QImage& image, const QColor& from) {
    QColor best = from;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            if (platform::contrastRatio(pixel, from) > platform::contrastRatio(best, from))
                best = pixel;
        }
    return best;
}

// A style's own palette, as the desktop gives it.
QPalette standardPalette(const char* style) {
    const std::unique_ptr<QStyle> made(QStyleFactory::create(style));
    return made->standardPalette();
}

// Restores the application's style, palette and font when it goes.
struct LookGuard {
    QString style = QApplication::style()->name();
    QPalette palette = QApplication::palette();
    QFont font = QApplication::font();
    ~LookGuard() {
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }
};

// The program with Doom located as a recording stand-in.
struct DoomLocated : ProgramUnderTest {
    DoomLocated() {
        drives.putRecorder("DOOM/engine");
        locateDoomIn("DOOM", "engine");
        start();
    }
};

} // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeFailureMessages(); }
    void titlesAndTheLaunchButtonStayReadable_data();
    void titlesAndTheLaunchButtonStayReadable();
    void aPaletteChangedWhileRunningIsFollowed();
    void fileListsGrowWithTheFont();
    void unfocusedListsStayReadable();
    void screenReadersHearNames();
    void everyBoxIsHeardByItsLabelWithItsValue();
    void theGamePictureIsSharpWhenScaled();
};

void LookTest::titlesAndTheLaunchButtonStayReadable_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("light");
    const QPalette light = standardPalette("Fusion");
    // Adwaita-dark's window, face and text; and a darker scheme still.
    const QPalette adwaitaDark =
        paletteOf(QColor(0x35, 0x35, 0x35), QColor(0x39, 0x39, 0x39), QColor(0xee, 0xee, 0xec));
    const QPalette darker =
        paletteOf(QColor(0x1e, 0x1e, 0x1e), QColor(0x2a, 0x2a, 0x2a), QColor(0xdd, 0xdd, 0xdd));
    QStringList styles{"Fusion"};
    if (QStyleFactory::keys().contains("Adwaita-Dark"))
        styles << "Adwaita-Dark";
    for (const QString& style : styles) {
        const QByteArray name = style.toUtf8();
        QTest::newRow(name + ", light") << style << light << true;
        QTest::newRow(name + ", Adwaita-dark") << style << adwaitaDark << false;
        QTest::newRow(name + ", darker") << style << darker << false;
    }
}

void LookTest::titlesAndTheLaunchButtonStayReadable() {
    QFETCH(QString, style);
    QFETCH(QPalette, palette);
    QFETCH(bool, light);
    LookGuard guard;
    QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(palette);

    DoomLocated program;
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    program.press(Qt::Key_F8);
    program.press(Qt::Key_F9);
    program.press(Qt::Key_F4); // Hexen is not located: the notice
    const QList<QWidget*> titled = {program.window->setupForms().setup().get(),
                                    program.window->instructions().get(),
                                    program.window->notFoundNotice().get()};

    // Titles and the notice: their colour against the dialog they are on.
    for (QWidget* dialog : titled) {
        QVERIFY(dialog);
        auto* title = dialog->findChild<QLabel*>(ui::notice::Text);
        QVERIFY(title);
        const QImage drawn = title->grab().toImage();
        const QColor ground = mostCommon(drawn);
        const QColor ink = farthestFrom(drawn, ground);
        QCOMPARE(ground, palette.color(QPalette::Window));
        QVERIFY2(platform::contrastRatio(ink, ground) >= 4.5,
                 qPrintable(ink.name() + " on " + ground.name()));
        // The Look's own dark red where the window is light; the same hue
        // where it is dark.
        if (light)
            QCOMPARE(ink, QColor(128, 0, 0));
        else
            QCOMPARE(ink.hslHue(), 0);
    }

    // The launch button: its face and its caption as drawn.
    auto* launch = doom->findChild<QPushButton*>(ui::launch::Launch);
    const QImage drawn = launch->grab().toImage();
    const QColor face = mostCommon(drawn);
    const QColor caption = farthestFrom(drawn, face);
    QCOMPARE(face, QColor(192, 192, 192));
    QVERIFY2(platform::contrastRatio(caption, face) >= 4.5,
             qPrintable(caption.name() + " on " + face.name()));
}

void LookTest::aPaletteChangedWhileRunningIsFollowed() {
    LookGuard guard;
    QApplication::setPalette(standardPalette("Fusion"));
    ProgramUnderTest program;
    program.start();
    program.press(Qt::Key_F8);
    auto* title = program.window->setupForms().setup().get()->findChild<QLabel*>(ui::notice::Text);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // The player switches to a dark theme: the title follows.
    QApplication::setPalette(
        paletteOf(QColor(0x35, 0x35, 0x35), QColor(0x39, 0x39, 0x39), QColor(0xee, 0xee, 0xec)));
    QTRY_VERIFY(platform::contrastRatio(title->palette().color(QPalette::WindowText),
                                        QColor(0x35, 0x35, 0x35)) >= 4.5);
    QApplication::setPalette(standardPalette("Fusion"));
    QTRY_COMPARE(title->palette().color(QPalette::WindowText), QColor(128, 0, 0));
}

void LookTest::unfocusedListsStayReadable() {
    LookGuard guard;
    // Adwaita-Dark's colours: the entries of a list in a window that is not
    // the active one are drawn at 4.37 to 1.
    QPalette dark =
        paletteOf(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::Inactive, QPalette::Text, QColor(0x91, 0x91, 0x90));
    dark.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x91, 0x91, 0x90));
    QVERIFY(platform::contrastRatio(QColor(0x91, 0x91, 0x90), QColor(0x2d, 0x2d, 0x2d)) < 4.5);
    QApplication::setPalette(dark);

    DoomLocated program;
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(doom->findChild<QPushButton*>(ui::launch::Browse));
    WadBrowser* wad = program.window->launchForms().wad().get();
    click(doom->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom).get();
    program.press(Qt::Key_F9);
    QVERIFY(program.window->instructions().get());
    QWidget* manualText =
        program.window->instructions().get()->findChild<QWidget*>(ui::manual::Text);
    const QList<QWidget*> lists = {wad->files(), wad->directories(), extras->files(), manualText};
    auto readable = [&lists] {
        for (QWidget* list : lists) {
            const QPalette& p = list->palette();
            if (platform::contrastRatio(p.color(QPalette::Inactive, QPalette::Text),
                                        p.color(QPalette::Inactive, QPalette::Base)) < 4.5)
                return false;
        }
        return true;
    };
    QVERIFY(readable());
    for (QWidget* list : lists) // the active colours stay the desktop's
        QCOMPARE(list->palette().color(QPalette::Active, QPalette::Text), QColor(0xee, 0xee, 0xec));

    // A light theme chosen while the program runs: its own colours again.
    QApplication::setPalette(standardPalette("Fusion"));
    const QColor light = standardPalette("Fusion").color(QPalette::Inactive, QPalette::Text);
    for (QWidget* list : lists)
        QTRY_COMPARE(list->palette().color(QPalette::Inactive, QPalette::Text), light);
    // And back to the dark one.
    QApplication::setPalette(dark);
    QTRY_VERIFY(readable());
}

void LookTest::fileListsGrowWithTheFont() {
    LookGuard guard;
    QApplication::setFont(QFont("DejaVu Sans", 14));
    ProgramUnderTest program;
    // What Debian's engines put in /usr/games, and WADs beside them.
    for (const char* name :
         {"chocolate-doom", "chocolate-doom-setup", "chocolate-heretic-setup", "crispy-doom",
          "crispy-doom-setup", "dsda-doom", "woof", "woof-setup", "freedoom1", "freedoom2"})
        program.drives.put(std::string("GAMES/") + name, "#!/bin/sh\n", true);
    for (const char* name : {"FREEDOOM1.WAD", "FREEDOOM2.WAD", "HERETIC1.WAD", "MYLEVELS.WAD"})
        program.drives.put(std::string("GAMES/") + name, "PWAD");
    program.start();
    program.press(Qt::Key_F8);
    click(program.window->setupForms().setup().get()->findChild<QPushButton*>(ui::setup::Doom));
    LocateDialog* locate = program.window->setupForms().locate(GameId::Doom).get();
    QVERIFY(locate);
    locate->directories()->setPath("C:\\GAMES");

    auto* dir = locate->directories();
    auto* files = locate->files();
    for (QListWidget* list : {static_cast<QListWidget*>(dir), static_cast<QListWidget*>(files)}) {
        const QFontMetrics metrics(list->font());
        QCOMPARE(list->font().pointSize(), 14);
        int longest = 0;
        for (int row = 0; row < list->count(); ++row)
            longest = std::max(longest, metrics.horizontalAdvance(list->item(row)->text()));
        const int room = list->viewport()->width() - list->iconSize().width() - 8;
        QVERIFY2(longest <= room, qPrintable(QString("%1 > %2").arg(longest).arg(room)));
        QVERIFY(list->horizontalScrollBar()->maximum() == 0);
    }
    // As many rows as at the usual size.
    QVERIFY2(files->viewport()->height() / files->sizeHintForRow(0) >= 15,
             qPrintable(QString::number(files->viewport()->height() / files->sizeHintForRow(0))));
}

void LookTest::screenReadersHearNames() {
    ProgramUnderTest program;
    program.drives.put("WADS/LEVELS/MAP.WAD", "PWAD");
    program.drives.putRecorder("DOOM/engine");
    program.locateDoomIn("DOOM", "engine");
    program.start();
    LaunchDialog* doom = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(doom);
    click(doom->findChild<QPushButton*>(ui::launch::Browse));
    WadBrowser* wad = program.window->launchForms().wad().get();
    QVERIFY(wad);
    wad->directories()->setPath("C:\\WADS\\LEVELS");

    // The drive list is "Drive", whose value is the drive.
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(wad->drives());
    QVERIFY(drive);
    QCOMPARE(drive->role(), QAccessible::ComboBox);
    QCOMPARE(drive->text(QAccessible::Name), "Drive");
    QCOMPARE(drive->text(QAccessible::Value), "C:");
    // The lists have names, and a folder is said by its name alone.
    QCOMPARE(QAccessible::queryAccessibleInterface(wad->directories())->text(QAccessible::Name),
             "Folders");
    QCOMPARE(QAccessible::queryAccessibleInterface(wad->files())->text(QAccessible::Name),
             "Files (*.wad)");
    QAccessibleInterface* folders = QAccessible::queryAccessibleInterface(wad->directories());
    QStringList said;
    for (int i = 0; i < folders->childCount(); ++i)
        said << folders->child(i)->text(QAccessible::Name);
    QCOMPARE(said, (QStringList{"C:\\", "WADS", "LEVELS"}));
    QCOMPARE(wad->directories()->item(2)->text(), "    LEVELS"); // shown indented
    wad->hide();

    // "Extras..." is said without its mnemonic's mark, and its list by its row.
    auto* extrasButton = doom->findChild<QPushButton*>(ui::launch::Extras);
    QCOMPARE(QAccessible::queryAccessibleInterface(extrasButton)->text(QAccessible::Name),
             "Extras...");
    click(extrasButton);
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom).get();
    QVERIFY(extras);
    QCOMPARE(QAccessible::queryAccessibleInterface(extras->files())->text(QAccessible::Name),
             "Files");
}

void LookTest::everyBoxIsHeardByItsLabelWithItsValue() {
    ProgramUnderTest program;
    program.drives.putRecorder("HEXEN/engine");
    program.drives.put("BoltRig.cfg", " \r\n \r\n \r\nC:\\HEXEN\\ENGINE\r\n \r\n \r\n \r\n"
                                      "C:\\HEXEN\r\n");
    program.start();
    LaunchDialog* hexen = program.open(Qt::Key_F4, GameId::Hexen);
    QVERIFY(hexen);

    // Each box, as a screen reader meets it with a value in it: picked from
    // its list, or typed.
    auto heard = [](QComboBox* box, const QString& label, const QString& value) {
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(box);
        QVERIFY(said);
        QCOMPARE(said->role(), QAccessible::ComboBox);
        QCOMPARE(said->text(QAccessible::Name), label);
        QCOMPARE(said->text(QAccessible::Value), value);
        // Its parts and its action stay: the list, and the field one types in.
        QVERIFY(said->child(0));
        QCOMPARE(said->child(0)->object(), box->view());
        QCOMPARE(said->childCount(), box->isEditable() ? 2 : 1);
        if (box->isEditable())
            QCOMPARE(said->child(1)->object(), box->lineEdit());
        QVERIFY(said->actionInterface());
        QVERIFY(said->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    };
    const std::tuple<const char*, const char*, const char*, bool> rows[] = {
        {ui::launch::Skill, "Skill Level", "Nightmare", false},
        {ui::launch::Warp, "Warp to Level", "12", true},
        {ui::launch::Fast, "Fast Monsters", "ON", false},
        {ui::launch::Turbo, "Turbo", "125", false},
        {ui::launch::Monsters, "Monsters", "OFF", false},
        {ui::launch::GameType, "Game Type", "12", true}};
    for (const auto& [name, label, value, typed] : rows) {
        auto* box = hexen->findChild<QComboBox*>(name);
        QVERIFY2(box, name);
        if (typed)
            type(box, value);
        else
            pick(box, value);
        heard(box, label, value);
    }

    // The connection dialogs' boxes.
    auto* gameType = hexen->findChild<QComboBox*>(ui::launch::GameType);
    pick(gameType, "Modem");
    ModemDialog* modem = program.window->launchForms().modem().get();
    QVERIFY(modem);
    pick(modem->findChild<QComboBox*>(ui::modem::Port), "Com2");
    heard(modem->findChild<QComboBox*>(ui::modem::Port), "Com Port", "Com2");
    pick(modem->findChild<QComboBox*>(ui::modem::Baud), "14400");
    heard(modem->findChild<QComboBox*>(ui::modem::Baud), "Baud Rate", "14400");
    QTest::keyClick(modem, Qt::Key_Escape);
    QTRY_VERIFY(!program.window->launchForms().modem().get());

    // The Extras dialog's rows.
    click(hexen->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Hexen).get();
    QVERIFY(extras);
    auto* playerClass = extras->findChild<QComboBox*>(ui::extras::Class);
    QVERIFY(playerClass);
    pick(playerClass, "Mage");
    heard(playerClass, "Class", "Mage");
    auto* netGame = extras->findChild<QComboBox*>(ui::extras::NetGame);
    pick(netGame, "Deathmatch");
    heard(netGame, "Network Game", "Deathmatch");
}

void LookTest::theGamePictureIsSharpWhenScaled() {
    for (GameId game : AllGames) {
        const QPixmap picture = gamePicture(game);
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), QSize(352, 264));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(176, 132));
        // The frame runs along the picture's edge at both scales.
        const QImage image = picture.toImage();
        QVERIFY(QColor(image.pixel(0, 100)) != QColor(Qt::black));
        QVERIFY(QColor(image.pixel(351, 100)) != QColor(Qt::black));
    }
}

QTEST_MAIN(LookTest)
#include "tst_look.moc"
