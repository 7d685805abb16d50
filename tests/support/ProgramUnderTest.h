#pragma once

// The program as a player meets it: the main window over a drive map of its
// own, loaded as at program start, driven from its menu keys.

#include "app/MainWindow.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "support/Player.h"
#include "support/TestDrives.h"
#include "support/WidgetNames.h"

#include <QtTest>

#include <memory>

// The key of a game's entry in the Game menu.
inline Qt::Key keyOf(GameId game) {
    const Qt::Key keys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4};
    return keys[indexOf(game)];
}

struct ProgramUnderTest {
    TestDrives drives;
    platform::Host host{drives.map()};
    AppState state;
    std::unique_ptr<MainWindow> window;

    void start() {
        window = std::make_unique<MainWindow>(state, host);
        window->show();
        window->load();
    }

    // Presses a key in the main window, with the window in front.
    void press(Qt::Key key) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), key);
    }

    LaunchDialog* dialog(GameId game) { return window->launchForms().launch(game).get(); }

    // Opens a game's launch dialog from the menu; null when it did not open.
    LaunchDialog* open(Qt::Key key, GameId game) {
        press(key);
        LaunchDialog* d = dialog(game);
        if (d)
            [&] { QVERIFY(QTest::qWaitForWindowActive(d)); }();
        return d;
    }

    // Launches Doom as a player does: F1, "Normal" as Game Type, the other
    // entries given ("Combo3=E1M4", see ui::pickOf), then its launch button.
    void launchDoom(const QStringList& picks = {}) {
        LaunchDialog* d = open(Qt::Key_F1, GameId::Doom);
        QVERIFY(d);
        player::pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
        for (const QString& choice : picks) {
            const QStringList parts = choice.split('=');
            if (parts[0] == QLatin1String(ui::launch::Warp))
                player::pickMap(d->findChild<QComboBox*>(parts[0]), parts[1]);
            else
                player::pick(d->findChild<QComboBox*>(parts[0]), parts[1]);
        }
        player::click(d->findChild<QPushButton*>(ui::launch::Launch));
    }

    // Chooses a WAD with the dialog's Wad Browser, as a player does.
    void pickWad(LaunchDialog* d, const char* folder, const QString& name) {
        player::click(d->findChild<QPushButton*>(ui::launch::Browse));
        WadBrowser* wad = window->launchForms().wad().get();
        QVERIFY(wad);
        wad->directories()->setPath(folder);
        player::doubleClick(wad->files(), name);
        QVERIFY(!player::failureMessage());
    }

    // Locates one game as a program in a folder of drive C, the other
    // games nowhere.
    void locate(GameId game, const std::string& folder, const std::string& program) {
        std::string lines[8] = {" ", " ", " ", " ", " ", " ", " ", " "};
        lines[indexOf(game)] = "C:\\" + folder + "\\" + program;
        lines[4 + indexOf(game)] = "C:\\" + folder;
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        drives.put("BoltRig.cfg", text);
    }

    // Locates Doom in a folder of drive C, the other games nowhere.
    void locateDoomIn(const std::string& folder, const std::string& executable) {
        const std::string dir = "C:\\" + folder;
        drives.put("BoltRig.cfg",
                   dir + "\\" + executable + "\r\n \r\n \r\n \r\n" + dir + "\r\n \r\n \r\n \r\n");
    }
};

// The message of the failure a call raises, or empty.
inline QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}
